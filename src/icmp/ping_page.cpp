#include "icmp/ping_page.h"

namespace {

constexpr CIcmpPage::CNumberField kPingFields[] = {
    {"Timeout", "Timeout", 1, 999, 15, true, false},
    {"Delay", "Delay", 100, 10000, 1000, true, false},
    {"Number of Pings", "Packets", 1, 999, 3, true, false},
    {"Packet Size", "Packet Size", 8, 8192, 64, true, true},
};

}  // namespace

CPingPage::CPingPage(CTarnwickDlg& dlg) : CIcmpPage(dlg, "Ping", kPingFields) {}
