/*
 * Takes the arrival stamp out of a receive's control message and reads the real-time clock, both
 * as nanosecond counts that can be subtracted.
 */
#include "platform/receive_stamp.h"

#include <cstring>
#include <ctime>

namespace platform {

namespace {

std::int64_t Ns(const timespec& time) {
    // Widened before multiplying: 2 s and 5 ns give 2'000'000'005.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

void EnableReceiveStamps(int fd) {
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
}

std::optional<std::int64_t> StampOf(const cmsghdr& message) {
    // A shorter message would make the copy below read past its data.
    if (message.cmsg_level != SOL_SOCKET || message.cmsg_type != SCM_TIMESTAMPNS ||
        message.cmsg_len < CMSG_LEN(sizeof(timespec))) {
        return std::nullopt;
    }
    timespec stamp{};
    std::memcpy(&stamp, CMSG_DATA(&message), sizeof stamp);
    return Ns(stamp);
}

std::int64_t RealTimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Ns(now);
}

}  // namespace platform
