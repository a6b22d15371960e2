// What the engines that keep many probes in flight share about time: the round trips learned
// from a target's answers, the waits and retries of one probe, and the pace that a probe rate
// limit allows.
//
// The wait rule. A probe is silent only when none of its tries was answered within the wait
// the page promises (its time-out), counted from the first try; or, where answers of the same
// target (the same address, the same name server) taught its round trip, within that learned
// wait and its back-off. A round trip learned from one host says nothing about another (its
// path, its link, a router that rate-limits ICMP), so it is never applied to other targets:
// it is the number of probes at once, not a shorter wait, that keeps a sweep fast.
//
// The learned wait is the smoothed round trip plus four times its mean deviation (the gains of
// TCP's retransmission timer: 1/8 for the round trip, 1/4 for the deviation), at least 100 ms;
// it applies while three of it fit in the promise: the retry goes after one wait, the probe is
// silent after twice as long again. Otherwise the probe waits the whole promise, and an engine
// whose earlier tries still count sends its retries inside it with a back-off of 1.5, from a
// tenth of the promise (at 0.5 s, 1.25 s and 2.375 s of five seconds). Times are in
// microseconds unless named otherwise.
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

// The tries of one probe and when each step is due, counted from its first try.
class CProbeWaitPlan {
public:
    static constexpr std::uint32_t kLearnedFloorMs = 100;
    static constexpr int kMostTries = 4;

    // learned: the round trips of the probe's own target (nullptr: none); unlearnedTries: the
    // tries the engine sends within the promise (1 where only the last try's answer counts).
    CProbeWaitPlan(const CRoundTripEstimate* learned, std::uint32_t promiseMs, int unlearnedTries);
    int Tries() const { return m_tries; }
    bool Learned() const { return m_learned; }
    // After `tries` tries: when the next try is due, or, after the last, when the probe is
    // silent.
    std::uint64_t StepUs(int tries) const;

private:
    bool m_learned = false;
    int m_tries = 1;
    std::uint64_t m_stepsUs[kMostTries] = {};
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
