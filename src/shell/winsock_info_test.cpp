/*
 * Tests the dialog texts in two ways. The first group feeds made-up facts to CWinsockInfo and
 * compares whole texts, down to each line break. The second probes the running Linux system: its
 * sockets, its largest datagrams, and its answers when sockets are refused or the user is nobody.
 * Tests that refuse sockets or change the user do so inside InChild and hand the result back as a
 * string for comparison; they need root and are skipped without it.
 */
#include "shell/winsock_info.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/test_child.h"

namespace {

// Takes the codes in the order used throughout these tests: raw socket, hop limit, datagram
// socket; 0 means it worked.
platform::CIcmpSocketFacts Icmp(int raw, int hopLimit, int datagram) {
    return {.rawError = raw, .hopLimitError = hopLimit, .datagramError = datagram};
}

// Both families' ICMP sockets as given (the same, as Linux grants them, unless told).
platform::CSocketFacts Facts(platform::CIcmpSocketFacts icmp,
                             std::optional<platform::CIcmpSocketFacts> icmp6 = std::nullopt) {
    platform::CSocketFacts facts;
    facts.description = "Layer";
    facts.systemStatus = "Running";
    facts.maxSockets = 1024;
    // The largest IPv4 packet has 65535 bytes, and 20 for its header and 8 for the UDP header
    // leave 65507. The IPv6 length does not count the fixed header, so there 65535 - 8 = 65527.
    facts.maxUdpDatagram = 65507;
    facts.maxUdp6Datagram = 65527;
    facts.icmp = icmp;
    // Without a second argument IPv6 gets the same codes as IPv4.
    facts.icmp6 = icmp6.value_or(icmp);
    return facts;
}

// The short form for cases in which both families give the same three codes.
platform::CSocketFacts Facts(int raw, int ttl, int datagram) {
    return Facts(Icmp(raw, ttl, datagram));
}

// Begins with the line break, so it can be appended straight to an IPv4 text, just as From joins
// the two blocks.
constexpr char kIPv6Allowed[] =
    "\r\nRaw sockets with IPPROTO_ICMPV6 protocol are supported, setsockopt() "
    "(level=IPPROTO_IPV6,optname=IPV6_UNICAST_HOPS) is supported.\r\nICMPv6 datagram sockets "
    "are supported.";
// The text for the codes 10013, 10009, 10013. The hop limit shows its number, while the cause
// lines come from the raw and the datagram code.
constexpr char kIPv6Refused[] =
    "\r\nRaw sockets with IPPROTO_ICMPV6 protocol are not supported (10013), setsockopt() "
    "(level=IPPROTO_IPV6,optname=IPV6_UNICAST_HOPS) is not supported (10009).\r\n  This user "
    "lacks the permission: raw sockets need the capability CAP_NET_RAW.\r\nICMPv6 datagram "
    "sockets are not supported (10013).\r\n  This user lacks the permission: ICMPv6 datagram "
    "sockets need a group within net.ipv4.ping_group_range.";
constexpr char kUdp6[] = "\r\nMaximum UDP datagram size over IPv6: 65527";

// The IPv4 lines first, as they always were, then the ICMPv6 lines, then over which families
// Ping and TraceRoute cannot run, then the largest IPv6 UDP datagram.
TEST(WinsockInfo, GeneralTextTellsWhatThisUserCanOpen) {
    struct Case {
        const char* name;
        platform::CSocketFacts facts;
        std::string general;
    };
    // The IPv4 text for the same three codes as kIPv6Refused, including the opening lines "Layer"
    // and "Running" from Facts and the blank line after them.
    const std::string ipv4Refused =
        "Layer\r\nRunning\r\n\r\nRaw sockets are not supported (10013), setsockopt() "
        "(level=IPPROTO_IP,optname=IP_TTL) is not supported (10009).\r\n  This user lacks the "
        "permission: raw sockets need the capability CAP_NET_RAW.\r\nICMP datagram sockets are "
        "not supported (10013).\r\n  This user lacks the permission: ICMP datagram sockets need "
        "a group within net.ipv4.ping_group_range.";
    const std::string ipv4Allowed =
        "Layer\r\nRunning\r\n\r\nRaw sockets with IPPROTO_ICMP protocol are supported, "
        "setsockopt() (level=IPPROTO_IP,optname=IP_TTL) is supported.\r\nICMP datagram sockets "
        "are supported.";
    // The cases cover both families allowed, both refused, and each alone, plus 10047, which is
    // refused without a cause line. In the last case each family has a different kind of socket
    // left, and one kind is enough, so no verdict appears. Where a verdict does appear, it stands
    // between the ICMPv6 lines and the line of the largest IPv6 datagram.
    const Case cases[] = {
        {"root", Facts(0, 0, 0), ipv4Allowed + kIPv6Allowed + kUdp6},
        {"a user inside the ping group range",
         Facts(10013, 10009, 0),
         "Layer\r\nRunning\r\n\r\nRaw sockets are not supported (10013), setsockopt() "
         "(level=IPPROTO_IP,optname=IP_TTL) is not supported (10009).\r\n  This user lacks the "
         "permission: raw sockets need the capability CAP_NET_RAW.\r\nICMP datagram sockets are "
         "supported."
         "\r\nRaw sockets with IPPROTO_ICMPV6 protocol are not supported (10013), setsockopt() "
         "(level=IPPROTO_IPV6,optname=IPV6_UNICAST_HOPS) is not supported (10009).\r\n  This "
         "user lacks the permission: raw sockets need the capability CAP_NET_RAW.\r\nICMPv6 "
         "datagram sockets are supported." +
             std::string(kUdp6)},
        {"nobody outside it",
         Facts(10013, 10009, 10013),
         ipv4Refused + kIPv6Refused + "\r\nPing and TraceRoute cannot run for this user." + kUdp6},
        {"no IPv4 at all: no cause line",
         Facts(10047, 10009, 10047),
         "Layer\r\nRunning\r\n\r\nRaw sockets are not supported (10047), setsockopt() "
         "(level=IPPROTO_IP,optname=IP_TTL) is not supported (10009).\r\nICMP datagram sockets "
         "are not supported (10047)."
         "\r\nRaw sockets with IPPROTO_ICMPV6 protocol are not supported (10047), setsockopt() "
         "(level=IPPROTO_IPV6,optname=IPV6_UNICAST_HOPS) is not supported (10009).\r\nICMPv6 "
         "datagram sockets are not supported (10047).\r\nPing and TraceRoute cannot run for this "
         "user." +
             std::string(kUdp6)},
        {"ICMPv6 refused, ICMP allowed",
         Facts(Icmp(0, 0, 0), Icmp(10013, 10009, 10013)),
         ipv4Allowed + kIPv6Refused + "\r\nPing and TraceRoute can run only over IPv4 for this "
         "user." + kUdp6},
        {"ICMP refused, ICMPv6 allowed",
         Facts(Icmp(10013, 10009, 10013), Icmp(0, 0, 0)),
         ipv4Refused + kIPv6Allowed + "\r\nPing and TraceRoute can run only over IPv6 for this "
         "user." + kUdp6},
        {"one kind of socket is enough",
         Facts(Icmp(10013, 10009, 0), Icmp(0, 0, 10013)),
         "Layer\r\nRunning\r\n\r\nRaw sockets are not supported (10013), setsockopt() "
         "(level=IPPROTO_IP,optname=IP_TTL) is not supported (10009).\r\n  This user lacks the "
         "permission: raw sockets need the capability CAP_NET_RAW.\r\nICMP datagram sockets are "
         "supported."
         "\r\nRaw sockets with IPPROTO_ICMPV6 protocol are supported, setsockopt() "
         "(level=IPPROTO_IPV6,optname=IPV6_UNICAST_HOPS) is supported.\r\nICMPv6 datagram "
         "sockets are not supported (10013).\r\n  This user lacks the permission: ICMPv6 "
         "datagram sockets need a group within net.ipv4.ping_group_range." +
             std::string(kUdp6)},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since the texts are long and much alike.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CWinsockInfo::From(c.facts).general, c.general);
    }
}

// A kernel without IPv6: no IPv6 UDP socket, so no line of its largest datagram.
TEST(WinsockInfo, WithoutIPv6NoIPv6DatagramSize) {
    platform::CSocketFacts facts = Facts(Icmp(0, 0, 0), Icmp(10047, 10009, 10047));
    // Facts fills in 65527, so the size has to be cleared by hand to stand for a system without
    // IPv6.
    facts.maxUdp6Datagram = 0;
    const std::string general = CWinsockInfo::From(facts).general;
    EXPECT_EQ(general.find("over IPv6:"), std::string::npos);
    // With no datagram line and no addresses after it, the verdict is the end of the text and has
    // no trailing line break.
    EXPECT_TRUE(general.ends_with("Ping and TraceRoute can run only over IPv4 for this user."))
        << general;
}

TEST(WinsockInfo, TheIPv6AddressesOfTheMachineComeLast) {
    platform::CSocketFacts facts = Facts(0, 0, 0);
    // Taken before the addresses are added, so the comparison proves that they come after
    // everything else and change nothing before them.
    const std::string ipv4Only = CWinsockInfo::From(facts).general;
    facts.ipv6Addresses = {"::1 (lo)", "fe80::1%eth0 (eth0)"};
    EXPECT_EQ(CWinsockInfo::From(facts).general,
              ipv4Only +
                  "\r\n\r\nIPv6 addresses of this machine:\r\n  ::1 (lo)\r\n  fe80::1%eth0 (eth0)");
}

TEST(WinsockInfo, ReportHasTheDateTheNumbersAndTheGeneralText) {
    platform::CSocketFacts facts = Facts(0, 0, 0);
    // Facts sets 1024; a negative number is needed to reach the "unlimited" text.
    facts.maxSockets = -1;
    const CWinsockInfo info = CWinsockInfo::From(facts);
    const char* zone = std::getenv("TZ");
    // Copied before TZ is set, because the pointer from getenv may no longer be valid after
    // setenv. The report prints local time, so the zone is fixed to UTC for a result that is the
    // same on every machine.
    const std::string savedZone = zone ? zone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::string report = info.Report(1796375107);  // 2026-12-04 09:05:07 UTC
    // A zone that was not set is removed again, not set to an empty text, so later tests find the
    // environment as it was.
    if (zone) {
        ::setenv("TZ", savedZone.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    // The general text is taken from info, as its wording is tested above; this test is about the
    // lines before it.
    EXPECT_EQ(report,
              "Friday, December 04, 2026 09:05:07\r\n\r\n"
              "Windows Sockets Version 1.1 Highest 2.2\r\n"
              "Maximum Number of Sockets: unlimited\r\n"
              "Maximum UDP datagram size: 65507\r\n\r\n"
              "General Information:\r\n" +
                  info.general);
}

// What this machine offers: the numbers are real and the probes agree with each other.
TEST(WinsockInfo, ProbesThisSystem) {
    const platform::CSocketFacts facts = platform::ProbeSocketFacts();
    // The number is a count or, when negative, no limit; 0 would be neither.
    EXPECT_NE(facts.maxSockets, 0);
    EXPECT_EQ(facts.maxUdpDatagram, 65507);
    EXPECT_EQ(facts.maxUdp6Datagram, 65527);
    for (const platform::CIcmpSocketFacts& icmp : {facts.icmp, facts.icmp6}) {
        // The two codes must agree on success: a raw socket that opened also takes a hop limit,
        // and one that did not has no hop limit to set.
        EXPECT_EQ(icmp.rawError == 0, icmp.hopLimitError == 0);
    }
    EXPECT_NE(facts.description.find("Linux"), std::string::npos);
}

// The largest datagram the facts name crosses this machine's loopback to a socket of this
// test's own; one byte more is refused.
TEST(WinsockInfo, TheLargestUdpDatagramsAreTheKernelsOwn) {
    const platform::CSocketFacts facts = platform::ProbeSocketFacts();
    struct Case {
        int family;
        const char* loopback;
        int largest;
    };
    // The same steps run for both families, with the sizes the probe reported and not with fixed
    // numbers.
    for (const Case& c : {Case{AF_INET, "127.0.0.1", facts.maxUdpDatagram},
                          Case{AF_INET6, "::1", facts.maxUdp6Datagram}}) {
        SCOPED_TRACE(c.loopback);
        // Large enough for an address of either family, and zeroed, so the port is 0 and bind lets
        // the kernel choose a free one. The length must be that of the real type, which the
        // branches below set.
        sockaddr_storage address{};
        socklen_t length = 0;
        if (c.family == AF_INET) {
            auto& v4 = reinterpret_cast<sockaddr_in&>(address);
            v4.sin_family = AF_INET;
            ::inet_pton(AF_INET, c.loopback, &v4.sin_addr);
            length = sizeof v4;
        } else {
            auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
            v6.sin6_family = AF_INET6;
            ::inet_pton(AF_INET6, c.loopback, &v6.sin6_addr);
            length = sizeof v6;
        }
        const int receiver = ::socket(c.family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int sender = ::socket(c.family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(receiver, 0);
        ASSERT_GE(sender, 0);
        // One mebibyte, 1048576 bytes, is asked for so that a datagram of full size finds room in
        // the receive buffer.
        const int room = 1 << 20;
        ::setsockopt(receiver, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        ASSERT_EQ(::bind(receiver, reinterpret_cast<sockaddr*>(&address), length), 0);
        // Writes the port the kernel chose into the address, which then serves as the destination;
        // before this call the port is still 0. It has to come after bind.
        ASSERT_EQ(::getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length), 0);
        // One byte longer than the largest datagram, so the send that is to be refused still reads
        // within the buffer.
        std::vector<char> datagram(c.largest + 1, 'x');
        // Returns what sendto returns: the number of bytes sent, or -1 with the reason in errno.
        auto send = [&](int size) {
            return ::sendto(sender, datagram.data(), size, 0,
                            reinterpret_cast<sockaddr*>(&address), length);
        };
        EXPECT_EQ(send(c.largest), c.largest);
        // The buffer has room for one byte more than expected, so a datagram that arrived too long
        // would show in the count.
        EXPECT_EQ(::recv(receiver, datagram.data(), datagram.size(), 0), c.largest);
        EXPECT_EQ(send(c.largest + 1), -1);
        // Tells a refusal because of the size from other failures, such as a wrong address. errno
        // has to be read before a further system call can change it.
        EXPECT_EQ(errno, EMSGSIZE);
        ::close(sender);
        ::close(receiver);
    }
}

// Puts the three codes into one text, because the result of InChild is compared as a string: all
// working gives "0 0 0".
std::string Codes(const platform::CIcmpSocketFacts& icmp) {
    return std::to_string(icmp.rawError) + " " + std::to_string(icmp.hopLimitError) + " " +
           std::to_string(icmp.datagramError);
}

// Each family is probed on its own: with one family's ICMP sockets refused (as root), its
// codes say so and the other family's stay as they are without the refusal.
TEST(WinsockInfo, EachFamilyIsProbedOnItsOwn) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for both families' raw sockets";
    // The codes without a refusal are the measure for the family left alone, so the test does not
    // assume what this system allows.
    const platform::CSocketFacts free = platform::ProbeSocketFacts();
    // The raw socket, the hop limit and the datagram socket, in the order Codes writes them.
    const std::string refused = "10013 10009 10013";
    struct Case {
        int family;
        int protocol;
        std::string codes;  // ICMP, then ICMPv6: raw, hop limit, datagram
    };
    // The refused family changes sides between the two cases: the ICMP codes come first in the
    // first case, the ICMPv6 codes last in the second. The other half has to equal the codes
    // measured above.
    const Case cases[] = {
        {AF_INET, IPPROTO_ICMP, refused + ", " + Codes(free.icmp6)},
        {AF_INET6, IPPROTO_ICMPV6, Codes(free.icmp) + ", " + refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        EXPECT_EQ(platform::InChild([&] {
                      // When the refusal cannot be set up, this text comes back and matches no
                      // expected codes, so the test fails instead of comparing an ordinary probe.
                      if (!platform::RefuseSockets(c.family, c.protocol)) return std::string("no filter");
                      // Probes again after the refusal is in place; the facts measured earlier
                      // would not show it.
                      const platform::CSocketFacts facts = platform::ProbeSocketFacts();
                      return Codes(facts.icmp) + ", " + Codes(facts.icmp6);
                  }),
                  c.codes);
    }
}

// Raw sockets need a privilege that nobody lacks; the report then says so and why, for both
// families.
TEST(WinsockInfo, AsNobodyRawSocketsAreNotAvailable) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become nobody";
    const std::string general = platform::InChild([] {
        // The group is changed first, since a process that has given up root by setuid may no
        // longer change its group. On failure the text returned contains none of the sentences
        // looked for, so the test fails and prints it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return std::string("still root");
        return CWinsockInfo::From(platform::ProbeSocketFacts()).general;
    });
    // Looks for parts of the text and not the whole: whether the datagram sockets open depends on
    // the group range set on this machine, so those lines are left unchecked.
    for (const char* said :
         {"Raw sockets are not supported (10013), setsockopt() (level=IPPROTO_IP,optname=IP_TTL) "
          "is not supported (10009).\r\n  This user lacks the permission",
          "Raw sockets with IPPROTO_ICMPV6 protocol are not supported (10013), setsockopt() "
          "(level=IPPROTO_IPV6,optname=IPV6_UNICAST_HOPS) is not supported (10009).\r\n  This "
          "user lacks the permission"}) {
        EXPECT_NE(general.find(said), std::string::npos) << general;
    }
}

}  // namespace
