// The ICMPv6 half of icmp_message.h: the echo request and what is read of a
// datagram in the layout of the ICMPv6 socket (platform/icmp6_transport.h).
#include <gtest/gtest.h>

#include <vector>

#include "icmp/icmp_message.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The two bytes differ, so code that stored or read them in the wrong order would fail the tests.
constexpr std::uint16_t kId = 0x1234;  // stored 34 12
constexpr std::uint16_t kSeq = 7;      // stored 07 00

// The made-up IPv6 header: hop limit, source fd00:4::2 (the last byte given).
Bytes Ip6Header(std::uint8_t hopLimit, std::uint8_t sourceLast, std::uint16_t payload) {
    // The payload length goes in high byte first, as in a real IPv6 header: 16 becomes 00 10. The
    // next header, 58 for ICMPv6, lands at offset 6 and the hop limit at 7; the source follows at
    // 8 to 23.
    Bytes header = {0x60,
                    0,
                    0,
                    0,
                    static_cast<std::uint8_t>(payload >> 8),
                    static_cast<std::uint8_t>(payload),
                    58,
                    hopLimit};
    Bytes source = {0xFD, 0x00, 0x00, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, sourceLast};
    header.insert(header.end(), source.begin(), source.end());
    header.resize(40, 0);  // destination ::
    return header;
}

// An echo reply: send stamp 1000 (E8 03 00 00), 4 fill bytes.
Bytes EchoReply() {
    // The whole reply is 40 + 16 = 56 bytes: type at 40, identifier at 44, sequence at 46, stamp
    // at 48 to 51. The tables below patch and cut at these offsets.
    Bytes datagram = Ip6Header(61, 2, 16);
    // The checksum 12 34 is made up. The cases expect a match all the same, so a row can change
    // other bytes without recomputing it.
    const Bytes icmp = {129,  0,    0x12, 0x34, 0x34, 0x12, 0x07, 0x00,
                        0xE8, 0x03, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0xAA};
    datagram.insert(datagram.end(), icmp.begin(), icmp.end());
    return datagram;
}

// An error of the type, quoting the request (send stamp 2000: D0 07 00 00); a
// router's packet too big carries the MTU 1400 (00 00 05 78).
Bytes Error(std::uint8_t type, std::uint8_t code = 0) {
    // Payload 64 is the error's 8 bytes, the quoted header's 40 and the request's 16, which makes
    // 104 bytes in all. The quoted header starts at 48, the request at 88 and its stamp at 96.
    Bytes datagram = Ip6Header(64, 1, 64);
    // The MTU word is filled in whatever the type, which lets a later test show that errors other
    // than type 2 report none.
    const Bytes icmp = {type, code, 0, 0, 0, 0, 0x05, 0x78};
    datagram.insert(datagram.end(), icmp.begin(), icmp.end());
    const Bytes quoted = Ip6Header(1, 9, 16);
    datagram.insert(datagram.end(), quoted.begin(), quoted.end());
    const Bytes request = {128,  0,    0,    0,    0x34, 0x12, 0x07, 0x00,
                           0xD0, 0x07, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0xAA};
    datagram.insert(datagram.end(), request.begin(), request.end());
    return datagram;
}

// Works on its own copy, so one built datagram can serve many rows. at() throws on an offset past
// the end, so a mistyped offset fails the test instead of writing outside the bytes.
Bytes With(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// The length must not exceed the current size: resize would then append zeros instead of cutting.
Bytes Cut(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

TEST(Echo6Request, TypeCheckSumAndFields) {
    std::uint8_t out[64];
    // Eight header bytes and 6 data bytes make 14. The data opens with the stamp, 1000 = 0x3E8
    // stored low byte first, and the other two bytes are AA fill. The checksum stays 0 because the
    // kernel fills it in on an ICMPv6 raw socket.
    ASSERT_EQ(BuildEcho6Request(out, kId, kSeq, 1000, 6), 14u);
    const Bytes expected = {128,  0,    0,    0,    0x34, 0x12, 0x07,
                            0x00, 0xE8, 0x03, 0x00, 0x00, 0xAA, 0xAA};
    EXPECT_EQ(Bytes(out, out + 14), expected);
    // With no data there is no room for a stamp, and the request is the bare header.
    ASSERT_EQ(BuildEcho6Request(out, kId, kSeq, 1000, 0), 8u);
    EXPECT_EQ(out[0], 128);
    // The buffer is one byte short of the 14 needed; the builder must report 0, not a shortened
    // request.
    EXPECT_EQ(BuildEcho6Request({out, 13}, kId, kSeq, 1000, 6), 0u);  // too small
}

TEST(MatchReply6, Table) {
    struct Case {
        const char* what;
        Bytes datagram;
        bool matches;
    };
    // Rows change one field or length at a time. A quoted field sits 48 bytes after its outer
    // twin: version 0 and 48, next header 6 and 54, type 40 and 88, identifier 44 and 92, sequence
    // 46 and 94. The length limits are 40 + 8 = 48 for a reply and 88 + 8 = 96 for an error.
    const Case cases[] = {
        {"echo reply", EchoReply(), true},
        {"echo reply cut to 48 bytes", Cut(EchoReply(), 48), true},
        {"47 bytes", Cut(EchoReply(), 47), false},
        {"nothing", {}, false},
        {"an IPv4 datagram", With(EchoReply(), 0, 0x45), false},
        {"next header not ICMPv6", With(EchoReply(), 6, 17), false},
        {"another process", With(EchoReply(), 44, 0x35), false},
        {"another sequence", With(EchoReply(), 46, 0x08), false},
        {"sequence in the high byte", With(EchoReply(), 47, 0x01), false},
        {"an echo request with our header", With(EchoReply(), 40, 128), false},
        {"another informational type", With(EchoReply(), 40, 130), false},
        {"hop limit exceeded quoting the request", Error(3), true},
        {"unreachable", Error(1, 3), true},
        {"packet too big", Error(2), true},
        {"parameter problem", Error(4), true},
        {"redirect is no answer", Error(137), false},
        {"quote cut to 96 bytes", Cut(Error(3), 96), true},
        {"quote cut to 95 bytes", Cut(Error(3), 95), false},
        {"quoted header not IPv6", With(Error(3), 48, 0x45), false},
        {"quoted next header not ICMPv6", With(Error(3), 54, 17), false},
        {"quoted message not an echo request", With(Error(3), 88, 129), false},
        {"quoted request of another process", With(Error(3), 93, 0x13), false},
        {"quoted request of another sequence", With(Error(3), 94, 0x06), false},
        {"outer header not IPv6", With(Error(3), 0, 0x40), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchReply6(c.datagram, kId, kSeq), c.matches) << c.what;
    }
}

// An error quoting the request with extension headers between the quoted IPv6 header and the
// echo request: the first of them named by the quoted header, the bytes as given.
Bytes ErrorWithExtensions(std::uint8_t first, const Bytes& headers) {
    // Offset 54 is the quoted header's next-header byte, 48 + 6. Inserting at 88 pushes the
    // request back by the size of the extension headers, so 8 bytes move it to 96. The payload
    // lengths in both IPv6 headers stay as they were.
    Bytes datagram = With(Error(3), 54, first);
    datagram.insert(datagram.begin() + 88, headers.begin(), headers.end());
    return datagram;
}

// A request larger than the path leaves in fragments, and a router's error quotes the first:
// the request follows the Fragment header (and any other extension header before it).
TEST(MatchReply6, QuotedExtensionHeaders) {
    const Bytes firstFragment = {58, 0, 0x00, 0x01, 0, 0, 0, 42};  // offset 0, more follow
    // The upper 13 bits hold the offset: 0x0501 >> 3 = 160 units of eight bytes, so byte 1280 of
    // the original. Such a fragment carries data from the middle of the request and no echo header
    // to match.
    const Bytes laterFragment = {58, 0, 0x05, 0x01, 0, 0, 0, 42};  // offset 160
    const Bytes hopByHop = {44, 0, 1, 4, 0, 0, 0, 0};              // PadN, then the fragment
    // The length byte counts eight-byte units beyond the first: 1 means (1 + 1) * 8 = 16 bytes.
    // They are filled by next header, length, and a PadN option of 2 + 12 bytes.
    const Bytes destination16 = {58, 1, 1, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes routing = {58, 0, 0, 0, 0, 0, 0, 0};
    Bytes nine;  // nine hop-by-hop headers, each leading to the next
    for (int i = 0; i < 9; ++i) nine.insert(nine.end(), {0, 0, 1, 4, 0, 0, 0, 0});
    nine.insert(nine.end() - 8, firstFragment.begin(), firstFragment.end());
    Bytes hopThenFragment = hopByHop;
    hopThenFragment.insert(hopThenFragment.end(), firstFragment.begin(), firstFragment.end());
    struct Case {
        const char* what;
        Bytes datagram;
        std::optional<std::size_t> requestAt;
    };
    // The expected offset is 88 plus the extension bytes: 96 after 8, 104 after 16. The cut at 92
    // ends inside the fragment header at 88 to 95; the cut at 103 leaves the request at 96 one
    // byte short of its 8.
    const Case cases[] = {
        {"no extension header", Error(3), 88},
        {"the first fragment", ErrorWithExtensions(44, firstFragment), 96},
        {"hop-by-hop, then the first fragment", ErrorWithExtensions(0, hopThenFragment), 104},
        {"destination options of 16 bytes", ErrorWithExtensions(60, destination16), 104},
        {"a routing header", ErrorWithExtensions(43, routing), 96},
        {"a later fragment", ErrorWithExtensions(44, laterFragment), std::nullopt},
        {"an unknown header", ErrorWithExtensions(6, routing), std::nullopt},
        {"more than eight headers", ErrorWithExtensions(0, nine), std::nullopt},
        {"the fragment header cut", Cut(ErrorWithExtensions(44, firstFragment), 92), std::nullopt},
        {"the request cut", Cut(ErrorWithExtensions(44, firstFragment), 103), std::nullopt},
    };
    for (const Case& c : cases) {
        // Locating and matching are checked on the same bytes: the identifiers agree throughout,
        // so a match is due exactly where a request is found.
        EXPECT_EQ(QuotedRequest6At(c.datagram), c.requestAt) << c.what;
        EXPECT_EQ(MatchReply6(c.datagram, kId, kSeq), c.requestAt.has_value()) << c.what;
    }
    // The time comes from the stamp of the request behind the headers.
    EXPECT_EQ(RoundTripTime6(ErrorWithExtensions(44, firstFragment), 2100, 1990), 100u);
}

TEST(RoundTripTime6, Table) {
    struct Case {
        const char* what;
        Bytes datagram;
        std::uint32_t now;
        std::uint32_t sendTime;
        std::uint32_t expected;
    };
    // The stamp counts unless its time is more than 500 ms above the time since sending. At 1600
    // it gives 600, but 1600 - 1501 = 99 allows at most 599, so 99 is used. At 900 the subtraction
    // 900 - 1000 wraps to a huge unsigned value and is refused the same way. The cuts at 51 and 99
    // each take the last byte of a stamp.
    const Case cases[] = {
        {"echoed stamp", EchoReply(), 1010, 1005, 10},
        {"echoed stamp more than 500 ms above: send time", EchoReply(), 1600, 1501, 99},
        {"stamp from the future: send time", EchoReply(), 900, 890, 10},
        {"reply cut before its stamp: send time", Cut(EchoReply(), 51), 1010, 1008, 2},
        {"quoted stamp", Error(3), 2003, 2001, 3},
        {"quote cut before its stamp", Cut(Error(3), 99), 2003, 2001, 2},
        {"unreachable", Error(1), 2003, 2001, 3},
        {"packet too big", Error(2), 2003, 2001, 3},
        {"parameter problem", Error(4), 2003, 2001, 3},
        {"another type: send time", With(EchoReply(), 40, 130), 1010, 1008, 2},
        {"too short for a type", Cut(EchoReply(), 40), 1010, 1008, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundTripTime6(c.datagram, c.now, c.sendTime), c.expected) << c.what;
    }
}

TEST(MessageTypeText6, Table) {
    struct Case {
        int type;
        int code;
        const char* text;
    };
    // Unknown codes differ by type: code 9 of type 1 falls back to the general wording, while an
    // unlisted code of type 3 or 129 is undefined even though the type is known.
    const Case cases[] = {
        {129, 0, "Echo Reply"},
        {128, 0, "Echo Request"},
        {1, 0, "No Route to Destination"},
        {1, 1, "Administratively Prohibited"},
        {1, 2, "Beyond Scope of Source Address"},
        {1, 3, "Address Unreachable"},
        {1, 4, "Port Unreachable"},
        {1, 5, "Source Address Failed Policy"},
        {1, 6, "Reject Route to Destination"},
        {1, 7, "Source Routing Header Error"},
        {1, 8, "Headers Too Long"},
        {1, 9, "Destination Unreachable"},
        {3, 0, "Hop Limit Exceeded"},
        {3, 1, "Fragment reassembly time exceeded"},
        {4, 0, "Erroneous Header Field"},
        {4, 1, "Unrecognized Next Header"},
        {4, 2, "Unrecognized IPv6 Option"},
        {4, 3, "Parameter Error"},
        {129, 1, "Undefined Message (Type=129, Code=1)"},
        {3, 2, "Undefined Message (Type=3, Code=2)"},
        {0, 0, "Undefined Message (Type=0, Code=0)"},
        {11, 0, "Undefined Message (Type=11, Code=0)"},
        {255, 255, "Undefined Message (Type=255, Code=255)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageTypeText6(c.type, c.code, 0), c.text) << c.type << "/" << c.code;
    }
    EXPECT_EQ(MessageTypeText6(2, 0, 1400), "Packet Too Big (MTU=1400)");
    // The largest 32-bit value shows that the MTU is printed unsigned; a signed format would give
    // -1.
    EXPECT_EQ(MessageTypeText6(2, 0, 4294967295u), "Packet Too Big (MTU=4294967295)");
}

TEST(ReadReply6Fields, RowCellsOfADatagram) {
    // The cells must come from the outer header, with hop limit 64 and a source ending in 1, and
    // not from the quoted one, which has 1 and 9. The MTU bytes 05 78 read high byte first: 0x578
    // = 1400.
    const auto tooBig = ReadReply6Fields(Error(2));
    ASSERT_TRUE(tooBig);
    EXPECT_EQ(tooBig->hopLimit, 64);
    const std::array<std::uint8_t, 16> router = {0xFD, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(tooBig->source, router);
    EXPECT_EQ(tooBig->type, 2);
    EXPECT_EQ(tooBig->code, 0);
    EXPECT_EQ(tooBig->mtu, 1400u);
    // Only a packet too big has an MTU: the same word of another error is none.
    EXPECT_EQ(ReadReply6Fields(Error(3))->mtu, 0u);
    const auto reply = ReadReply6Fields(EchoReply());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->hopLimit, 61);
    EXPECT_EQ(reply->type, 129);
    EXPECT_TRUE(ReadReply6Fields(Cut(EchoReply(), 48)));
    EXPECT_FALSE(ReadReply6Fields(Cut(EchoReply(), 47)));
}

}  // namespace
