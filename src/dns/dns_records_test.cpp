/*
 * Checks ReadReplyData against messages that CTestMessage builds byte by byte. One test reads a
 * full reply with records in all three sections, one cuts a reply at each possible length, and one
 * uses a type and a class that have no name.
 */
#include "dns/dns_records.h"

#include <gtest/gtest.h>

#include "dns/dns_test_message.h"

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint8_t> bytes) {
    return bytes;
}

TEST(ReplyData, EachSectionsRecordsWithTheirFields) {
    CTestMessage m;
    // Reply writes ID 0x1280 and flags 0x85 0x80, which is where the ID and the three true flags
    // expected below come from. Its counts, 2, 1 and 1, must match the four records that follow,
    // as they decide which section a record lands in.
    m.Reply(2, 1, 1).Question("formats.test", 15);
    m.Record("formats.test", 15, 3600, [] {
        CTestMessage rdata;
        rdata.U16(10).Name("mail.formats.test");
        return rdata.bytes;
    }());
    // Two character strings, each behind its length byte, which must come back as two list items
    // and not as one text.
    m.Record("formats.test", 16, 60, Bytes({3, 'o', 'n', 'e', 3, 't', 'w', 'o'}));
    m.Record("formats.test", 6, 3600, [] {
        CTestMessage rdata;
        rdata.Name("ns1.formats.test").Name("hostmaster.formats.test");
        rdata.U32(1).U32(3600).U32(900).U32(604800).U32(0);
        return rdata.bytes;
    }());
    m.Record("ns1.formats.test", 28, 5,
             Bytes({0xfd, 0, 0, 0x77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    const CDNSReplyData reply = ReadReplyData(m.bytes);
    EXPECT_EQ(reply.id, 0x1280);
    EXPECT_TRUE(reply.authoritative);
    EXPECT_TRUE(reply.recursionDesired);
    EXPECT_TRUE(reply.recursionAvailable);
    EXPECT_EQ(reply.fault, "");
    ASSERT_EQ(reply.question.size(), 1u);
    EXPECT_EQ(reply.question[0].type, "MX");
    ASSERT_EQ(reply.answer.size(), 2u);
    const CDNSRecord& mx = reply.answer[0];
    EXPECT_EQ(mx.klass, "IN");
    EXPECT_EQ(mx.ttl, 3600u);
    EXPECT_EQ(mx.data, "10 mail.formats.test");
    ASSERT_EQ(mx.fields.size(), 2u);
    EXPECT_EQ(mx.fields[0].name, "preference");
    EXPECT_EQ(std::get<std::uint32_t>(mx.fields[0].value), 10u);
    EXPECT_EQ(std::get<std::string>(mx.fields[1].value), "mail.formats.test");
    EXPECT_EQ(std::get<std::vector<std::string>>(reply.answer[1].fields[0].value),
              (std::vector<std::string>{"one", "two"}));
    ASSERT_EQ(reply.authority.size(), 1u);
    const CDNSRecord& soa = reply.authority[0];
    ASSERT_EQ(soa.fields.size(), 7u);
    EXPECT_EQ(soa.fields[6].name, "minimum");
    EXPECT_EQ(soa.data, "ns1.formats.test hostmaster.formats.test 1 3600 900 604800 0");
    ASSERT_EQ(reply.additional.size(), 1u);
    EXPECT_EQ(reply.additional[0].data, "fd00:77::1");
}

// Cut anywhere, a reply gives the records before the cut and names the fault.
TEST(ReplyData, EveryTruncatedPrefixNamesItsFault) {
    CTestMessage m;
    m.Reply(1).Question("a.test", 1).Record("a.test", 1, 60, Bytes({10, 0, 0, 1}));
    // The uncut message has to give its record first; otherwise the empty answers in the loop
    // would prove nothing about the cuts.
    ASSERT_EQ(ReadReplyData(m.bytes).answer.size(), 1u);
    for (std::size_t size = 0; size < m.bytes.size(); ++size) {
        const CDNSReplyData reply =
            ReadReplyData(std::span<const std::uint8_t>(m.bytes.data(), size));
        EXPECT_NE(reply.fault, "") << size;
        // The only record is the last thing in the message, so each cut leaves it incomplete, even
        // one that removes just the last address byte, and an incomplete record is not listed.
        EXPECT_TRUE(reply.answer.empty()) << size;
    }
}

TEST(ReplyData, UnknownTypesAndClassesByNumber) {
    CTestMessage m;
    // No question and one answer: type 65, class 7, TTL 1 and two RDATA bytes. The second flags
    // byte, 0x03, gives rcode 3. The RDATA is skipped undecoded, so fields and data stay empty
    // without a fault.
    m.Header(7, 0x80, 0x03, 0, 1, 0, 0).Name("x.test").U16(65).U16(7).U32(1).U16(2).Raw({1, 2});
    const CDNSReplyData reply = ReadReplyData(m.bytes);
    EXPECT_EQ(reply.rcode, 3);
    ASSERT_EQ(reply.answer.size(), 1u);
    EXPECT_EQ(reply.answer[0].type, "TYPE65");
    EXPECT_EQ(reply.answer[0].klass, "CLASS7");
    EXPECT_TRUE(reply.answer[0].fields.empty());
    EXPECT_EQ(reply.answer[0].data, "");
}

}  // namespace
