#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

CClockTime CSystemClock::Now() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return {static_cast<std::int64_t>(now.tv_sec), static_cast<int>(now.tv_nsec / 1000000)};
}

int CSystemClock::SetTime(const CClockTime& time) {
    if (time.milliseconds < 0 || time.milliseconds > 999 || time.seconds < 0) return EINVAL;
    timespec when{};
    when.tv_sec = static_cast<time_t>(time.seconds);
    when.tv_nsec = static_cast<long>(time.milliseconds) * 1000000L;
    return clock_settime(CLOCK_REALTIME, &when) == 0 ? 0 : errno;
}

IClock& SystemClock() {
    static CSystemClock clock;
    return clock;
}

}  // namespace platform
