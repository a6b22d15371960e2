#include "probes/probe_schedule.h"

#include <algorithm>

using namespace platform;

namespace {

UINT WaitUntilMs(std::uint64_t deadlineUs, std::uint64_t nowUs) {
    if (deadlineUs <= nowUs) return 1;
    return static_cast<UINT>((deadlineUs - nowUs + 999) / 1000);
}

}  // namespace

CProbeSchedule::CProbeSchedule(CEventLoop& loop, std::string windowName, IProbeTimers* timers)
    : m_window(loop, std::move(windowName), *this),
      m_timers(timers != nullptr ? *timers : m_window) {}

CProbeSchedule::~CProbeSchedule() = default;

void CProbeSchedule::StartSchedule(int atOnce, std::uint32_t perSecond) {
    StopSchedule();
    m_limit = SlotCount(atOnce);
    m_slots.assign(m_limit, CSlot{});
    for (std::size_t slot = m_limit; slot-- > 0;) m_freeSlots.push_back(slot);
    m_running = true;
    m_holding = m_targetsDone = false;
    m_pending.clear();
    m_shuffle.seed(1);
    m_nextSequence = m_nextDelivery = 0;
    m_pacer = {};
    m_pacer.SetRate(perSecond);
    Advance();
}

void CProbeSchedule::StopSchedule() {
    for (UINT id : {kWaitTimer, kPaceTimer}) m_timers.StopTimer(id);
    m_deadlines.clear();
    m_armedUs = 0;
    m_learned.clear();
    m_learnedOrder.clear();
    m_retries.clear();
    m_pending.clear();
    m_decided.clear();
    m_slots.clear();
    m_freeSlots.clear();
    m_running = false;
}

void CProbeSchedule::Continue() {
    m_holding = false;
    Advance();
}

void CProbeSchedule::Advance() {
    if (m_advancing) return;
    m_advancing = true;
    while (m_running) {
        while (m_running && LaunchOne()) {
        }
        if (!m_running || m_holding || !DeliverNext()) break;
    }
    m_advancing = false;
    if (!m_running) return;
    if (m_targetsDone && m_pending.empty() && InFlight() == 0 && m_decided.empty() &&
        !m_holding) {
        StopSchedule();
        ScheduleDone();
        return;
    }
    ArmTimer();
}

// Hands over the decided probes next in order until the owner holds one. True when it handed
// any over: the targets that waited for them no longer keep the next block back.
bool CProbeSchedule::DeliverNext() {
    bool handed = false;
    while (!m_decided.empty() && *m_decided.begin() == m_nextDelivery) {
        m_decided.erase(m_decided.begin());
        ++m_nextDelivery;
        handed = true;
        m_holding = true;  // before the hand-over: the owner may be done with it at once
        if (HandOver(m_nextDelivery - 1)) return true;
        m_holding = false;
        if (!m_running) return false;
    }
    return handed;
}

// Takes the next block of targets from the owner in order and shuffles it: probes go out in
// a random order within the block, so that a silent stretch of the set (a firewall that drops
// a range of ports) does not hold back the answers the time-outs learn from.
void CProbeSchedule::DrawBlock() {
    const std::uint64_t waiting = m_nextSequence - m_nextDelivery;
    const std::uint64_t window = kBlock + 4 * static_cast<std::uint64_t>(m_limit);
    for (std::uint64_t drawn = 0; drawn < kBlock && waiting + drawn < window; ++drawn) {
        if (!TakeTarget(m_nextSequence)) {
            m_targetsDone = true;
            break;
        }
        m_pending.push_back(m_nextSequence++);
    }
    std::shuffle(m_pending.begin(), m_pending.end(), m_shuffle);
}

bool CProbeSchedule::LaunchOne() {
    const std::uint64_t now = m_timers.NowUs();
    if (const std::uint64_t wait = m_pacer.WaitUs(now); wait > 0) {
        m_timers.StartTimer(kPaceTimer, WaitUntilMs(now + wait, now));
        return false;
    }
    if (!m_retries.empty()) {
        const std::size_t slot = m_retries.front();
        ++m_slots[slot].tries;
        if (!SendProbe(slot)) {
            --m_slots[slot].tries;
            return false;
        }
        m_retries.pop_front();
    } else {
        if (m_freeSlots.empty() || InFlight() >= m_limit) return false;
        if (m_pending.empty() && !m_targetsDone) DrawBlock();
        if (m_pending.empty()) return false;
        const std::size_t slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        m_slots[slot] = CSlot{};
        m_slots[slot].sequence = m_pending.back();
        m_slots[slot].tries = 1;
        m_pending.pop_back();
        if (!SendProbe(slot)) {
            m_pending.push_back(m_slots[slot].sequence);
            m_freeSlots.push_back(slot);
            return false;
        }
    }
    m_pacer.Sent(now);
    return m_running;
}

CProbeWaitPlan CProbeSchedule::PlanOf(const CSlot& probe) const {
    const auto learned = probe.key.empty() ? m_learned.end() : m_learned.find(probe.key);
    return CProbeWaitPlan(learned == m_learned.end() ? nullptr : &learned->second,
                          PromiseMs(kAnswerWait), UnlearnedTries());
}

// The plan's step after the tries sent, but never less than the try's own share of it: a try
// that went late (paced, or waiting for a descriptor) still gets its whole wait.
std::uint64_t CProbeSchedule::AnswerDeadlineUs(const CSlot& probe, std::uint64_t nowUs) const {
    const CProbeWaitPlan plan = PlanOf(probe);
    const std::uint64_t stepUs = plan.StepUs(probe.tries);
    const std::uint64_t previousUs = probe.tries > 1 ? plan.StepUs(probe.tries - 1) : 0;
    const std::uint64_t ownUs = stepUs > previousUs ? stepUs - previousUs : stepUs;
    return std::max(probe.firstUs + stepUs, std::min(probe.startUs, nowUs) + ownUs);
}

void CProbeSchedule::Wait(std::size_t slot, EWait wait) {
    Unwait(slot);
    CSlot& probe = m_slots[slot];
    probe.startUs = m_timers.NowUs();
    if (wait == kAnswerWait && probe.tries == 1) {
        probe.firstUs = probe.startUs;
        probe.key = LearnKey(slot);
    }
    probe.deadlineUs = wait == kAnswerWait
                           ? AnswerDeadlineUs(probe, probe.startUs)
                           : probe.startUs + std::uint64_t{PromiseMs(wait)} * 1000;
    probe.wait = wait;
    m_deadlines.emplace(probe.deadlineUs, slot);
    if (!m_advancing) ArmTimer();  // Advance arms it when it ends
}

void CProbeSchedule::Unwait(std::size_t slot) {
    CSlot& probe = m_slots[slot];
    if (probe.wait != kNoWait) m_deadlines.erase({probe.deadlineUs, slot});
    probe.wait = kNoWait;
}

void CProbeSchedule::Answered(std::size_t slot) {
    const CSlot& probe = m_slots[slot];
    if (probe.tries == 1 && probe.wait == kAnswerWait && !probe.key.empty()) {
        Learn(probe.key, m_timers.NowUs() - probe.startUs);
    }
}

// A target's first round trip also shortens the waits of its probes in flight, which began
// with the page's time-out.
void CProbeSchedule::Learn(const std::string& key, std::uint64_t roundTripUs) {
    auto [learned, added] = m_learned.try_emplace(key);
    learned->second.Add(roundTripUs);
    if (!added) return;
    m_learnedOrder.push_back(key);
    if (m_learnedOrder.size() > kLearnedTargets) {
        m_learned.erase(m_learnedOrder.front());
        m_learnedOrder.pop_front();
    }
    const std::uint64_t now = m_timers.NowUs();
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
        CSlot& probe = m_slots[slot];
        if (probe.wait != kAnswerWait || probe.key != key) continue;
        const std::uint64_t deadline = AnswerDeadlineUs(probe, now);
        if (deadline >= probe.deadlineUs) continue;
        m_deadlines.erase({probe.deadlineUs, slot});
        probe.deadlineUs = deadline;
        m_deadlines.emplace(deadline, slot);
    }
}

void CProbeSchedule::Decide(std::size_t slot) {
    Unwait(slot);
    m_decided.insert(m_slots[slot].sequence);
    m_freeSlots.push_back(slot);
    Advance();
}

void CProbeSchedule::DecideFailed(std::size_t slot) {
    Unwait(slot);
    m_decided.insert(m_slots[slot].sequence);
}

void CProbeSchedule::ShrinkTo(std::size_t count) {
    m_limit = std::max<std::size_t>(count, 1);
}

void CProbeSchedule::OnProbeTimer(UINT id) {
    if (!m_running) return;
    if (id == kWaitTimer) {
        m_armedUs = 0;
        const std::uint64_t now = m_timers.NowUs();
        while (m_running && !m_deadlines.empty() && m_deadlines.begin()->first <= now) {
            Expire(m_deadlines.begin()->second, now);
        }
    }
    Advance();
}

// A wait is over: a probe whose target's wait grew meanwhile waits on; a silent one is tried
// again while its plan has tries left; else the engine ends it.
void CProbeSchedule::Expire(std::size_t slot, std::uint64_t nowUs) {
    CSlot& probe = m_slots[slot];
    if (probe.wait == kLaterWait) return Expired(slot, kLaterWait);
    const std::uint64_t deadline = AnswerDeadlineUs(probe, nowUs);
    if (deadline > nowUs) {
        m_deadlines.erase({probe.deadlineUs, slot});
        probe.deadlineUs = deadline;
        m_deadlines.emplace(deadline, slot);
        return;
    }
    if (probe.tries < PlanOf(probe).Tries()) {
        Unwait(slot);
        m_retries.push_back(slot);
        return;
    }
    Expired(slot, kAnswerWait);
}

void CProbeSchedule::ArmTimer() {
    if (m_deadlines.empty()) {
        if (m_armedUs != 0) m_timers.StopTimer(kWaitTimer);
        m_armedUs = 0;
        return;
    }
    const std::uint64_t deadline = m_deadlines.begin()->first;
    // A timer that ticks too early only arms itself again: it is moved only to an earlier
    // deadline, which spares a timer change for nearly every answer.
    if (m_armedUs != 0 && m_armedUs <= deadline) return;
    m_timers.StartTimer(kWaitTimer, WaitUntilMs(deadline, m_timers.NowUs()));
    m_armedUs = deadline;
}
