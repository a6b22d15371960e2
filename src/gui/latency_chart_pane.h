// CLatencyChartPane: the chart beside the Ping or TraceRoute list. It owns the function's
// chart model (the monitor output the front end gives the function) and its view, shows the
// hop chosen in the list (a row of further addresses counts as the hop above it). The page's
// "Show Chart" shows or hides it (through the page's widget). It keeps a reference to the
// list, which outlives it.
#pragma once

#include <QWidget>

#include "gui/latency_chart_view.h"
#include "icmp/latency_chart_model.h"

class CListView;

class CLatencyChartPane : public QWidget {
public:
    CLatencyChartPane(CListView& list, const QString& name, QWidget* parent);
    ~CLatencyChartPane() override;
    CLatencyChartModel& Model() { return m_model; }
    CLatencyChartView& View() { return *m_view; }

private:
    void OnRowChosen();

    CListView& m_list;
    CLatencyChartModel m_model;
    // A child: Qt deletes it with this pane.
    CLatencyChartView* m_view;
};
