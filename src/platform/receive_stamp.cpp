#include "platform/receive_stamp.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <ctime>

namespace platform {

namespace {

std::int64_t Ns(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

// The first request turns the socket's stamps on; it has none to give yet (ENOENT).
void EnableReceiveStamps(int fd) {
    timespec ignored{};
    ioctl(fd, SIOCGSTAMPNS, &ignored);
}

std::optional<std::int64_t> LastReceiveStampNs(int fd) {
    timespec stamp{};
    if (ioctl(fd, SIOCGSTAMPNS, &stamp) != 0) return std::nullopt;
    return Ns(stamp);
}

std::int64_t RealTimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Ns(now);
}

}  // namespace platform
