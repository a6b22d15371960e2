/*
 * Pins down the exact bytes BuildQuery writes, which names it refuses and with which error, and
 * which replies CarriesQuestion accepts. Most tests go through Build, which hands back just the
 * bytes written; NameBytes cuts the encoded name out of them, and Labels spells out the expected
 * encoding independently of the code under test. The reply test starts from a real query and
 * changes one aspect of it per case.
 */
#include "dns/dns_query.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The request is filled by position in the calls below: query, type, tcp, recursionDesired, id. A
// refused query has length 0 and so gives an empty vector, which the tests use as the sign that
// nothing was built.
std::vector<std::uint8_t> Build(const CQueryRequest& request, EQueryError* errorOut = nullptr) {
    std::uint8_t buffer[kMaxQueryLength];
    EQueryError error = EQueryError::None;
    std::size_t length = BuildQuery(request, buffer, error);
    if (errorOut) *errorOut = error;
    return {buffer, buffer + length};
}

// The name part of a UDP query: from offset 12 up to QTYPE and QCLASS.
std::vector<std::uint8_t> NameBytes(std::string_view query) {
    // UDP keeps the name at offset 12, as there is no prefix. The query must be one that can be
    // built: with an empty message both offsets in the next line would fall outside it.
    std::vector<std::uint8_t> message = Build({query, 1, false, false, 0});
    return {message.begin() + 12, message.end() - 4};
}

// With no labels this gives the single zero byte of the root name, which is what ".one" is
// expected to encode to.
std::vector<std::uint8_t> Labels(std::initializer_list<std::string_view> labels) {
    std::vector<std::uint8_t> bytes;
    for (std::string_view label : labels) {
        bytes.push_back(static_cast<std::uint8_t>(label.size()));
        bytes.insert(bytes.end(), label.begin(), label.end());
    }
    bytes.push_back(0);
    return bytes;
}

TEST(BuildQuery, TcpQueryOfABWithItsLengthPrefix) {
    const std::vector<std::uint8_t> expected = {
        0x00, 0x15,                                      // prefix: 21 bytes follow
        0x12, 0x80,                                      // ID
        0x01, 0x00,                                      // RD set
        0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // one question, no records
        0x01, 'a',  0x01, 'b',  0x00,                    // a.b
        0x00, 0x01,                                      // QTYPE A
        0x00, 0x01,                                      // QCLASS IN
    };
    EXPECT_EQ(Build({"a.b", 1, true, true, 0x1280}), expected);
    // Prefix, header, name, then type and class: 23 bytes, of which the prefix counts the last 21.
    EXPECT_EQ(expected.size(), 2u + 12 + 5 + 4);
}

TEST(BuildQuery, UdpQueryHasNoPrefixAndTheFlagsOfRecursionDesired) {
    std::vector<std::uint8_t> off = Build({"a.b", 15, false, false, 7});
    ASSERT_EQ(off.size(), 21u);
    EXPECT_EQ(off[0], 0x00);
    EXPECT_EQ(off[1], 0x07);
    EXPECT_EQ(off[2], 0x00);
    EXPECT_EQ(off[3], 0x00);
    // The name "a.b" takes offsets 12 to 16, so the type stands at 17 and 18, high byte first.
    EXPECT_EQ(off[17], 0x00);
    EXPECT_EQ(off[18], 15);  // MX
    std::vector<std::uint8_t> on = Build({"a.b", 15, false, true, 7});
    EXPECT_EQ(on[2], 0x01);
    EXPECT_EQ(on[3], 0x00);
}

TEST(BuildQuery, NamesAsTheyAreCutIntoLabels) {
    struct Case {
        std::string_view query;
        std::vector<std::uint8_t> name;
    } cases[] = {
        {"one.two.three", Labels({"one", "two", "three"})},
        {"one.two.three.", Labels({"one", "two", "three"})},  // trailing dot
        {"one..two", Labels({"one"})},                        // an empty label ends the name
        {".one", Labels({})},                                 // root
        {"MiXeD.Case", Labels({"MiXeD", "Case"})},            // unchanged
        {"10.1.2.3", Labels({"3", "2", "1", "10", "IN-ADDR", "ARPA"})},
        {"10.1", Labels({"1", "10", "IN-ADDR", "ARPA"})},  // inet_addr takes short forms too
    };
    for (const Case& c : cases) EXPECT_EQ(NameBytes(c.query), c.name) << c.query;
}

TEST(BuildQuery, ReverseNameWhateverTheType) {
    EXPECT_EQ(QueryName("10.1.2.3"), "3.2.1.10.IN-ADDR.ARPA");
    std::vector<std::uint8_t> ptr = Build({"10.1.2.3", 12, false, false, 0});
    std::vector<std::uint8_t> a = Build({"10.1.2.3", 1, false, false, 0});
    ASSERT_EQ(ptr.size(), a.size());
    // Both queries have ID 0 and the same flags, so they may differ only in the last four bytes,
    // type and class. The low byte of the type is the third from the end.
    EXPECT_TRUE(std::equal(ptr.begin(), ptr.end() - 4, a.begin()));
    EXPECT_EQ(ptr[ptr.size() - 3], 12);
    EXPECT_EQ(a[a.size() - 3], 1);
    EXPECT_EQ(QueryName("host.example"), "host.example");
}

TEST(BuildQuery, RefusesWhatTheWireCannotCarry) {
    const std::string label63(63, 'x'), label64(64, 'x');
    // 4 labels of 63 bytes: 4 * 64 + 1 = 257 bytes; 3 of 63 and one of 61 give exactly 255.
    const std::string tooLong = label63 + "." + label63 + "." + label63 + "." + label63;
    const std::string longest =
        label63 + "." + label63 + "." + label63 + "." + std::string(61, 'y');
    struct Case {
        std::string query;
        EQueryError error;
    } cases[] = {
        {label63 + ".test", EQueryError::None},
        {label64 + ".test", EQueryError::LabelTooLong},
        {"a." + label64, EQueryError::LabelTooLong},
        {longest, EQueryError::None},
        {tooLong, EQueryError::NameTooLong},
        {label63 + ".." + label64, EQueryError::None},  // the name ends at the empty label
    };
    // Each name is tried through the builder and directly through CheckQueryName. The direct call
    // can take the query as it stands because none of these is an address, so QueryName would
    // return it unchanged.
    for (const Case& c : cases) {
        EQueryError error = EQueryError::None;
        std::vector<std::uint8_t> message = Build({c.query, 1, true, false, 0}, &error);
        EXPECT_EQ(error, c.error) << c.query;
        EXPECT_EQ(message.empty(), c.error != EQueryError::None) << c.query;
        EXPECT_EQ(CheckQueryName(c.query), c.error) << c.query;
    }
    EQueryError error = EQueryError::None;
    std::vector<std::uint8_t> message = Build({longest, 1, true, false, 0}, &error);
    // The longest legal name over TCP fills the buffer to the last byte: 2 + 12 + 255 + 4 = 273.
    // This ties kMaxQueryLength to what BuildQuery really writes.
    EXPECT_EQ(message.size(), kMaxQueryLength);
}

TEST(BuildQuery, NoQueryTypeBuildsNothing) {
    EQueryError error = EQueryError::None;
    EXPECT_TRUE(Build({"host", 0, false, false, 0}, &error).empty());
    EXPECT_EQ(error, EQueryError::NoQueryType);
    EXPECT_EQ(QueryErrorText(error), "Internal Error: Undefined record type in NSLookUp");
}

// Every form of an IPv6 address asks for the same nibble name; the zone index plays no part.
TEST(QueryName, AnIPv6AddressAsksForItsNameUnderIp6Arpa) {
    // Holds 28 zero nibbles of two characters each, and every expected name must come to 32
    // nibbles. For "::1" that is 1 + 28 + 3; for the link-local address, 2 nibbles, then 52
    // characters or 26 nibbles, then 4.
    const std::string zeros = "0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.";
    const std::string db8One =
        "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa";
    const std::string linkLocal = "1.0." + zeros.substr(0, 52) + "0.8.e.f.ip6.arpa";
    const std::pair<std::string_view, std::string> cases[] = {
        {"2001:0db8:0000:0000:0000:0000:0000:0001", db8One},  // full
        {"2001:db8::1", db8One},                              // compressed
        {"2001:DB8::1", db8One},
        {"[2001:db8::1]", db8One},
        {"::", zeros + "0.0.0.0.ip6.arpa"},
        {"::1", "1." + zeros + "0.0.0.ip6.arpa"},
        {"::ffff:10.1.2.3", "3.0.2.0.1.0.a.0.f.f.f.f." + zeros.substr(0, 40) + "ip6.arpa"},
        {"fe80::1%lo", linkLocal},  // the zone index dropped
        {"[fe80::1%lo]", linkLocal},
    };
    for (const auto& [query, name] : cases) {
        EXPECT_EQ(QueryName(query), name) << query;
        EQueryError error = EQueryError::None;
        const std::vector<std::uint8_t> message = Build({query, 12, false, false, 0}, &error);
        EXPECT_EQ(error, EQueryError::None) << query;
        // The 32 nibbles are labels of two bytes each, 64 in all; "ip6" takes 4, "arpa" 5 and the
        // closing zero 1, which makes the 10.
        EXPECT_EQ(message.size(), 12u + 64 + 10 + 4) << query;  // 32 nibbles, ip6.arpa
    }
}

// A query written as an IPv6 address that is none is no name either: refused, nothing built.
// One colon alone makes no address of a name.
TEST(QueryName, MalformedIPv6AddressesAreRefused) {
    for (std::string_view query :
         {"2001:db8::1::2", "2001:db8:::1", "1:2:3:4:5:6:7:8:9", "12345::1", "gggg::1",
          "[2001:db8::1", "2001:db8::1]", "[::1]:53", "::ffff:10.1.2", "fe80::1%nosuch0", "::x",
          "[host.example]"}) {
        // QueryName itself reports no error: it returns the text unchanged, and the refusal comes
        // from the name check inside BuildQuery.
        EXPECT_EQ(QueryName(query), query);
        EQueryError error = EQueryError::None;
        EXPECT_TRUE(Build({query, 12, false, false, 0}, &error).empty()) << query;
        EXPECT_EQ(error, EQueryError::NoIPv6Address) << query;
    }
    EXPECT_EQ(QueryErrorText(EQueryError::NoIPv6Address),
              "The query cannot be sent: it is written as an IPv6 address but is none");
    // With a single colon these stay below the two that LooksLikeIPv6 asks for, and they pass as
    // ordinary labels, the lone ":" being a label of one byte.
    for (std::string_view name : {"host.example:53", "10.1.2.3:53", ":"}) {
        EXPECT_EQ(QueryName(name), name);
        EXPECT_EQ(CheckQueryName(name), EQueryError::None) << name;
    }
}

}  // namespace

// A reply is the query's only with the query's question: its name in any case of letters, its
// type and class; with no question only when it tells an error.
TEST(DnsQueryTest, ReplyMustCarryTheQuestionOfTheQuery) {
    std::uint8_t query[kMaxQueryLength];
    EQueryError error = EQueryError::None;
    // Built without the TCP prefix, because CarriesQuestion expects the header at offset 0 of both
    // messages. The message has 30 bytes: header 0 to 11, name 12 to 25, type 26 and 27, class 28
    // and 29.
    const std::size_t length = BuildQuery({"Host.Example", 1, false, true, 0x1234}, query, error);
    ASSERT_GT(length, 0u);
    const std::vector<std::uint8_t> asked(query, query + length);
    // Makes a reply out of the query by setting the top bit of byte 2, the response flag, and then
    // applies the case's own change. Each call works on a fresh copy, so the cases do not affect
    // each other.
    auto reply = [&](auto change) {
        std::vector<std::uint8_t> bytes = asked;
        bytes[2] |= 0x80;
        change(bytes);
        return bytes;
    };
    struct SCase {
        const char* name;
        std::vector<std::uint8_t> reply;
        bool carries;
    };
    // Offset 13 is the "H" of the first label, 14 the "o" after it, and 18 the first letter of the
    // second label. Counted from the end, 3 is the low byte of the type and 1 the low byte of the
    // class.
    const SCase cases[] = {
        {"the same question", reply([](auto&) {}), true},
        {"other letter case", reply([](auto& b) {
             b[13] = 'h';
             b[18] = 'E';
         }),
         true},
        {"answer records after it", reply([](auto& b) { b.insert(b.end(), 16, 0); }), true},
        {"another name", reply([](auto& b) { b[14] = 'x'; }), false},
        {"another type", reply([](auto& b) { b[b.size() - 3] = 28; }), false},
        {"another class", reply([](auto& b) { b[b.size() - 1] = 3; }), false},
        {"cut in the question", reply([](auto& b) { b.resize(b.size() - 1); }), false},
        {"no question, no error", reply([](auto& b) {
             // Only the header is left, and byte 5, the low half of the question count, must drop
             // to 0 as well; otherwise the reply would be refused as cut short, not for its
             // missing question.
             b.resize(12);
             b[5] = 0;
         }),
         false},
        {"no question, an error", reply([](auto& b) {
             b.resize(12);
             b[5] = 0;
             // Sets the low four bits of byte 3, the RCODE, to 1. This is the sole difference from
             // the case before and turns the answer from false to true.
             b[3] |= 1;
         }),
         true},
        {"shorter than a header", reply([](auto& b) { b.resize(5); }), true},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CarriesQuestion(asked, c.reply), c.carries) << c.name;
    }
}
