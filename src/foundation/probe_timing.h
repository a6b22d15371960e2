// What the engines that keep many probes in flight share about time: the round trips seen so
// far and the wait they give a silent probe, and the pace that a probe rate limit allows.
//
// The wait of a silent probe: before any answer has come, the page's time-out; once answers
// have come, the smoothed round trip plus four times its mean deviation (the gains of TCP's
// retransmission timer: 1/8 for the round trip, 1/4 for the deviation), never below a floor
// and never above the page's time-out. Times are in microseconds.
#pragma once

#include <cstdint>

class CRoundTripEstimate {
public:
    void Add(std::uint64_t roundTripUs);
    bool HasSamples() const { return m_samples > 0; }
    // The wait for a silent probe, in milliseconds (at least 1).
    std::uint32_t TimeoutMs(std::uint32_t floorMs, std::uint32_t ceilingMs) const;

private:
    std::uint64_t m_samples = 0;
    double m_smoothed = 0;   // microseconds
    double m_deviation = 0;  // microseconds
};

// A probe rate limit: at most `perSecond` probes a second, evenly spaced (0: no limit).
class CProbePacer {
public:
    void SetRate(std::uint32_t perSecond) { m_perSecond = perSecond; }
    // Microseconds to wait before the next probe may go (0: now).
    std::uint64_t WaitUs(std::uint64_t nowUs) const;
    void Sent(std::uint64_t nowUs);

private:
    std::uint32_t m_perSecond = 0;
    std::uint64_t m_nextUs = 0;
};

// The monotonic clock the estimates are taken with, in microseconds.
std::uint64_t ProbeClockUs();
