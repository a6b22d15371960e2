// IClock: the local clock as the time client reads and sets it. CSystemClock is the machine's
// clock (CLOCK_REALTIME); tests give their own to see what would be set, so that no test ever
// sets the machine's clock.
#pragma once

#include <cstdint>

namespace platform {

// A moment as seconds since 1970-01-01 00:00 UTC and the milliseconds within that second.
struct CClockTime {
    std::int64_t seconds = 0;
    int milliseconds = 0;  // 0 to 999
    bool operator==(const CClockTime&) const = default;
};

class IClock {
public:
    virtual CClockTime Now() const = 0;
    // Sets the clock; 0 on success, otherwise the platform's error code (errno: 1 when the
    // process may not set the time, 22 for a moment the clock cannot take).
    virtual int SetTime(const CClockTime& time) = 0;

protected:
    ~IClock() = default;
};

// The machine's clock. Setting it needs the right to change the system time (CAP_SYS_TIME);
// without it SetTime fails with EPERM. Desktop clocks follow the system clock by themselves, so
// nothing needs to be told about a change.
class CSystemClock : public IClock {
public:
    CClockTime Now() const override;
    int SetTime(const CClockTime& time) override;
};

// The one system clock of the process.
IClock& SystemClock();

}  // namespace platform
