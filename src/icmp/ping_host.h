// CPingHost: the host of a Ping, a TraceRoute or a kept run, classified once from the text the
// user typed, at the launch: this host ("me", "myself" in any letter case: 127.0.0.1), an
// address of either family (EchoAddressFromText), or a name to look up. The engines take it as
// it is and never read the text again to find out what it is. A value; it owns its text.
#pragma once

#include <string>

#include "icmp/echo_family.h"
#include "platform/socket_address.h"

class CPingHost {
public:
    enum EKind { kSelf, kAddress, kName };

    CPingHost() = default;
    static CPingHost FromText(const std::string& text);

    EKind Kind() const { return m_kind; }
    // As typed: what a name's look-up takes and the status line and the log show.
    const std::string& Text() const { return m_text; }
    // The address of this host or of an address typed; empty for a name.
    const platform::CSocketAddress& Address() const { return m_address; }
    // The family whose socket a run opens before it knows the address: the address's; for a
    // name IPv4, or IPv6 when the text reads as an IPv6 address yet gives none (a zone that
    // names no link, "[::1]:79").
    const CEchoFamily& Family() const { return *m_family; }

private:
    EKind m_kind = kName;
    std::string m_text;
    platform::CSocketAddress m_address;
    const CEchoFamily* m_family = &kEchoIPv4;
};
