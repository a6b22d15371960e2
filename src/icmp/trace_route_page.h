// CTraceRoutePage: the TraceRoute page's model, settings section "TraceRoute":
// host and recent list, time-out 1-999 s (5), first hop 1-99 (1), last hop 1-99
// (15), packet size 8-8192 bytes (64), resolve addresses (on), don't fragment
// (off). The first hop is read from the parameter string under "Start With Hop"
// and also under "Start From Hop", the key that bookmarks carry.
#pragma once

#include "icmp/icmp_page.h"

class CTraceRoutePage : public CIcmpPage {
public:
    enum EField { kTimeout, kFirstHop, kLastHop, kPacketSize };

    explicit CTraceRoutePage(CTarnwickDlg& dlg);
    void ReadCommandLine(const std::string& parameters) override;

    int Timeout() const { return Number(kTimeout); }
    int FirstHop() const { return Number(kFirstHop); }
    int LastHop() const { return Number(kLastHop); }
    int PacketSize() const { return Number(kPacketSize); }
};
