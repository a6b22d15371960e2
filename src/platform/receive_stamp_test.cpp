#include "platform/receive_stamp.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace platform {

// The stamp a receive's control message carries, or none.
std::optional<std::int64_t> ReceiveStamp(int fd) {
    char byte;
    iovec vector{&byte, 1};
    alignas(cmsghdr) char control[128];
    msghdr message{};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (recvmsg(fd, &message, 0) != 1) return std::nullopt;
    std::optional<std::int64_t> stamp;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (const auto found = StampOf(*c)) stamp = found;
    }
    return stamp;
}

// A datagram on loopback, read 50 ms after it came: the stamp is that of its arrival; a
// socket that did not ask for stamps gets none.
TEST(ReceiveStampTest, TheStampIsTheArrivalNotTheRead) {
    const int receiver = socket(AF_INET, SOCK_DGRAM, 0);
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length);
    sendto(sender, "x", 1, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    EXPECT_FALSE(ReceiveStamp(receiver).has_value());
    EnableReceiveStamps(receiver);
    // The kernel turns its receive stamps on shortly after the first socket asks (until then
    // a datagram takes the moment it is read).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::int64_t sent = RealTimeNs();
    sendto(sender, "x", 1, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto stamp = ReceiveStamp(receiver);
    const std::int64_t read = RealTimeNs();
    ASSERT_TRUE(stamp.has_value());
    EXPECT_GE(*stamp, sent);
    EXPECT_LT(*stamp - sent, 20'000'000);  // well before the read 50 ms later
    EXPECT_GT(read - *stamp, 40'000'000);
    close(receiver);
    close(sender);
}

}  // namespace platform
