// CLatencyChartPane: the chart beside the Ping or TraceRoute list. It owns the function's
// chart model (the monitor output the front end gives the function) and its view, shows the
// hop chosen in the list (a row of further addresses counts as the hop above it), and shows or
// hides itself as the page's "Show Chart" says. It keeps a reference to the list, which
// outlives it.
#pragma once

#include <QWidget>

#include "gui/latency_chart_view.h"
#include "icmp/icmp_page.h"
#include "icmp/latency_chart_model.h"

class CListView;

class CLatencyChartPane : public QWidget {
public:
    CLatencyChartPane(CListView& list, const QString& name, QWidget* parent);
    ~CLatencyChartPane() override;
    CLatencyChartModel& Model() { return m_model; }
    CLatencyChartView& View() { return *m_view; }
    // Follows the page's toggle from now on.
    void BindPage(CIcmpPage& page);

private:
    void OnRowChosen();

    CListView& m_list;
    CLatencyChartModel m_model;
    CLatencyChartView* m_view;
    CIcmpPage* m_page = nullptr;
    int m_pageChanged = 0;
};
