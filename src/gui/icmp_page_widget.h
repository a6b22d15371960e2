// CIcmpPageWidget: the Ping and TraceRoute pages: the host combo with its recent list, the
// model's number fields with their spin ranges (two or three to a column) and the check boxes "Resolve IP Addresses" and "Don't
// Fragment", bound to the shared ICMP page model.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "gui/page_widget.h"
#include "icmp/icmp_page.h"

class CIcmpPageWidget : public CPageWidget {
public:
    // labels: the captions of the page's number fields, one for each, in the model's field order.
    CIcmpPageWidget(CIcmpPage& page, std::span<const char* const> labels, QWidget* parent);
    void Refresh() override;
    QWidget* FocusControl() const override { return m_host; }

    // The Ping page's and the TraceRoute page's field texts, in the models' field order.
    static const std::array<const char*, 4> kPingFields;
    static const std::array<const char*, 5> kTraceRouteFields;

private:
    CIcmpPage& m_page;
    QComboBox* m_host;
    std::vector<CNumberField*> m_numbers;
    QCheckBox* m_resolve;
    QCheckBox* m_dontFragment;
    QLabel* m_hint;
};
