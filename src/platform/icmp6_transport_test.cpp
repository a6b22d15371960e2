// The layout the ICMPv6 socket hands over: the made-up headers in front of a
// reply or an error of the datagram socket, and of a raw socket's message.
#include "platform/icmp6_transport.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/icmp_transport.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copied bytewise so that memory holds 34 12 on a host of either byte order, as the identifier is
// passed unconverted.
std::uint16_t CallerIdentifier() {
    const std::uint8_t bytes[2] = {0x34, 0x12};
    std::uint16_t identifier;
    std::memcpy(&identifier, bytes, 2);
    return identifier;
}

// An echo message as the kernel's datagram socket keeps it: its own identifier
// E1 74, sequence 3, a stamp and fill; a checksum the identifier's change must
// keep right (a plain Internet checksum stands in for the one with the addresses).
Bytes KernelEcho(std::uint8_t type, std::size_t length = 20) {
    // The checksum field must be zero while the sum is taken; the result is then stored high byte
    // first. The default length gives these 12 bytes and 8 of fill, and a length below 12 would
    // cut into them.
    Bytes message = {type, 0, 0, 0, 0xE1, 0x74, 0x03, 0x00, 0x10, 0x20, 0x30, 0x40};
    message.resize(length, 0xAA);
    const std::uint16_t checksum = InternetChecksum(message);
    message[2] = static_cast<std::uint8_t>(checksum >> 8);
    message[3] = static_cast<std::uint8_t>(checksum);
    return message;
}

std::array<std::uint8_t, 16> Address(const char* text) {
    std::array<std::uint8_t, 16> bytes{};
    inet_pton(AF_INET6, text, bytes.data());
    return bytes;
}

// Copies the bytes for comparison; at + length must not pass the end, as nothing checks it.
Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t length) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
}

// Builds the buffer as a receive leaves it, with the message behind the header room. The room and
// the spare are filled with 0xEE rather than zero, so a header byte that was never written shows
// up in the comparisons.
Bytes Placed(const Bytes& message, std::size_t room, std::size_t spare = 0) {
    Bytes buffer(room, 0xEE);
    buffer.insert(buffer.end(), message.begin(), message.end());
    buffer.resize(buffer.size() + spare, 0xEE);
    return buffer;
}

TEST(CompleteIcmp6Datagram, ReplyGetsAnIpv6HeaderAndTheCallersIdentifier) {
    CIcmp6MessageInfo info;
    info.source = Address("fd00:4::2");
    info.hopLimit = 61;
    const Bytes message = KernelEcho(129);
    // With 100 spare bytes the buffer holds 160, yet 60 is expected: the result counts 40 of
    // header and 20 of message, not the size of the buffer.
    Bytes buffer = Placed(message, kIcmp6ReplyHeaderRoom, 100);
    ASSERT_EQ(CompleteIcmp6Datagram(info, buffer, message.size(), CallerIdentifier()), 60u);
    EXPECT_EQ(Slice(buffer, 0, 8), (Bytes{0x60, 0, 0, 0, 0, 20, 58, 61}));
    EXPECT_EQ(Slice(buffer, 8, 16), Slice(Bytes(info.source.begin(), info.source.end()), 0, 16));
    EXPECT_EQ(Slice(buffer, 24, 16), Bytes(16, 0));
    EXPECT_EQ(Slice(buffer, 44, 2), (Bytes{0x34, 0x12}));
    // Summing a message together with its correct checksum gives 0, so this holds only if the
    // checksum was mended along with the identifier.
    EXPECT_EQ(InternetChecksum({buffer.data() + 40, message.size()}), 0);
    // Compares from the sequence number on. Bytes 42 to 45 are left out because the checksum and
    // the identifier are meant to change.
    EXPECT_EQ(Slice(buffer, 46, 14), Slice(message, 6, 14));
}

TEST(CompleteIcmp6Datagram, RawMessageKeepsItsIdentifier) {
    CIcmp6MessageInfo info;
    info.hopLimit = 64;
    const Bytes message = KernelEcho(129);
    Bytes buffer = Placed(message, kIcmp6ReplyHeaderRoom);
    // Without an identifier, as on the raw kind, all 20 message bytes must come through untouched,
    // the checksum included.
    ASSERT_EQ(CompleteIcmp6Datagram(info, buffer, message.size(), std::nullopt), 60u);
    EXPECT_EQ(Slice(buffer, 40, 20), message);
}

TEST(CompleteIcmp6Datagram, ErrorIsLaidOutAsTheRouterSendsIt) {
    CIcmp6MessageInfo info;
    info.error = true;
    info.source = Address("fd00:2::2");
    info.requestTo = Address("fd00:4::2");
    info.hopLimit = 63;
    info.type = 3;
    const Bytes quoted = KernelEcho(128, 72);
    Bytes buffer = Placed(quoted, kIcmp6ErrorHeaderRoom);
    // 88 bytes of headers and 72 of quoted request make 160. The outer payload length is 160 - 40
    // = 120, while the quoted header counts only the 72 bytes of the request.
    ASSERT_EQ(CompleteIcmp6Datagram(info, buffer, quoted.size(), CallerIdentifier()), 160u);
    EXPECT_EQ(Slice(buffer, 0, 8), (Bytes{0x60, 0, 0, 0, 0, 120, 58, 63}));
    EXPECT_EQ(Slice(buffer, 8, 16), Bytes(info.source.begin(), info.source.end()));
    EXPECT_EQ(Slice(buffer, 40, 8), (Bytes{3, 0, 0, 0, 0, 0, 0, 0}));
    // The quoted header names where the request went; the quoted request has the
    // caller's identifier back and a checksum that still holds.
    EXPECT_EQ(Slice(buffer, 48, 8), (Bytes{0x60, 0, 0, 0, 0, 72, 58, 0}));
    EXPECT_EQ(Slice(buffer, 56, 16), Bytes(16, 0));
    EXPECT_EQ(Slice(buffer, 72, 16), Bytes(info.requestTo.begin(), info.requestTo.end()));
    // The two checksum bytes are compared with themselves, which takes them out of this check; the
    // sum over the whole request below covers them.
    EXPECT_EQ(Slice(buffer, 88, 4), (Bytes{128, 0, buffer[90], buffer[91]}));
    EXPECT_EQ(Slice(buffer, 92, 4), (Bytes{0x34, 0x12, 0x03, 0x00}));
    EXPECT_EQ(InternetChecksum({buffer.data() + 88, quoted.size()}), 0);
}

// The same four bytes at 44 carry a value for types 2 and 4 and stay zero for the others, even
// though info is set in every row. The value goes high byte first: 1400 is 0x0578, hence 00 00 05
// 78.
TEST(CompleteIcmp6Datagram, PacketTooBigAndParameterProblemCarryTheirWord) {
    struct Case {
        std::uint8_t type;
        std::uint32_t info;
        Bytes word;
    };
    const Case cases[] = {
        {2, 1400, {0, 0, 0x05, 0x78}},  // the MTU
        {4, 6, {0, 0, 0, 6}},           // the pointer
        {1, 1400, {0, 0, 0, 0}},        // an unreachable has none
        {3, 0x01020304, {0, 0, 0, 0}},  // nor a hop limit exceeded
    };
    for (const Case& c : cases) {
        CIcmp6MessageInfo info;
        info.error = true;
        info.type = c.type;
        info.info = c.info;
        const Bytes quoted = KernelEcho(128);
        Bytes buffer = Placed(quoted, kIcmp6ErrorHeaderRoom);
        ASSERT_EQ(CompleteIcmp6Datagram(info, buffer, quoted.size(), CallerIdentifier()), 108u);
        EXPECT_EQ(buffer[40], c.type);
        // The conversion to int makes a failure print the type as a number; a std::uint8_t would
        // be printed as a character.
        EXPECT_EQ(Slice(buffer, 44, 4), c.word) << int{c.type};
    }
}

// Covers the limits on both sides. Five bytes of message end inside the identifier at 4 and 5, so
// it is not restored, but the headers are still written. A buffer of 87 is one byte short of the
// error room and must be refused before the room is subtracted from its size, which would wrap.
TEST(CompleteIcmp6Datagram, ShortMessagesAndSmallBuffers) {
    struct Case {
        const char* what;
        bool error;
        std::size_t bufferSize;
        std::size_t messageLength;
        std::size_t expected;
    };
    const Case cases[] = {
        {"reply without a message", false, 40, 0, 40},
        {"reply cut inside its identifier", false, 45, 5, 45},
        {"error quoting 3 bytes", true, 91, 3, 91},
        {"message longer than the buffer", false, 50, 11, 0},
        {"buffer without room for the headers", true, 87, 0, 0},
    };
    for (const Case& c : cases) {
        CIcmp6MessageInfo info;
        info.error = c.error;
        Bytes buffer(c.bufferSize, 0xAB);
        EXPECT_EQ(CompleteIcmp6Datagram(info, buffer, c.messageLength, CallerIdentifier()),
                  c.expected)
            << c.what;
        // Only a completed datagram has a header to look at; a result of 0 comes before any write.
        if (c.expected > 0) {
            EXPECT_EQ(buffer[0], 0x60) << c.what;
        }
    }
}

// The descriptor is -1, so reaching recvmsg would give EBADF. EINVAL therefore shows that the
// size, one byte too small, is checked before the socket is used.
TEST(ReceiveIcmp6Datagram, RefusesABufferWithoutRoomForTheHeaders) {
    std::uint8_t buffer[kIcmp6ErrorHeaderRoom - 1];
    std::int64_t stamp = 0;
    EXPECT_EQ(ReceiveIcmp6Datagram(-1, true, buffer, 0, nullptr, nullptr, stamp), -1);
    EXPECT_EQ(errno, EINVAL);
}

}  // namespace
}  // namespace platform
