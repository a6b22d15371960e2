/*
 * Checks with fixed bytes how CompleteIcmpDatagram turns an ICMP message from a datagram socket
 * into a whole IPv4 datagram, and how ReadIcmpControl reads one control message. The main layout
 * tests build a message with KernelEcho, set it behind the header room with Placed and compare the
 * finished buffer field by field. Checksums are tested by summing over a finished part: a right
 * one brings InternetChecksum to 0. The control tests wrap data in a CControlMessage and run
 * tables of fitting and unfitting levels, types, origins and sizes.
 */
#include "platform/icmp_transport.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/errqueue.h>
#include <netinet/in.h>

#include <cstring>
#include <vector>

#include "platform/icmp6_transport.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The identifier field as the caller's request carried it (bytes 34 12).
std::uint16_t CallerIdentifier() {
    const std::uint8_t bytes[2] = {0x34, 0x12};
    std::uint16_t identifier;
    // Copied byte for byte, so the value holds 34 12 in memory on a machine of either byte order,
    // as the buffer checks below expect.
    std::memcpy(&identifier, bytes, 2);
    return identifier;
}

// An echo message as the kernel's datagram socket keeps it: its own
// identifier E1 74, sequence 3, a stamp and fill, with a right checksum.
Bytes KernelEcho(std::uint8_t type, std::size_t length = 20) {
    Bytes message = {type, 0, 0, 0, 0xE1, 0x74, 0x03, 0x00, 0x10, 0x20, 0x30, 0x40};
    message.resize(length, 0xAA);
    // Summed while bytes 2 and 3 are still 0, then stored high byte first; a sum over the whole
    // message afterwards gives 0.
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
    // 0001 + F203 + F4F5 + F6F7 is 2DDF0; the carry 2 is added back to give DDF2, whose complement
    // is 220D.
    EXPECT_EQ(InternetChecksum(Bytes{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}), 0x220D);
    EXPECT_EQ(InternetChecksum(Bytes{0x01}), 0xFEFF);  // an odd byte is the high half
    EXPECT_EQ(InternetChecksum(Bytes{}), 0xFFFF);
}

TEST(CompleteIcmpDatagram, ReplyGetsAnIpv4HeaderAndTheCallersIdentifier) {
    CIcmpMessageInfo info;
    info.source = Address("10.61.4.2");
    info.ttl = 61;
    const Bytes message = KernelEcho(0);
    // The 100 spare bytes show that the length comes from the message, 20 + 20 = 40, and not from
    // the buffer's size.
    Bytes buffer = Placed(message, kIcmpReplyHeaderRoom, 100);
    ASSERT_EQ(CompleteIcmpDatagram(info, buffer, message.size(), CallerIdentifier()), 40u);
    const Bytes header = {0x45, 0, 0, 40, 0, 0, 0, 0, 61, 1};
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 10), header);
    // Bytes 10 and 11, the header checksum, are passed over here and covered by the sum over all
    // 20 bytes. The destination stays 0.0.0.0.
    EXPECT_EQ(Bytes(buffer.begin() + 12, buffer.begin() + 20), (Bytes{10, 61, 4, 2, 0, 0, 0, 0}));
    EXPECT_EQ(InternetChecksum({buffer.data(), 20}), 0);
    EXPECT_EQ(buffer[24], 0x34);
    EXPECT_EQ(buffer[25], 0x12);
    // The new identifier changes the sum, so the ICMP checksum has to be made anew for this to be
    // 0.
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
    // The room is 48 bytes: 20 for the outer IPv4 header, 8 for the ICMP error header and 20 for
    // the quoted IPv4 header. With the 72 quoted bytes that makes 120.
    Bytes buffer = Placed(quoted, kIcmpErrorHeaderRoom);
    ASSERT_EQ(CompleteIcmpDatagram(info, buffer, quoted.size(), CallerIdentifier()), 120u);
    EXPECT_EQ(buffer[0], 0x45);
    EXPECT_EQ(buffer[8], 63);
    EXPECT_EQ(Bytes(buffer.begin() + 12, buffer.begin() + 16), (Bytes{10, 61, 2, 2}));
    EXPECT_EQ(Bytes(buffer.begin() + 20, buffer.begin() + 22), (Bytes{11, 0}));
    EXPECT_EQ(Bytes(buffer.begin() + 24, buffer.begin() + 28), (Bytes{0, 0, 0, 0}));
    // The error's checksum covers all that follows the outer header, 8 + 20 + 72 = 100 bytes, so
    // it depends on the quoted part in its finished form.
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
    // The MTU 1400 is 0578 in hex and stands in the last two bytes of the ICMP header, high byte
    // first.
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
    // Replies need 20 bytes of room and errors 48. So 20 + 5 = 25 and 48 + 3 = 51 just fit, while
    // 20 + 11 = 31 is over 30 and 48 is over 47: both of these give 0.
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

// One control message as a receive lays it out: the header, then the data.
struct CControlMessage {
    alignas(
        cmsghdr) std::uint8_t bytes[CMSG_SPACE(sizeof(sock_extended_err) + sizeof(sockaddr_in6))]{};

    CControlMessage(int level, int type, const void* data, std::size_t size) {
        cmsghdr& header = Header();
        header.cmsg_level = level;
        header.cmsg_type = type;
        // CMSG_LEN counts the header and the data without the padding at the end, so a reader can
        // tell the data's true size.
        header.cmsg_len = CMSG_LEN(size);
        std::memcpy(CMSG_DATA(&header), data, size);
    }
    cmsghdr& Header() { return *reinterpret_cast<cmsghdr*>(bytes); }
};

// The time to live (hop limit) of each family, from its own level and type only.
TEST(ReadIcmpControl, TakesTheHopLimitOfItsFamily) {
    struct Case {
        const CIcmpControlKind* kind;
        int level;
        int type;
        std::size_t size;       // of the message's data
        std::uint8_t hopLimit;  // 0: not taken
    };
    // After the two that fit, each family gets a wrong level, a wrong type and then data of 1
    // byte, too short for an int.
    const Case cases[] = {
        {&kIcmpControl, IPPROTO_IP, IP_TTL, sizeof(int), 57},
        {&kIcmp6Control, IPPROTO_IPV6, IPV6_HOPLIMIT, sizeof(int), 57},
        {&kIcmpControl, IPPROTO_IPV6, IP_TTL, sizeof(int), 0},
        {&kIcmpControl, IPPROTO_IP, IP_TOS, sizeof(int), 0},
        {&kIcmp6Control, IPPROTO_IP, IPV6_HOPLIMIT, sizeof(int), 0},
        {&kIcmp6Control, IPPROTO_IPV6, IPV6_TCLASS, sizeof(int), 0},
        {&kIcmpControl, IPPROTO_IP, IP_TTL, 1, 0},
        {&kIcmp6Control, IPPROTO_IPV6, IPV6_HOPLIMIT, 1, 0},
    };
    for (const Case& c : cases) {
        const int value = 57;
        CControlMessage message(c.level, c.type, &value, c.size);
        std::uint8_t hopLimit = 0;
        CIcmpQueuedError error;
        sockaddr_in6 offender{};
        ReadIcmpControl(message.Header(), *c.kind, hopLimit, error, &offender, sizeof offender);
        EXPECT_EQ(hopLimit, c.hopLimit) << c.level << " " << c.type << " " << c.size;
        EXPECT_FALSE(error.error);
    }
}

// An error of the error queue counts when it came by ICMP of the family, with its sender's
// address after it; another origin, another family's or a message too short changes nothing.
TEST(ReadIcmpControl, TakesAnErrorThatCameByIcmp) {
    struct Case {
        const CIcmpControlKind* kind;
        int level;
        int type;
        std::uint8_t origin;
        std::size_t offenderSize;  // what the message holds after the error
        bool taken;
    };
    const Case cases[] = {
        {&kIcmpControl, IPPROTO_IP, IP_RECVERR, SO_EE_ORIGIN_ICMP, sizeof(sockaddr_in), true},
        {&kIcmp6Control, IPPROTO_IPV6, IPV6_RECVERR, SO_EE_ORIGIN_ICMP6, sizeof(sockaddr_in6),
         true},
        {&kIcmpControl, IPPROTO_IP, IP_RECVERR, SO_EE_ORIGIN_LOCAL, sizeof(sockaddr_in), false},
        {&kIcmpControl, IPPROTO_IP, IP_RECVERR, SO_EE_ORIGIN_ICMP6, sizeof(sockaddr_in), false},
        {&kIcmp6Control, IPPROTO_IPV6, IPV6_RECVERR, SO_EE_ORIGIN_ICMP, sizeof(sockaddr_in6),
         false},
        {&kIcmpControl, IPPROTO_IP, IP_RECVERR, SO_EE_ORIGIN_ICMP, sizeof(sockaddr_in) - 1, false},
        {&kIcmp6Control, IPPROTO_IPV6, IPV6_RECVERR, SO_EE_ORIGIN_ICMP6, sizeof(sockaddr_in),
         false},
        {&kIcmp6Control, IPPROTO_IP, IP_RECVERR, SO_EE_ORIGIN_ICMP6, sizeof(sockaddr_in6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.level << " " << int{c.origin} << " " << c.offenderSize);
        std::uint8_t data[sizeof(sock_extended_err) + sizeof(sockaddr_in6)];
        std::memset(data, 0x5A, sizeof data);  // the sender's address
        sock_extended_err queued{};
        queued.ee_origin = c.origin;
        queued.ee_type = 3;
        queued.ee_code = 4;
        queued.ee_info = 1400;
        std::memcpy(data, &queued, sizeof queued);
        CControlMessage message(c.level, c.type, data, sizeof queued + c.offenderSize);
        // Starts at 9 rather than 0, so that a hop limit wrongly set from an error message is
        // seen, a reset to 0 as well.
        std::uint8_t hopLimit = 9;
        CIcmpQueuedError error;
        std::uint8_t offender[sizeof(sockaddr_in6)] = {};
        // The size the family's address must have, whatever the case itself supplies: 16 bytes for
        // IPv4 and 28 for IPv6. The cases with 15 and 16 bytes in their place must be refused.
        const std::size_t offenderSize =
            c.kind == &kIcmpControl ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        ReadIcmpControl(message.Header(), *c.kind, hopLimit, error, offender, offenderSize);
        EXPECT_EQ(hopLimit, 9);
        EXPECT_EQ(error.error, c.taken);
        EXPECT_EQ(error.type, c.taken ? 3 : 0);
        EXPECT_EQ(error.code, c.taken ? 4 : 0);
        EXPECT_EQ(error.info, c.taken ? 1400u : 0u);
        // For a taken IPv4 error the first 16 bytes are 5A and the other 12 stay 0, which shows
        // that nothing is written past the given size; a refused error leaves all 28 at 0.
        for (std::size_t i = 0; i < sizeof offender; ++i) {
            EXPECT_EQ(offender[i], c.taken && i < offenderSize ? 0x5A : 0) << i;
        }
    }
}

}  // namespace
}  // namespace platform
