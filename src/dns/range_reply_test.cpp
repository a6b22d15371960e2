/*
 * Checks the rebuilding of addresses from reverse names on its own, then the parsing of whole
 * replies built byte by byte with CTestMessage. The replies cover a PTR answer, an answer of
 * another type, no answer at all, and a message cut short at every length.
 */
#include "dns/range_reply.h"

#include <gtest/gtest.h>

#include "dns/dns_test_message.h"

namespace {

TEST(AddressFromReverseName, LeadingRunsOfDigitsReversed) {
    // The names in capitals must work like the others, a name with two runs gives a short address,
    // and one that starts with no digit gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"7.1.168.192.in-addr.arpa", "192.168.1.7"},
        {"3.2.1.10.IN-ADDR.ARPA", "10.1.2.3"},
        {"1.10.in-addr.arpa", "10.1"},
        {"1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa", "2001:db8::1"},
        {"B.A.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.E.F.IP6.ARPA", "fe80::ab"},
        {"host.example", ""},
        {"", ""},
    };
    for (auto [name, address] : cases) EXPECT_EQ(AddressFromReverseName(name), address) << name;
}

TEST(ParseRangeReply, PtrAnswerGivesAddressAndName) {
    struct Case {
        const char* owner;
        const char* address;
    } cases[] = {
        {"7.1.168.192.in-addr.arpa", "192.168.1.7"},
        {"1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa", "2001:db8::1"},
    };
    for (const Case& c : cases) {
        CTestMessage m;
        // The answer's owner is a compression pointer to offset 12, the question name just after
        // the header, so the parser has to follow it to get the address.
        m.Reply(1)
            .Question(c.owner, 12)
            .Pointer(12)
            .Fields(12, 60, CTestMessage::NameBytes("pc7.office"));
        CRangeAnswer answer = ParseRangeReply(m.bytes);
        EXPECT_EQ(answer.address, c.address);
        EXPECT_EQ(answer.hostName, "pc7.office");
    }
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
    // Every cut falls inside the header, the question or the CNAME record, and none may yield a
    // host name or read past the end.
    for (std::size_t length = 0; length < cname.bytes.size(); ++length) {
        std::vector<std::uint8_t> prefix(cname.bytes.begin(),
                                         cname.bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(ParseRangeReply(prefix).hostName, "") << length;
    }
}

}  // namespace
