/*
 * Checks the ICMP message helpers and the echo statistics against bytes and figures worked out by
 * hand. Two sample datagrams, an echo reply of 36 bytes and a time exceeded of 64, are the base:
 * With changes one byte of a copy and Cut shortens one, so a case shows which byte or length
 * decides the result. The table tests print the case's name or values when it fails. Identifier,
 * sequence and send stamp lie low byte first, in requests, replies and quoted requests alike.
 */
#include "icmp/icmp_message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "icmp/echo_statistics.h"
#include "platform/icmp_transport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kId = 0x1234;  // stored 34 12
constexpr std::uint16_t kSeq = 7;      // stored 07 00

// An echo reply as a raw socket gives it: send stamp 1000 (E8 03 00 00).
Bytes EchoReply() {
    // The IPv4 header fills bytes 0 to 19, so the ICMP header starts at 20 and the stamp at 28. A
    // reply therefore needs 28 bytes to be matched and 32 to be timed by its stamp.
    return {
        0x45, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00, 0x00,  //  0 IPv4, 36 bytes
        0x3D, 0x01, 0x00, 0x00,                          //  8 TTL 61, ICMP
        10,   61,   4,    2,                             // 12 source
        10,   61,   1,    1,                             // 16 destination
        0x00, 0x00, 0x00, 0x00,                          // 20 echo reply, checksum
        0x34, 0x12, 0x07, 0x00,                          // 24 identifier, sequence
        0xE8, 0x03, 0x00, 0x00,                          // 28 send stamp
        0xAA, 0xAA, 0xAA, 0xAA,                          // 32 fill
    };
}

// A router's time exceeded, quoting the request (send stamp 2000: D0 07 00 00).
Bytes TimeExceeded() {
    // After 20 bytes of outer header and 8 of ICMP header the quoted IPv4 header starts at 28. It
    // has no options, which puts the quoted request at 48, its identifier at 52 and its stamp at
    // 56. The outer TTL (64) differs from the quoted one (1), so a test can tell which of them was
    // read.
    return {
        0x45, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00,  //  0 IPv4, 64 bytes
        0x40, 0x01, 0x00, 0x00,                          //  8 TTL 64, ICMP
        10,   61,   1,    2,                             // 12 the router
        10,   61,   1,    1,                             // 16
        0x0B, 0x00, 0x00, 0x00,                          // 20 TTL exceeded
        0x00, 0x00, 0x00, 0x00,                          // 24 unused
        0x45, 0x00, 0x00, 0x5C, 0x00, 0x00, 0x00, 0x00,  // 28 quoted IPv4 header
        0x01, 0x01, 0x00, 0x00,                          // 36
        10,   61,   1,    1,                             // 40
        10,   61,   4,    2,                             // 44
        0x08, 0x00, 0x00, 0x00,                          // 48 the quoted request
        0x34, 0x12, 0x07, 0x00,                          // 52 identifier, sequence
        0xD0, 0x07, 0x00, 0x00,                          // 56 send stamp
        0xAA, 0xAA, 0xAA, 0xAA,                          // 60
    };
}

// Works on its own copy, so the sample stays whole for the other cases; at() throws on an offset
// past the end instead of writing there.
Bytes With(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// The length must not be above the datagram's own: resize would then append zero bytes and the
// case would be no cut.
Bytes Cut(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// The checksum is the complement of the one's complement sum of the 16-bit words, taken low byte
// first. For an empty payload 0x0008 + 0x1234 + 0x0007 = 0x1243, whose complement 0xEDBC is stored
// as BC ED. With 6 payload bytes the words 0x5678, 0x1234 and 0xAAAA bring the sum to 0x12599; the
// carry is added back, 0x259A, and its complement 0xDA65 is stored as 65 DA.
TEST(EchoRequest, LayoutChecksumAndShortStamps) {
    struct Case {
        int packetSize;
        Bytes expected;  // the whole message; its checksums worked out by hand
    };
    // The payload starts with the stamp 0x12345678, low byte first. A payload of 2 bytes holds
    // just 78 56, one of 6 holds the stamp and two bytes of fill, and a negative size gives the
    // same message as size 0.
    const Case cases[] = {
        {0, {8, 0, 0xBC, 0xED, 0x34, 0x12, 0x07, 0x00}},
        {2, {8, 0, 0x44, 0x97, 0x34, 0x12, 0x07, 0x00, 0x78, 0x56}},
        {4, {8, 0, 0x10, 0x85, 0x34, 0x12, 0x07, 0x00, 0x78, 0x56, 0x34, 0x12}},
        {6, {8, 0, 0x65, 0xDA, 0x34, 0x12, 0x07, 0x00, 0x78, 0x56, 0x34, 0x12, 0xAA, 0xAA}},
        {-5, {8, 0, 0xBC, 0xED, 0x34, 0x12, 0x07, 0x00}},
    };
    for (const Case& c : cases) {
        // Filled with 0xEE, a value that the expected messages do not contain, so a byte that
        // BuildEchoRequest leaves unwritten shows up in the comparison.
        Bytes message(kIcmpBufferSize, 0xEE);
        const std::size_t length = BuildEchoRequest(message, kId, kSeq, 0x12345678, c.packetSize);
        ASSERT_EQ(length, c.expected.size()) << c.packetSize;
        message.resize(length);
        EXPECT_EQ(message, c.expected) << c.packetSize;
    }
}

// A payload of 8192 gives 8 + 8192 = 8200 bytes; a larger wish is cut to fill the buffer exactly.
// A buffer too small for the asked payload gives 0, not a shorter request: 71 bytes cannot take 8
// + 64 = 72.
TEST(EchoRequest, LargestAndTooSmallBuffers) {
    Bytes message(kIcmpBufferSize);
    EXPECT_EQ(BuildEchoRequest(message, kId, kSeq, 1, 8192), 8200u);
    EXPECT_EQ(BuildEchoRequest(message, kId, kSeq, 1, 100000), kIcmpBufferSize);
    // type 8, stamp 1 and 8208 bytes of fill
    EXPECT_EQ(message[2], 0xBB);
    // The fill is 4104 words of 0xAAAA. Three of them add up to twice 0xFFFF, which counts as zero
    // in this sum, and 4104 is divisible by 3. What is left is 0x1243 + 1 = 0x1244, with the
    // complement 0xEDBB.
    EXPECT_EQ(message[3], 0xED);
    EXPECT_EQ(message.back(), 0xAA);
    Bytes small(71);
    EXPECT_EQ(BuildEchoRequest(small, kId, kSeq, 1, 64), 0u);
}

// An echo reply is matched on its own identifier and sequence, an error message on those of the
// request it quotes. Both need the full 8-byte ICMP header of the request or reply: 20 + 8 = 28
// bytes for a reply, 28 + 20 + 8 = 56 for a quote.
TEST(MatchReply, Table) {
    struct Case {
        const char* what;
        Bytes datagram;
        bool matches;
    };
    // A quoted header marked 0x46 claims 24 bytes, so the request is looked for at 52 instead of
    // 48, and the stamp bytes D0 07 stand where its identifier should be. The outer header gets no
    // such allowance: with a first byte other than 0x45 the datagram is refused.
    const Case cases[] = {
        {"echo reply", EchoReply(), true},
        {"echo reply cut to 28 bytes", Cut(EchoReply(), 28), true},
        {"27 bytes", Cut(EchoReply(), 27), false},
        {"nothing", {}, false},
        {"IPv4 header with options", With(EchoReply(), 0, 0x46), false},
        {"another process", With(EchoReply(), 24, 0x35), false},
        {"another sequence", With(EchoReply(), 26, 0x08), false},
        {"sequence in the high byte", With(EchoReply(), 27, 0x01), false},
        {"any type with our header", With(EchoReply(), 20, 13), true},
        {"time exceeded quoting the request", TimeExceeded(), true},
        {"quote cut to 56 bytes", Cut(TimeExceeded(), 56), true},
        {"quote cut to 55 bytes", Cut(TimeExceeded(), 55), false},
        {"quoted header not 0x45", With(TimeExceeded(), 28, 0x46), false},
        {"quoted request of another process", With(TimeExceeded(), 53, 0x13), false},
        {"quoted request of another sequence", With(TimeExceeded(), 54, 0x06), false},
        {"outer header not 0x45", With(TimeExceeded(), 0, 0x4F), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchReply(c.datagram, kId, kSeq), c.matches) << c.what;
    }
}

// The quoted request lies after the quoted header's options, if it has any: a router quotes the
// header as the request carried it.
TEST(MatchReply, QuotedHeaderWithOptions) {
    // Raises the quoted header's length field and puts the option bytes in at 48, right behind its
    // fixed 20 bytes. The two arguments must agree, ihl being 5 plus a quarter of optionBytes: 6
    // goes with 4, 15 with 40.
    auto withOptions = [](std::uint8_t ihl, std::size_t optionBytes) {
        Bytes datagram = TimeExceeded();
        datagram[28] = static_cast<std::uint8_t>(0x40 | ihl);
        datagram.insert(datagram.begin() + 48, optionBytes, 0x01);  // NOP options
        return datagram;
    };
    struct Case {
        const char* what;
        Bytes datagram;
        std::optional<std::size_t> requestAt;
    };
    // The request starts at 28 plus four times the header length: 28 + 24 = 52 for length 6 and 28
    // + 60 = 88 for length 15. Its first 8 bytes must be there, so the cuts to 90 (below 96) and
    // to 59 (below 60) give nothing. A later fragment (offset not 0, byte 35) holds no ICMP
    // header, and byte 37 is the quoted protocol.
    const Case cases[] = {
        {"no options", TimeExceeded(), 48},
        {"four bytes of options", withOptions(6, 4), 52},
        {"the longest header", withOptions(15, 40), 88},
        {"header length below 20", With(TimeExceeded(), 28, 0x44), std::nullopt},
        {"not IPv4", With(TimeExceeded(), 28, 0x65), std::nullopt},
        {"quoting a later fragment", With(TimeExceeded(), 35, 0x10), std::nullopt},
        {"quoting UDP", With(TimeExceeded(), 37, 17), std::nullopt},
        {"options past the end", Cut(withOptions(15, 40), 90), std::nullopt},
        {"request cut in its first 8 bytes", Cut(withOptions(6, 4), 59), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedRequestAt(c.datagram), c.requestAt) << c.what;
        // The quote is otherwise the one of our request, so a match must follow exactly when the
        // request is found.
        EXPECT_EQ(MatchReply(c.datagram, kId, kSeq), c.requestAt.has_value()) << c.what;
    }
}

// The time comes from the stamp inside the datagram, if it is there and believable, and else from
// the caller's send time. The send times differ from the stamps, so the expected value tells which
// one was used.
TEST(RoundTripTime, Table) {
    struct Case {
        const char* what;
        Bytes datagram;
        std::uint32_t now;
        std::uint32_t sendTime;
        std::uint32_t expected;
    };
    // With stamp 1000 and now 1600 the echoed time is 600. Against a send time of 1500 (100 ms) it
    // is 500 above and still taken; against 1501 (99 ms) it is 501 above and dropped. The stamp
    // needs bytes 28 to 31 in a reply and 56 to 59 in a quote, hence the cuts to 31 and 59. Type
    // 14 has no stamp of ours at that place, so the send time counts.
    const Case cases[] = {
        {"echoed stamp", EchoReply(), 1010, 1005, 10},
        {"echoed stamp 500 ms above the send time's", EchoReply(), 1600, 1500, 600},
        {"echoed stamp more than 500 ms above: send time", EchoReply(), 1600, 1501, 99},
        {"stamp from the future: send time", EchoReply(), 900, 890, 10},
        {"reply cut before its stamp: send time", Cut(EchoReply(), 31), 1010, 1008, 2},
        {"echo request type", With(EchoReply(), 20, 8), 1010, 1008, 10},
        {"quoted stamp", TimeExceeded(), 2003, 2001, 3},
        {"quote cut before its stamp", Cut(TimeExceeded(), 59), 2003, 2001, 2},
        {"unreachable", With(TimeExceeded(), 20, 3), 2003, 2001, 3},
        {"source quench", With(TimeExceeded(), 20, 4), 2003, 2001, 3},
        {"redirect", With(TimeExceeded(), 20, 5), 2003, 2001, 3},
        {"parameter error", With(TimeExceeded(), 20, 12), 2003, 2001, 3},
        {"timestamp reply: send time", With(EchoReply(), 20, 14), 1010, 1008, 2},
        {"too short for a type", Cut(EchoReply(), 20), 1010, 1008, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundTripTime(c.datagram, c.now, c.sendTime), c.expected) << c.what;
    }
}

// Stamps are in nanoseconds, the result in milliseconds. The finer value is used while it stays
// near the whole milliseconds of the tick clock; otherwise the whole value is returned, because
// the wall clock can be set during a wait. So 21.9 against 20 is kept, while 500 against 20 gives
// 20.
TEST(PreciseRoundTripMs, Table) {
    struct Case {
        std::int64_t sent, arrived;
        std::uint32_t whole;
        double expected;
        const char* what;
    } cases[] = {
        {1'000'000'000, 1'000'043'210, 0, 0.043, "microseconds of a loopback answer"},
        {1'000'000'000, 1'012'345'999, 12, 12.345, "cut, not rounded, to the microsecond"},
        {1'000'000'000, 0, 7, 7.0, "no stamp"},
        {1'000'000'000, 999'000'000, 3, 3.0, "a stamp before the send"},
        {1'000'000'000, 1'500'000'000, 20, 20.0, "the wall clock set forward"},
        {1'000'000'000, 1'021'900'000, 20, 21.9, "a late read: the tick within 2 ms"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PreciseRoundTripMs(c.sent, c.arrived, c.whole), c.expected) << c.what;
    }
}

// Unsigned subtraction carries the time across the wrap of the 32-bit tick: 5 - (2^32 - 10) is 15
// modulo 2^32. Stamp and send time are the same here, so both ways to the time must give 15.
TEST(RoundTripTime, AcrossTheTickWrap) {
    Bytes reply = EchoReply();
    reply[28] = 0xF6, reply[29] = reply[30] = reply[31] = 0xFF;  // 2^32 - 10
    EXPECT_EQ(RoundTripTime(reply, 5, 0xFFFFFFF6u), 15u);
}

// Unknown codes of type 3 fall back to a general text, while unknown codes of the other types
// listed here give the undefined text with both numbers.
TEST(MessageTypeText, Table) {
    struct Case {
        int type;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "Echo Reply"},
        {3, 0, "Net Unreachable"},
        {3, 1, "Host Unreachable"},
        {3, 2, "Protocol Unreachable"},
        {3, 3, "Port Unreachable"},
        {3, 4, "Fragmentation needed and DF set"},
        {3, 5, "Source Route Failed"},
        {3, 6, "Destination Unreachable"},
        {3, 13, "Destination Unreachable"},
        {4, 0, "Source Quench"},
        {5, 0, "Redirect datagrams for the Network"},
        {5, 1, "Redirect datagrams for the Host"},
        {5, 2, "Redirect datagrams for the TOS and Network"},
        {5, 3, "Redirect datagrams for the TOS and Host"},
        {8, 0, "Echo Request"},
        {11, 0, "TTL Exceeded"},
        {11, 1, "Fragment reassembly time exceeded"},
        {12, 0, "Parameter Error"},
        {13, 0, "Timestamp Request"},
        {14, 0, "Timestamp Reply"},
        {15, 0, "Information Request"},
        {16, 0, "Information Reply"},
        {0, 1, "Undefined Message (Type=0, Code=1)"},
        {4, 1, "Undefined Message (Type=4, Code=1)"},
        {5, 4, "Undefined Message (Type=5, Code=4)"},
        {8, 3, "Undefined Message (Type=8, Code=3)"},
        {11, 2, "Undefined Message (Type=11, Code=2)"},
        {12, 1, "Undefined Message (Type=12, Code=1)"},
        {1, 0, "Undefined Message (Type=1, Code=0)"},
        {17, 0, "Undefined Message (Type=17, Code=0)"},
        {255, 255, "Undefined Message (Type=255, Code=255)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageTypeText(c.type, c.code), c.text) << c.type << "/" << c.code;
    }
}

// The fields come from the outer IPv4 header and the outer ICMP header: TTL 64 and the router's
// address, not the quoted TTL 1.
TEST(ReadReplyFields, RowCellsOfADatagram) {
    const auto fields = ReadReplyFields(TimeExceeded());
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->ttl, 64);
    const std::uint8_t source[4] = {10, 61, 1, 2};
    // Compared as memory because the source is held in network byte order; compared as a number it
    // would depend on the host's byte order.
    EXPECT_EQ(std::memcmp(&fields->source, source, 4), 0);
    EXPECT_EQ(fields->type, 11);
    EXPECT_EQ(fields->code, 0);
    EXPECT_FALSE(ReadReplyFields(Cut(EchoReply(), 27)));
}

// Text takes the number of requests sent, while Add has counted the answers. Nothing sent must not
// divide by zero and shows loss 0%. Average and loss are cut to whole numbers: 10 / 3 gives 3, 40
// / 3 gives 13, and 4 of 7 lost gives 57%.
TEST(EchoStatistics, Lines) {
    CEchoStatistics figures;
    EXPECT_EQ(figures.Text(0), "Out 0, in 0, loss 0%, times (min/avg/max) 0/0/0");
    EXPECT_EQ(figures.Text(1), "Out 1, in 0, loss 100%, times (min/avg/max) 0/0/0");
    for (int time : {0, 0, 10}) figures.Add(time);
    EXPECT_EQ(figures.Text(3), "Out 3, in 3, loss 0%, times (min/avg/max) 0/3/10");
    EXPECT_EQ(figures.Text(4), "Out 4, in 3, loss 25%, times (min/avg/max) 0/3/10");
    // Starts with its largest time and has no zero among them, so a minimum left at its starting 0
    // would show.
    CEchoStatistics later;
    for (int time : {20, 10, 10}) later.Add(time);
    EXPECT_EQ(later.Text(7), "Out 7, in 3, loss 57%, times (min/avg/max) 10/13/20");
}

}  // namespace
