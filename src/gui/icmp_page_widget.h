// CIcmpPageWidget: the Ping and TraceRoute pages: the host combo with its recent list, the
// model's number fields with their spin ranges (two or three to a column) and the check boxes "Resolve IP Addresses" and "Don't
// Fragment", the check box of a kept run ("Keep Pinging", "Keep Tracing") and "Show Chart",
// bound to the shared ICMP page model.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "gui/page_widget.h"
#include "icmp/icmp_page.h"

class CIcmpPageWidget : public CPageWidget {
public:
    // labels: the captions of the page's number fields, one for each, in the model's field order.
    // keepLabel: the caption of the kept run's check box.
    CIcmpPageWidget(CIcmpPage& page, std::span<const char* const> labels, const char* keepLabel,
                    QWidget* parent);
    void Refresh() override;
    QWidget* FocusControl() const override { return m_host; }
    // Told whether the chart beside the list is to show, now and whenever that changes.
    void OnShowChart(std::function<void(bool)> show);

    // The Ping page's and the TraceRoute page's field texts, in the models' field order.
    static const std::array<const char*, 4> kPingFields;
    static const std::array<const char*, 7> kTraceRouteFields;

private:
    // Not owned: the page model of the function's group; the main window deletes this widget
    // (UnbindPages) before the groups go. The widgets below are its children; the chart callback
    // captures the main window.
    CIcmpPage& m_page;
    QComboBox* m_host;
    std::vector<CNumberField*> m_numbers;
    QCheckBox* m_resolve;
    QCheckBox* m_dontFragment;
    QCheckBox* m_keep;
    QCheckBox* m_chart;
    std::function<void(bool)> m_showChart;
    QLabel* m_hint;
};
