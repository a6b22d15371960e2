// CWinsockInfo: the five texts of the Winsock Information dialog, made from what the socket
// layer offers (platform::CSocketFacts), and the report that Print, Save and Copy hand on.
#pragma once

#include <ctime>
#include <string>

#include "platform/socket_facts.h"

struct CWinsockInfo {
    // The version the program asks of the layer and the highest it knows.
    static constexpr char kVersion[] = "1.1";
    static constexpr char kHighest[] = "2.2";

    std::string version;
    std::string highest;
    std::string maxSockets;
    std::string maxUdpDatagram;
    std::string general;  // lines end with CR LF: the ICMP sockets of IPv4, then of IPv6, the
                          // largest IPv6 UDP datagram, the IPv6 addresses (when any) last

    static CWinsockInfo From(const platform::CSocketFacts& facts);
    // The report at the moment given: its date line in local time, the numbers, the general
    // text.
    std::string Report(std::time_t when) const;
};
