#include "shell/winsock_info.h"

#include <string_view>

#include "platform/local_time.h"


namespace {

std::string Code(int error) { return "(" + std::to_string(error) + ")"; }

// Why this user cannot open the socket, when the code says so.
std::string Cause(int error, std::string_view need) {
    if (error != 10013) return "";
    return "\r\n  This user lacks the permission: " + std::string(need) + ".";
}

}  // namespace

CWinsockInfo CWinsockInfo::From(const platform::CSocketFacts& facts) {
    CWinsockInfo info;
    info.version = kVersion;
    info.highest = kHighest;
    info.maxSockets = facts.maxSockets < 0 ? "unlimited" : std::to_string(facts.maxSockets);
    info.maxUdpDatagram = std::to_string(facts.maxUdpDatagram);
    std::string& text = info.general;
    text = facts.description + "\r\n" + facts.systemStatus + "\r\n";
    if (facts.rawIcmpError != 0) {
        text += "\r\nRaw sockets are not supported " + Code(facts.rawIcmpError);
    } else {
        text += "\r\nRaw sockets with IPPROTO_ICMP protocol are supported";
    }
    if (facts.ttlError != 0) {
        text += ", setsockopt() (level=IPPROTO_IP,optname=IP_TTL) is not supported " +
                Code(facts.ttlError) + ".";
    } else {
        text += ", setsockopt() (level=IPPROTO_IP,optname=IP_TTL) is supported.";
    }
    text += Cause(facts.rawIcmpError, "raw sockets need the capability CAP_NET_RAW");
    if (facts.icmpDatagramError != 0) {
        text += "\r\nICMP datagram sockets are not supported " + Code(facts.icmpDatagramError) +
                "." +
                Cause(facts.icmpDatagramError,
                      "ICMP datagram sockets need a group within net.ipv4.ping_group_range");
    } else {
        text += "\r\nICMP datagram sockets are supported.";
    }
    if (facts.rawIcmpError != 0 && facts.icmpDatagramError != 0) {
        text += "\r\nPing and TraceRoute cannot run for this user.";
    }
    if (!facts.ipv6Addresses.empty()) text += "\r\n\r\nIPv6 addresses of this machine:";
    for (const std::string& address : facts.ipv6Addresses) text += "\r\n  " + address;
    return info;
}

std::string CWinsockInfo::Report(std::time_t when) const {
    std::string report = platform::FormatLocalTime("%A, %B %d, %Y %H:%M:%S\r\n\r\n", when);
    report += "Windows Sockets Version " + version + " Highest " + highest + "\r\n";
    report += "Maximum Number of Sockets: " + maxSockets + "\r\n";
    report += "Maximum UDP datagram size: " + maxUdpDatagram + "\r\n\r\n";
    report += "General Information:\r\n" + general;
    return report;
}
