/*
 * Checks CDNSReader against small messages laid out by hand, mostly through DecodeName. Base
 * supplies a 12-byte header, the test appends names or broken bytes from offset 12, and Decode
 * runs a new reader over them and returns the outcome, the name, the new position and the fault
 * together. The last test uses the reader directly, to show that a fault persists across calls.
 */
#include "dns/dns_reader.h"

#include <gtest/gtest.h>

#include "dns/dns_test_message.h"

namespace {

struct CDecoded {
    bool ok;
    std::string name;
    std::size_t position;
    EDecodeError error;
};

// Without a limit the reader is bounded by the message and an overrun is FieldPastMessage; with
// one it is FieldPastRecord. SIZE_MAX stands for no limit.
CDecoded Decode(const std::vector<std::uint8_t>& message, std::size_t position,
                std::size_t limit = SIZE_MAX) {
    CDNSReader reader(message);
    if (limit != SIZE_MAX) reader.SetRecordLimit(limit);
    std::string name;
    bool ok = reader.DecodeName(position, name);
    return {ok, name, position, reader.Error()};
}

// Twelve bytes of header, then names from offset 12.
CTestMessage Base() {
    CTestMessage m;
    m.Reply(1);
    return m;
}

TEST(DecodeName, PlainPointersAndRoot) {
    CTestMessage m = Base();
    // The name takes 5 + 8 + 5 + 1 = 19 bytes. Offset 17 is therefore the length byte of
    // "example", where a pointer picks up the rest of the name.
    m.Name("host.example.test");                 // 12..30
    m.Pointer(12);                               // 31: the whole name again
    m.Raw({4, 'm', 'a', 'i', 'l'}).Pointer(17);  // 33: mail + example.test
    m.Name("");                                  // 40: the root
    struct Case {
        std::size_t at;
        std::string name;
        std::size_t after;
    } cases[] = {
        {12, "host.example.test", 31},
        {31, "host.example.test", 33},  // the position ends after the pointer
        {33, "mail.example.test", 40},
        {40, "", 41},
        {17, "example.test", 31},
    };
    for (const Case& c : cases) {
        CDecoded d = Decode(m.bytes, c.at);
        EXPECT_TRUE(d.ok) << c.at;
        EXPECT_EQ(d.name, c.name) << c.at;
        EXPECT_EQ(d.position, c.after) << c.at;
    }
}

TEST(DecodeName, LabelLengthsFrom64To191AreLabels) {
    CTestMessage m = Base();
    // 100 is 0x64, whose top two bits are 01; only lengths from 192 up, with both bits set, are
    // taken as pointers.
    m.U8(100).Raw(std::vector<std::uint8_t>(100, 'x')).U8(0);
    CDecoded d = Decode(m.bytes, 12);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.name, std::string(100, 'x'));
    EXPECT_EQ(d.position, 12u + 1 + 100 + 1);
}

TEST(DecodeName, MalformedNamesStopWithTheirFault) {
    // C0 FF points to 255 in a message of 14 bytes. In the loop of two, the jumps go to 14, to 12
    // and to 14 again, where the repeat is noticed. The label before a pointer back is read twice
    // before the second jump to 12 fails.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> tail;  // bytes from offset 12
        EDecodeError error;
    } cases[] = {
        {"pointer outside", {0xC0, 0xFF}, EDecodeError::PointerOutside},
        {"pointer to itself", {0xC0, 12}, EDecodeError::PointerLoop},
        {"two pointers in a loop", {0xC0, 14, 0xC0, 12}, EDecodeError::PointerLoop},
        {"label and pointer back", {1, 'a', 0xC0, 12}, EDecodeError::PointerLoop},
        {"label past the end", {5, 'a', 'b'}, EDecodeError::FieldPastMessage},
        {"no terminating zero", {1, 'a'}, EDecodeError::FieldPastMessage},
        {"half a pointer", {1, 'a', 0xC0}, EDecodeError::FieldPastMessage},
        {"nothing at all", {}, EDecodeError::FieldPastMessage},
    };
    for (const Case& c : cases) {
        CTestMessage m = Base();
        m.Raw(c.tail);
        CDecoded d = Decode(m.bytes, 12);
        EXPECT_FALSE(d.ok) << c.what;
        EXPECT_EQ(d.error, c.error) << c.what;
    }
}

TEST(DecodeName, NameOfMoreThan255BytesIsRefused) {
    // Four labels of 63 bytes take 4 * 64 + 1 = 257 bytes; 61 in the last take 255.
    for (auto [last, ok] : {std::pair{61, true}, std::pair{62, false}}) {
        CTestMessage m = Base();
        for (int i = 0; i < 3; ++i) m.U8(63).Raw(std::vector<std::uint8_t>(63, 'a'));
        // With 62 in the last label the name takes 3 * 64 + 63 + 1 = 256 bytes, one too many.
        m.U8(static_cast<std::uint8_t>(last)).Raw(std::vector<std::uint8_t>(last, 'b')).U8(0);
        CDecoded d = Decode(m.bytes, 12);
        EXPECT_EQ(d.ok, ok) << last;
        if (!ok) {
            EXPECT_EQ(d.error, EDecodeError::NameTooLong);
        }
    }
}

TEST(DecodeName, InlineLabelsKeepToTheRecordButPointersMayLeaveIt) {
    CTestMessage m = Base();
    m.Name("example.test");                      // 12..25
    m.Raw({4, 'h', 'o', 's', 't'}).Pointer(12);  // 26..32
    // The limit 33 lies just behind the pointer at 31 and 32, and the pointer's target at 12 lies
    // outside the record.
    CDecoded inside = Decode(m.bytes, 26, 33);
    EXPECT_TRUE(inside.ok);
    EXPECT_EQ(inside.name, "host.example.test");
    // Here the limit leaves only offsets 27 and 28 for a label of 4 letters, so it fails before
    // any pointer is reached.
    CDecoded cut = Decode(m.bytes, 26, 29);
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.error, EDecodeError::FieldPastRecord);
}

TEST(CDNSReader, FieldsStopAtTheLimitAndTheFirstFaultStays) {
    const std::vector<std::uint8_t> bytes = {0x12, 0x34, 0x56, 0x78, 0x9A};
    CDNSReader reader(bytes);
    std::size_t at = 0;
    std::uint32_t value = 0;
    EXPECT_TRUE(reader.U32(at, value));
    EXPECT_EQ(value, 0x12345678u);
    std::uint16_t half = 0;
    // One byte is left at offset 4 and two are needed; the position does not move. The single byte
    // would satisfy the U8 below, which fails only because of the kept fault.
    EXPECT_FALSE(reader.U16(at, half));
    EXPECT_EQ(reader.Error(), EDecodeError::FieldPastMessage);
    std::uint8_t byte = 0;
    EXPECT_FALSE(reader.U8(at, byte));  // a failed reader reads nothing more
    EXPECT_EQ(at, 4u);

    CDNSReader strings(bytes);
    // After the length byte 0x12, or 18, only two bytes remain before the limit.
    strings.SetRecordLimit(3);
    at = 0;
    std::string text;
    EXPECT_FALSE(strings.CharacterString(at, text));  // 0x12 bytes do not fit
    EXPECT_EQ(strings.Error(), EDecodeError::FieldPastRecord);
}

}  // namespace
