#include "dns/range_reply.h"

#include <gtest/gtest.h>

#include "dns/address_file.h"
#include "dns/dns_test_message.h"
#include "dns/hosts_file.h"

namespace {

TEST(AddressFromReverseName, LeadingRunsOfDigitsReversed) {
    const std::pair<const char*, const char*> cases[] = {
        {"7.1.168.192.in-addr.arpa", "192.168.1.7"},
        {"3.2.1.10.IN-ADDR.ARPA", "10.1.2.3"},
        {"1.10.in-addr.arpa", "10.1"},
        {"host.example", ""},
        {"", ""},
    };
    for (auto [name, address] : cases) EXPECT_EQ(AddressFromReverseName(name), address) << name;
}

TEST(ParseRangeReply, PtrAnswerGivesAddressAndName) {
    CTestMessage m;
    m.Reply(1)
        .Question("7.1.168.192.in-addr.arpa", 12)
        .Pointer(12)
        .Fields(12, 60, CTestMessage::NameBytes("pc7.office"));
    CRangeAnswer answer = ParseRangeReply(m.bytes);
    EXPECT_EQ(answer.address, "192.168.1.7");
    EXPECT_EQ(answer.hostName, "pc7.office");
}

TEST(ParseRangeReply, NoRowWithoutAPtrAnswer) {
    CTestMessage cname;
    cname.Reply(1)
        .Question("7.1.168.192.in-addr.arpa", 12)
        .Pointer(12)
        .Fields(5, 60, CTestMessage::NameBytes("7.0-25.1.168.192.in-addr.arpa"));
    CRangeAnswer answer = ParseRangeReply(cname.bytes);
    EXPECT_EQ(answer.address, "192.168.1.7");
    EXPECT_EQ(answer.hostName, "");
    CTestMessage none;
    none.Header(1, 0x85, 0x03, 1, 0, 0, 0).Question("7.1.168.192.in-addr.arpa", 12);
    EXPECT_EQ(ParseRangeReply(none.bytes).address, "");
    for (std::size_t length = 0; length < cname.bytes.size(); ++length) {
        std::vector<std::uint8_t> prefix(cname.bytes.begin(),
                                         cname.bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(ParseRangeReply(prefix).hostName, "") << length;
    }
}

TEST(AddressFromLine, HostsAndLmhostsLines) {
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.1.7 pc7 # office", "192.168.1.7"},
        {"  \t10.0.0.1\tpc1", "10.0.0.1"},
        {"pc2 10.0.0.2", "10.0.0.2"},  // the first token that is an address counts
        {"10.0.0.3\r", "10.0.0.3"},
        {"# 10.0.0.4 commented out", nullptr},
        {"", nullptr},
        {"localhost", nullptr},
        {"10.0.0.x pc", nullptr},
        {"pc #10.0.0.5", nullptr},
        {"::1 localhost6", nullptr},
    };
    for (auto [line, expected] : cases) {
        CIPAddress address;
        EXPECT_EQ(AddressFromLine(line, address), expected != nullptr) << line;
        if (expected) {
            EXPECT_EQ(address.Format(), expected) << line;
        }
    }
}

TEST(HostsFileLine, AddressPaddedTo25) {
    EXPECT_EQ(HostsFileLine("10.0.0.1", "host.x"), "10.0.0.1                 host.x\n");
    EXPECT_EQ(HostsFileLine(std::string(30, '1'), "h"), std::string(30, '1') + "h\n");
}

}  // namespace
