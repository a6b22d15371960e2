// CTraceRoutePage: the TraceRoute page's model, settings section "TraceRoute":
// host and recent list, time-out 1-999 s (5), first hop 1-99 (1), last hop 1-99
// (15), packet size 8-8192 bytes (64), probes at once 1-1024 (256: every hop at
// once; 1: one hop after another), resolve addresses (on), don't fragment (off), "Keep
// Tracing" (off: one trace; on: a round every delay, 100-10000 ms (1000), until Stop or
// "Rounds", 0-1000000 (0: until Stop)). The parameter string carries the first hop as "Start From Hop"; the
// command line reads it as "Start With Hop", or as "Start From Hop" when that is
// absent, so that a bookmark sets it too.
#pragma once

#include "bookmarks/parameter_string.h"
#include "icmp/icmp_page.h"

class CTraceRoutePage : public CIcmpPage {
public:
    enum EField { kTimeout, kFirstHop, kLastHop, kPacketSize, kProbesAtOnce, kDelay, kRounds };

    CTraceRoutePage(CSettings& settings, const CHostInputOptions& hostInput);
    void ReadCommandLine(const std::string& parameters) override;
    std::string GetParameterString() override;

    int Timeout() const { return Number(kTimeout); }
    int FirstHop() const { return Number(kFirstHop); }
    int LastHop() const { return Number(kLastHop); }
    int PacketSize() const { return Number(kPacketSize); }
    int ProbesAtOnce() const { return Number(kProbesAtOnce); }
    bool KeepTracing() const { return Fields().keep; }
    int Delay() const { return Number(kDelay); }
    int Rounds() const { return Number(kRounds); }

private:
    CTraceRouteParameters Parameters() const;
};
