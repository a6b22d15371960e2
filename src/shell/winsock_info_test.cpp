#include "shell/winsock_info.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

platform::CSocketFacts Facts(int raw, int ttl, int datagram) {
    platform::CSocketFacts facts;
    facts.description = "Layer";
    facts.systemStatus = "Running";
    facts.maxSockets = 1024;
    facts.maxUdpDatagram = 65507;
    facts.rawIcmpError = raw;
    facts.ttlError = ttl;
    facts.icmpDatagramError = datagram;
    return facts;
}

TEST(WinsockInfo, GeneralTextTellsWhatThisUserCanOpen) {
    struct Case {
        const char* name;
        platform::CSocketFacts facts;
        std::string general;
    };
    const Case cases[] = {
        {"root",
         Facts(0, 0, 0),
         "Layer\r\nRunning\r\n\r\nRaw sockets with IPPROTO_ICMP protocol are supported, "
         "setsockopt() (level=IPPROTO_IP,optname=IP_TTL) is supported.\r\nICMP datagram sockets "
         "are supported."},
        {"a user inside the ping group range",
         Facts(10013, 10009, 0),
         "Layer\r\nRunning\r\n\r\nRaw sockets are not supported (10013), setsockopt() "
         "(level=IPPROTO_IP,optname=IP_TTL) is not supported (10009).\r\n  This user lacks the "
         "permission: raw sockets need the capability CAP_NET_RAW.\r\nICMP datagram sockets are "
         "supported."},
        {"nobody outside it",
         Facts(10013, 10009, 10013),
         "Layer\r\nRunning\r\n\r\nRaw sockets are not supported (10013), setsockopt() "
         "(level=IPPROTO_IP,optname=IP_TTL) is not supported (10009).\r\n  This user lacks the "
         "permission: raw sockets need the capability CAP_NET_RAW.\r\nICMP datagram sockets are "
         "not supported (10013).\r\n  This user lacks the permission: ICMP datagram sockets need "
         "a group within net.ipv4.ping_group_range.\r\nPing and TraceRoute cannot run for this "
         "user."},
        {"no IPv4 at all: no cause line",
         Facts(10047, 10009, 10047),
         "Layer\r\nRunning\r\n\r\nRaw sockets are not supported (10047), setsockopt() "
         "(level=IPPROTO_IP,optname=IP_TTL) is not supported (10009).\r\nICMP datagram sockets "
         "are not supported (10047).\r\nPing and TraceRoute cannot run for this user."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CWinsockInfo::From(c.facts).general, c.general);
    }
}

TEST(WinsockInfo, TheIPv6AddressesOfTheMachineComeLast) {
    platform::CSocketFacts facts = Facts(0, 0, 0);
    const std::string ipv4Only = CWinsockInfo::From(facts).general;
    facts.ipv6Addresses = {"::1 (lo)", "fe80::1%eth0 (eth0)"};
    EXPECT_EQ(CWinsockInfo::From(facts).general,
              ipv4Only +
                  "\r\n\r\nIPv6 addresses of this machine:\r\n  ::1 (lo)\r\n  fe80::1%eth0 (eth0)");
}

TEST(WinsockInfo, ReportHasTheDateTheNumbersAndTheGeneralText) {
    platform::CSocketFacts facts = Facts(0, 0, 0);
    facts.maxSockets = -1;
    const CWinsockInfo info = CWinsockInfo::From(facts);
    const char* zone = std::getenv("TZ");
    const std::string savedZone = zone ? zone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::string report = info.Report(1796375107);  // 2026-12-04 09:05:07 UTC
    if (zone) {
        ::setenv("TZ", savedZone.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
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
    EXPECT_NE(facts.maxSockets, 0);
    EXPECT_EQ(facts.maxUdpDatagram, 65507);
    EXPECT_EQ(facts.rawIcmpError == 0, facts.ttlError == 0);
    EXPECT_NE(facts.description.find("Linux"), std::string::npos);
}

// Raw sockets need a privilege that nobody lacks; the report then says so and why.
TEST(WinsockInfo, AsNobodyRawSocketsAreNotAvailable) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become nobody";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const CWinsockInfo info = CWinsockInfo::From(platform::ProbeSocketFacts());
        const bool said = info.general.find("Raw sockets are not supported (10013), setsockopt() "
                                            "(level=IPPROTO_IP,optname=IP_TTL) is not supported "
                                            "(10009).\r\n  This user lacks the permission") !=
                          std::string::npos;
        ::_exit(said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
