#include "platform/icmp_transport.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The identifier field as the caller's request carried it (bytes 34 12).
std::uint16_t CallerIdentifier() {
    const std::uint8_t bytes[2] = {0x34, 0x12};
    std::uint16_t identifier;
    std::memcpy(&identifier, bytes, 2);
    return identifier;
}

// An echo message as the kernel's datagram socket keeps it: its own
// identifier E1 74, sequence 3, a stamp and fill, with a right checksum.
Bytes KernelEcho(std::uint8_t type, std::size_t length = 20) {
    Bytes message = {type, 0, 0, 0, 0xE1, 0x74, 0x03, 0x00, 0x10, 0x20, 0x30, 0x40};
    message.resize(length, 0xAA);
    const std::uint16_t checksum = InternetChecksum(message);
    message[2] = static_cast<std::uint8_t>(checksum >> 8);
    message[3] = static_cast<std::uint8_t>(checksum);
    return message;
}

std::uint32_t Address(const char* text) {
    return inet_addr(text);
}

// The message placed behind the room for the made-up headers.
Bytes Placed(const Bytes& message, std::size_t room, std::size_t spare = 0) {
    Bytes buffer(room, 0xEE);
    buffer.insert(buffer.end(), message.begin(), message.end());
    buffer.resize(buffer.size() + spare, 0xEE);
    return buffer;
}

TEST(InternetChecksum, KnownSums) {
    EXPECT_EQ(InternetChecksum(Bytes{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}), 0x220D);
    EXPECT_EQ(InternetChecksum(Bytes{0x01}), 0xFEFF);  // an odd byte is the high half
    EXPECT_EQ(InternetChecksum(Bytes{}), 0xFFFF);
}

TEST(CompleteIcmpDatagram, ReplyGetsAnIpv4HeaderAndTheCallersIdentifier) {
    CIcmpMessageInfo info;
    info.source = Address("10.61.4.2");
    info.ttl = 61;
    const Bytes message = KernelEcho(0);
    Bytes buffer = Placed(message, kIcmpReplyHeaderRoom, 100);
    ASSERT_EQ(CompleteIcmpDatagram(info, buffer, message.size(), CallerIdentifier()), 40u);
    const Bytes header = {0x45, 0, 0, 40, 0, 0, 0, 0, 61, 1};
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 10), header);
    EXPECT_EQ(Bytes(buffer.begin() + 12, buffer.begin() + 20), (Bytes{10, 61, 4, 2, 0, 0, 0, 0}));
    EXPECT_EQ(InternetChecksum({buffer.data(), 20}), 0);
    EXPECT_EQ(buffer[24], 0x34);
    EXPECT_EQ(buffer[25], 0x12);
    EXPECT_EQ(InternetChecksum({buffer.data() + 20, message.size()}), 0);
    EXPECT_EQ(Bytes(buffer.begin() + 26, buffer.begin() + 40),
              Bytes(message.begin() + 6, message.end()));
}

TEST(CompleteIcmpDatagram, ErrorIsLaidOutAsTheRouterSentIt) {
    CIcmpMessageInfo info;
    info.error = true;
    info.source = Address("10.61.2.2");
    info.requestTo = Address("10.61.4.2");
    info.ttl = 63;
    info.type = 11;
    const Bytes quoted = KernelEcho(8, 72);
    Bytes buffer = Placed(quoted, kIcmpErrorHeaderRoom);
    ASSERT_EQ(CompleteIcmpDatagram(info, buffer, quoted.size(), CallerIdentifier()), 120u);
    EXPECT_EQ(buffer[0], 0x45);
    EXPECT_EQ(buffer[8], 63);
    EXPECT_EQ(Bytes(buffer.begin() + 12, buffer.begin() + 16), (Bytes{10, 61, 2, 2}));
    EXPECT_EQ(Bytes(buffer.begin() + 20, buffer.begin() + 22), (Bytes{11, 0}));
    EXPECT_EQ(Bytes(buffer.begin() + 24, buffer.begin() + 28), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(InternetChecksum({buffer.data() + 20, 100}), 0);
    // The quoted header names where the request went; the quoted request has
    // the caller's identifier back and a checksum that still holds.
    EXPECT_EQ(buffer[28], 0x45);
    EXPECT_EQ(InternetChecksum({buffer.data() + 28, 20}), 0);
    EXPECT_EQ(Bytes(buffer.begin() + 44, buffer.begin() + 48), (Bytes{10, 61, 4, 2}));
    EXPECT_EQ(buffer[52], 0x34);
    EXPECT_EQ(buffer[53], 0x12);
    EXPECT_EQ(Bytes(buffer.begin() + 54, buffer.begin() + 56), (Bytes{0x03, 0x00}));
    EXPECT_EQ(InternetChecksum({buffer.data() + 48, quoted.size()}), 0);
}

TEST(CompleteIcmpDatagram, FragmentationNeededCarriesTheNextHopMtu) {
    CIcmpMessageInfo info;
    info.error = true;
    info.type = 3;
    info.code = 4;
    info.info = 1400;
    const Bytes quoted = KernelEcho(8);
    Bytes buffer = Placed(quoted, kIcmpErrorHeaderRoom);
    ASSERT_EQ(CompleteIcmpDatagram(info, buffer, quoted.size(), CallerIdentifier()), 68u);
    EXPECT_EQ(Bytes(buffer.begin() + 24, buffer.begin() + 28), (Bytes{0, 0, 0x05, 0x78}));
}

TEST(CompleteIcmpDatagram, ShortMessagesAndSmallBuffers) {
    struct Case {
        const char* what;
        bool error;
        std::size_t bufferSize;
        std::size_t messageLength;
        std::size_t expected;
    };
    const Case cases[] = {
        {"reply without a message", false, 20, 0, 20},
        {"reply cut inside its identifier", false, 25, 5, 25},
        {"error quoting 3 bytes", true, 51, 3, 51},
        {"message longer than the buffer", false, 30, 11, 0},
        {"buffer without room for the headers", true, 47, 0, 0},
    };
    for (const Case& c : cases) {
        CIcmpMessageInfo info;
        info.error = c.error;
        Bytes buffer(c.bufferSize, 0xAB);
        EXPECT_EQ(CompleteIcmpDatagram(info, buffer, c.messageLength, CallerIdentifier()),
                  c.expected)
            << c.what;
        if (c.expected > 0) {
            EXPECT_EQ(buffer[0], 0x45) << c.what;
        }
    }
}

}  // namespace
}  // namespace platform
