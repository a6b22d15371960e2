// The millisecond tick counter: time since an arbitrary start, wrapping at 2^32 ms (about 49.7
// days). Differences of two ticks taken as std::uint32_t stay right across the wrap.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds of the monotonic clock, cut to 32 bits.
std::uint32_t GetTickCount();

// Nanoseconds of the wall clock (CLOCK_REALTIME), the clock of the kernel's receive stamps
// (CSocketLayer::ReceivedAt): a send time to measure a round trip against such a stamp.
std::int64_t WallClockNs();

}  // namespace platform
