#include "icmp/trace_route_page.h"

#include "shell/tarnwick_dlg.h"

namespace {

constexpr CIcmpPage::CNumberField kTraceRouteFields[] = {
    {"Timeout", "Timeout", 1, 999, 5, true, false},
    {"Start Hop", "Start With Hop", 1, 99, 1, false, false},
    {"Hops", "End With Hop", 1, 99, 15, true, false},
    {"Packet Size", "Packet Size", 8, 8192, 64, true, true},
};

}  // namespace

CTraceRoutePage::CTraceRoutePage(CTarnwickDlg& dlg)
    : CIcmpPage(dlg, "TraceRoute", kTraceRouteFields) {}

void CTraceRoutePage::ReadCommandLine(const std::string& parameters) {
    // "Start With Hop", read after this, wins when both are given.
    CTarnwickDlg::FilterCommandLine(parameters, "Start From Hop", Fields().numbers[kFirstHop]);
    CIcmpPage::ReadCommandLine(parameters);
}
