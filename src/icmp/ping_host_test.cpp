// What a typed Ping host is: this host, an address of either family or a name, and the family
// whose socket a run opens first.
#include "icmp/ping_host.h"

#include <gtest/gtest.h>

namespace {

TEST(PingHost, Table) {
    struct Case {
        const char* text;
        CPingHost::EKind kind;
        const char* address;  // as the address shows, "" for a name
        bool ipv6;            // the family opened first
    };
    const Case cases[] = {
        {"me", CPingHost::kSelf, "127.0.0.1", false},
        {"MySelf", CPingHost::kSelf, "127.0.0.1", false},
        {"meself", CPingHost::kName, "", false},
        {"10.61.4.2", CPingHost::kAddress, "10.61.4.2", false},
        {"10.1", CPingHost::kAddress, "10.0.0.1", false},
        {"fd00:61:4::2", CPingHost::kAddress, "fd00:61:4::2", true},
        {"[fe80::1%lo]", CPingHost::kAddress, "fe80::1%lo", true},
        // The zone is an interface name in its letter case; one that names no link gives no
        // address, yet the text still reads as IPv6.
        {"fe80::1%LO", CPingHost::kName, "", true},
        {"fe80::1%no-such-link", CPingHost::kName, "", true},
        {"[::1]:79", CPingHost::kName, "", true},
        {"target.test", CPingHost::kName, "", false},
        {"255.255.255.255", CPingHost::kName, "", false},
    };
    for (const Case& c : cases) {
        const CPingHost host = CPingHost::FromText(c.text);
        EXPECT_EQ(host.Kind(), c.kind) << c.text;
        EXPECT_EQ(host.Text(), c.text);
        EXPECT_EQ(host.Address().Text(), c.address) << c.text;
        EXPECT_EQ(&host.Family(), c.ipv6 ? &kEchoIPv6 : &kEchoIPv4) << c.text;
    }
}

}  // namespace
