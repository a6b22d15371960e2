// The sockets of one echo run on this machine's loopback, where the test may open ICMP
// sockets (as root, or in a group of net.ipv4.ping_group_range).
#include "icmp/echo_sockets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "icmp/icmp_message.h"
#include "platform/event_loop.h"
#include "platform/socket_address.h"
#include "platform/test_recorder.h"

using namespace platform;

namespace {

// Keeps the family pointer of FD_READ events and drops other events, so the test can tell which
// socket was readable by comparing addresses with &kEchoIPv4.
struct CRecorder : IEchoSocketsOwner {
    std::vector<const CEchoFamily*> reads;
    void OnEchoSelect(const CEchoFamily& family, long event, int) override {
        if (event == FD_READ) reads.push_back(&family);
    }
};

// Opens a socket the way an echo run needs it and closes it at once, so the probe leaves nothing
// behind. The test is skipped unless both families pass.
bool CanOpen(CEventLoop& loop, const CEchoFamily& family) {
    const SOCKET probe = loop.Sockets().Socket(family.family, SOCK_RAW, family.protocol);
    if (probe == INVALID_SOCKET) return false;
    loop.Sockets().CloseSocket(probe);
    return true;
}

// Sends an echo request to the loopback of the family on its socket.
bool SendEcho(CEventLoop& loop, SOCKET socket, const CEchoFamily& family, const char* to) {
    std::array<std::uint8_t, kIcmpBufferSize> request;
    const std::size_t length = family.build(request, 0x4242, 1, 0, 16);
    // The result is dereferenced unchecked, so the text passed in must parse as an address.
    const CSocketAddress peer = *CSocketAddress::FromText(to);
    return loop.Sockets().SendTo(socket, request.data(), length, 0, peer.Get(), peer.Length()) ==
           static_cast<int>(length);
}

TEST(EchoSockets, OneSocketPerFamilyOpenedOnceAndEachNotifiesWithItsFamily) {
    CEventLoop loop;
    if (!CanOpen(loop, kEchoIPv4) || !CanOpen(loop, kEchoIPv6)) {
        GTEST_SKIP() << "no ICMP sockets for this user";
    }
    // Declared before the sockets that take it as their owner: locals are destroyed in reverse
    // order, so it outlives them.
    CRecorder owner;
    CEchoSockets sockets(loop, owner);
    EXPECT_EQ(sockets.Of(kEchoIPv4), INVALID_SOCKET);
    EXPECT_EQ(sockets.Of(kEchoIPv6), INVALID_SOCKET);
    CEchoSocketFailure failure;
    const SOCKET ipv6 = sockets.Open(kEchoIPv6, 12, failure);
    ASSERT_NE(ipv6, INVALID_SOCKET);
    EXPECT_EQ(sockets.Of(kEchoIPv4), INVALID_SOCKET);  // the other family waits for its target
    const SOCKET ipv4 = sockets.Open(kEchoIPv4, 12, failure);
    ASSERT_NE(ipv4, INVALID_SOCKET);
    EXPECT_NE(ipv4, ipv6);
    // A second open of the same family must hand back the socket that is already open, and must
    // leave the other family's socket alone.
    EXPECT_EQ(sockets.Open(kEchoIPv6, 12, failure), ipv6);
    EXPECT_EQ(sockets.Of(kEchoIPv4), ipv4);

    ASSERT_TRUE(SendEcho(loop, ipv6, kEchoIPv6, "::1"));
    // Waits for a read of whichever family; the count after it then shows that none came under
    // IPv4.
    ASSERT_TRUE(RunUntil(
        loop, [&] { return !owner.reads.empty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(std::count(owner.reads.begin(), owner.reads.end(), &kEchoIPv4), 0);
    ASSERT_TRUE(SendEcho(loop, ipv4, kEchoIPv4, "127.0.0.1"));
    // IPv6 reads are already recorded, so this wait counts IPv4 entries instead of testing for a
    // non-empty list.
    ASSERT_TRUE(RunUntil(
        loop, [&] { return std::count(owner.reads.begin(), owner.reads.end(), &kEchoIPv4) > 0; },
        std::chrono::seconds(5)));

    sockets.CloseAll();
    EXPECT_EQ(sockets.Of(kEchoIPv4), INVALID_SOCKET);
    EXPECT_EQ(sockets.Of(kEchoIPv6), INVALID_SOCKET);
}

}  // namespace
