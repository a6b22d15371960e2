// CPingPage: the Ping page's model, settings section "Ping": host and recent
// list, time-out 1-999 s (15), delay 100-10000 ms (1000), packets 1-999 (3),
// packet size 8-8192 bytes (64), resolve addresses (on), don't fragment (off), "Keep Pinging"
// (off: the packets set; on: requests every delay until Stop).
#pragma once

#include "bookmarks/parameter_string.h"
#include "icmp/icmp_page.h"

class CPingPage : public CIcmpPage {
public:
    enum EField { kTimeout, kDelay, kPackets, kPacketSize };

    CPingPage(CSettings& settings, const CHostInputOptions& hostInput);
    void ReadCommandLine(const std::string& parameters) override;
    std::string GetParameterString() override;

    int Timeout() const { return Number(kTimeout); }
    int Delay() const { return Number(kDelay); }
    int Packets() const { return Number(kPackets); }
    int PacketSize() const { return Number(kPacketSize); }
    bool KeepPinging() const { return Fields().keep; }

private:
    CPingParameters Parameters() const;
};
