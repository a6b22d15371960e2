/*
 * Formats the facts about the socket layer into the texts of the dialog and into one report. From
 * does the work: it turns the numbers into text and builds the general text by appending, for each
 * family, the ICMP lines, then the verdict, the IPv6 datagram size and the addresses. Report adds
 * the date and the headings to those stored texts and probes nothing itself. The blocks after the
 * opening lines begin with their own line break, so a block can be left out without leaving a gap.
 */
#include "shell/winsock_info.h"

#include <string_view>

#include "platform/local_time.h"


namespace {

std::string Code(int error) { return "(" + std::to_string(error) + ")"; }

// Why this user cannot open the socket, when the code says so.
std::string Cause(int error, std::string_view need) {
    // Other codes give an empty text, so callers append the result without a check: 10047 shows
    // its number but no cause.
    if (error != 10013) return "";
    return "\r\n  This user lacks the permission: " + std::string(need) + ".";
}

// How the lines of one family's ICMP sockets name them.
struct CIcmpWords {
    std::string_view rawSupported;
    std::string_view rawNotSupported;
    std::string_view hopLimitCall;
    std::string_view datagramSockets;
};

// The refusal text of IPv4 does not name the protocol while that of IPv6 does, so neither table
// can be derived from the other.
constexpr CIcmpWords kIcmpWords = {
    "Raw sockets with IPPROTO_ICMP protocol are supported", "Raw sockets are not supported",
    "setsockopt() (level=IPPROTO_IP,optname=IP_TTL)", "ICMP datagram sockets"};
constexpr CIcmpWords kIcmp6Words = {
    "Raw sockets with IPPROTO_ICMPV6 protocol are supported",
    "Raw sockets with IPPROTO_ICMPV6 protocol are not supported",
    "setsockopt() (level=IPPROTO_IPV6,optname=IPV6_UNICAST_HOPS)", "ICMPv6 datagram sockets"};

// Two lines: the raw socket with its time to live (hop limit), then the datagram socket;
// each with the reason when this user lacks the permission. Linux lets the same groups open
// the datagram sockets of both families.
std::string IcmpLines(const platform::CIcmpSocketFacts& facts, const CIcmpWords& words) {
    // After the status line, which ends with its own break, this gives a blank line before the
    // IPv4 lines; the IPv6 lines follow with none.
    std::string text = "\r\n";
    if (facts.rawError != 0) {
        text += std::string(words.rawNotSupported) + " " + Code(facts.rawError);
    } else {
        text += words.rawSupported;
    }
    // The hop limit result continues the raw socket's sentence, so both stand on one line and the
    // full stop comes after it.
    text += ", " + std::string(words.hopLimitCall);
    if (facts.hopLimitError != 0) {
        text += " is not supported " + Code(facts.hopLimitError) + ".";
    } else {
        text += " is supported.";
    }
    // Depends on the raw socket's code alone; a hop limit that fails adds no cause of its own. The
    // cause brings its own line break, so it comes after the full stop.
    text += Cause(facts.rawError, "raw sockets need the capability CAP_NET_RAW");
    const std::string datagrams(words.datagramSockets);
    if (facts.datagramError != 0) {
        text += "\r\n" + datagrams + " are not supported " + Code(facts.datagramError) + "." +
                Cause(facts.datagramError,
                      datagrams + " need a group within net.ipv4.ping_group_range");
    } else {
        text += "\r\n" + datagrams + " are supported.";
    }
    return text;
}

// Over which families Ping and TraceRoute can run, unless both.
std::string IcmpVerdict(const platform::CSocketFacts& facts) {
    const bool ipv4 = facts.icmp.Usable();
    const bool ipv6 = facts.icmp6.Usable();
    // Empty when both families work, so the general text then has no verdict line.
    if (ipv4 && ipv6) return "";
    if (ipv4) return "\r\nPing and TraceRoute can run only over IPv4 for this user.";
    if (ipv6) return "\r\nPing and TraceRoute can run only over IPv6 for this user.";
    return "\r\nPing and TraceRoute cannot run for this user.";
}

}  // namespace

CWinsockInfo CWinsockInfo::From(const platform::CSocketFacts& facts) {
    CWinsockInfo info;
    info.version = kVersion;
    info.highest = kHighest;
    // A negative number means no limit: -1 becomes "unlimited", 1024 becomes "1024".
    info.maxSockets = facts.maxSockets < 0 ? "unlimited" : std::to_string(facts.maxSockets);
    info.maxUdpDatagram = std::to_string(facts.maxUdpDatagram);
    // A reference to the result's field, so what is appended below lands in info directly.
    std::string& text = info.general;
    text = facts.description + "\r\n" + facts.systemStatus + "\r\n";
    text += IcmpLines(facts.icmp, kIcmpWords) + IcmpLines(facts.icmp6, kIcmp6Words);
    text += IcmpVerdict(facts);
    // A size of 0 means there is nothing to report for IPv6, and the line is left out.
    if (facts.maxUdp6Datagram > 0) {
        text += "\r\nMaximum UDP datagram size over IPv6: " + std::to_string(facts.maxUdp6Datagram);
    }
    // The heading appears with at least one address, set off by a blank line.
    if (!facts.ipv6Addresses.empty()) text += "\r\n\r\nIPv6 addresses of this machine:";
    for (const std::string& address : facts.ipv6Addresses) text += "\r\n  " + address;
    return info;
}

std::string CWinsockInfo::Report(std::time_t when) const {
    // The format string carries the line breaks as well, so the date line and the blank line after
    // it come from this one call.
    std::string report = platform::FormatLocalTime("%A, %B %d, %Y %H:%M:%S\r\n\r\n", when);
    report += "Windows Sockets Version " + version + " Highest " + highest + "\r\n";
    report += "Maximum Number of Sockets: " + maxSockets + "\r\n";
    report += "Maximum UDP datagram size: " + maxUdpDatagram + "\r\n\r\n";
    report += "General Information:\r\n" + general;
    return report;
}
