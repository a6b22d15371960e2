#include "probes/probe_timing.h"

#include <algorithm>
#include <chrono>
#include <cmath>

void CRoundTripEstimate::Add(std::uint64_t roundTripUs) {
    const double sample = static_cast<double>(roundTripUs);
    if (m_samples++ == 0) {
        m_smoothed = sample;
        m_deviation = sample / 2;
        return;
    }
    m_deviation = 0.75 * m_deviation + 0.25 * std::fabs(m_smoothed - sample);
    m_smoothed = 0.875 * m_smoothed + 0.125 * sample;
}

std::uint32_t CRoundTripEstimate::TimeoutMs(std::uint32_t floorMs, std::uint32_t ceilingMs) const {
    ceilingMs = std::max<std::uint32_t>(ceilingMs, 1);
    if (m_samples == 0) return ceilingMs;
    const double waitMs = std::ceil((m_smoothed + 4 * m_deviation) / 1000.0);
    const double bounded = std::clamp(waitMs, static_cast<double>(std::min(floorMs, ceilingMs)),
                                      static_cast<double>(ceilingMs));
    return std::max<std::uint32_t>(static_cast<std::uint32_t>(bounded), 1);
}

CProbeWaitPlan::CProbeWaitPlan(const CRoundTripEstimate* learned, std::uint32_t promiseMs,
                               int unlearnedTries) {
    promiseMs = std::max<std::uint32_t>(promiseMs, 1);
    const std::uint64_t promiseUs = std::uint64_t{promiseMs} * 1000;
    if (learned != nullptr && learned->HasSamples()) {
        const std::uint64_t waitUs =
            std::uint64_t{learned->TimeoutMs(kLearnedFloorMs, promiseMs)} * 1000;
        if (3 * waitUs < promiseUs) {
            m_learned = true;
            m_tries = 2;
            m_stepsUs[0] = waitUs;
            m_stepsUs[1] = 3 * waitUs;
            return;
        }
    }
    m_tries = std::clamp(unlearnedTries, 1, kMostTries);
    double gap = static_cast<double>(promiseUs) / 10;
    double at = 0;
    for (int step = 0; step + 1 < m_tries; ++step) {
        at += gap;
        gap *= 1.5;
        m_stepsUs[step] = static_cast<std::uint64_t>(at);
    }
    m_stepsUs[m_tries - 1] = promiseUs;
}

std::uint64_t CProbeWaitPlan::StepUs(int tries) const {
    return m_stepsUs[std::clamp(tries, 1, m_tries) - 1];
}

std::uint64_t CProbePacer::WaitUs(std::uint64_t nowUs) const {
    if (m_perSecond == 0 || nowUs >= m_nextUs) return 0;
    return m_nextUs - nowUs;
}

void CProbePacer::Sent(std::uint64_t nowUs) {
    if (m_perSecond == 0) return;
    m_nextUs = std::max(m_nextUs, nowUs) + 1000000u / m_perSecond;
}

std::uint64_t ProbeClockUs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}
