// CProbeSchedule: the part that every engine with many probes at once shares. It numbers the
// targets in the order the one-at-a-time engine would probe them and keeps up to N probes in
// flight, each in a slot; it hands the decided probes back in that order, each as soon as it
// and every probe before it are decided, one at a time (the owner of an outcome calls
// Continue when it is done with it); it ends the waits that are over and sends the retries,
// with the wait rule of probe_timing.h and the round trips it learns for each target; it
// paces the probes by the rate limit.
//
// Targets are taken in blocks of kBlock and sent in a shuffled order within the block (as the
// peers do), so that a silent stretch of targets does not starve the time-outs of the answers
// they learn from. A block is taken only while fewer than kBlock + 4N targets wait to be
// handed back, and the round trips of at most kLearnedTargets targets are kept (the oldest
// go first: a target forgotten waits the page's time-out again), so memory stays flat however
// many targets a run has. Stop ends every probe at once.
//
// The engine kind says how a probe is sent and what its outcome holds (the hooks below);
// CProbeSet (probe_set.h) keeps its targets and outcomes by sequence number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "probes/probe_timing.h"
#include "probes/probe_window.h"
#include "probes/probes_at_once.h"

class CProbeSchedule : protected IProbeHandler {
public:
    // Two kinds of wait: for the first answer (with its retries), and, where a probe has a
    // second stage (a connected port), for what comes after it (the page's wait, not learned:
    // how long a service takes to speak is no round trip).
    enum EWait { kNoWait = -1, kAnswerWait = 0, kLaterWait = 1 };

protected:
    // timers: the clock and timers to run by instead of the window's (a test's own, which
    // outlives the schedule); nullptr: the window's.
    CProbeSchedule(platform::CEventLoop& loop, std::string windowName,
                   IProbeTimers* timers = nullptr);
    ~CProbeSchedule();
    CProbeSchedule(const CProbeSchedule&) = delete;
    CProbeSchedule& operator=(const CProbeSchedule&) = delete;

    // Starts a run with up to atOnce probes in flight, brought into the range of "Probes At
    // Once" (SlotCount), and at most perSecond probes a second (0: no limit).
    void StartSchedule(int atOnce, std::uint32_t perSecond);
    static std::size_t SlotCount(int atOnce) {
        return static_cast<std::size_t>(kProbesAtOnce.Clamp(atOnce));
    }
    void StopSchedule();
    void Continue();
    // Probes in flight now.
    std::size_t InFlight() const { return m_slots.size() - m_freeSlots.size(); }
    bool ScheduleRunning() const { return m_running; }

    // Hooks. TakeTarget keeps the next target under its sequence number (false: the run has
    // no more); SendProbe sends the first try (Tries 1) of the slot's sequence or its retry
    // (false: not now, the probe waits for another one to end); Expired ends a wait that is
    // over (kAnswerWait after the last try, or kLaterWait), calling Decide; HandOver gives a
    // decided probe's outcome to the owner (true: the owner holds it until Continue);
    // ScheduleDone: everything was handed over.
    virtual bool TakeTarget(std::uint64_t sequence) = 0;
    virtual bool SendProbe(std::size_t slot) = 0;
    virtual void Expired(std::size_t slot, EWait wait) = 0;
    virtual bool HandOver(std::uint64_t sequence) = 0;
    virtual void ScheduleDone() = 0;
    // The wait the page promises for each kind, in milliseconds.
    virtual std::uint32_t PromiseMs(EWait wait) const = 0;
    // The tries sent within the promise while nothing is learned of the target: the retries
    // of probe_timing.h where an answer to an earlier try still counts, else 1.
    virtual int UnlearnedTries() const { return CProbeWaitPlan::kMostTries; }
    // The target whose round trips the slot's probe learns from and waits by (read when its
    // first try waits); "" for a probe that learns nothing.
    virtual std::string LearnKey(std::size_t slot) const = 0;
    void OnProbeSelect(platform::SOCKET, long, int) override {}

    std::uint64_t Sequence(std::size_t slot) const { return m_slots[slot].sequence; }
    int Tries(std::size_t slot) const { return m_slots[slot].tries; }
    // The probe's wait starts now (a try was sent, or the second stage began).
    void Wait(std::size_t slot, EWait wait);
    // The probe is decided: its slot is free again and its outcome can be handed over.
    void Decide(std::size_t slot);
    // The probe failed in a way that ends the run once it is handed over; its slot stays.
    void DecideFailed(std::size_t slot);
    // Fewer probes at once from now on (the descriptors ran out).
    void ShrinkTo(std::size_t count);
    // The slot's probe was answered: a first try's answer teaches its target's round trip.
    void Answered(std::size_t slot);
    // The window the probes' sockets notify.
    platform::HWND Handle() const { return m_window.Handle(); }

private:
    struct CSlot {
        std::uint64_t sequence = 0;
        int tries = 0;
        std::uint64_t firstUs = 0;     // the first try went
        std::uint64_t startUs = 0;     // the current wait began
        std::uint64_t deadlineUs = 0;  // the current wait ends
        EWait wait = kNoWait;
        std::string key;
    };
    static constexpr platform::UINT kWaitTimer = 1;
    static constexpr platform::UINT kPaceTimer = 3;

    static constexpr std::uint64_t kBlock = 16384;
    static constexpr std::size_t kLearnedTargets = 4096;

    void OnProbeTimer(platform::UINT id) override;
    void DrawBlock();
    void Advance();
    bool LaunchOne();
    bool DeliverNext();
    void Unwait(std::size_t slot);
    void Expire(std::size_t slot, std::uint64_t nowUs);
    CProbeWaitPlan PlanOf(const CSlot& probe) const;
    std::uint64_t AnswerDeadlineUs(const CSlot& probe, std::uint64_t nowUs) const;
    void Learn(const std::string& key, std::uint64_t roundTripUs);
    void ArmTimer();

    CProbeWindow m_window;
    IProbeTimers& m_timers;
    bool m_running = false;
    bool m_holding = false;  // the owner holds an outcome
    bool m_advancing = false;
    bool m_targetsDone = false;
    std::size_t m_limit = 1;
    std::uint64_t m_nextSequence = 0;
    std::uint64_t m_nextDelivery = 0;
    std::vector<CSlot> m_slots;
    std::vector<std::size_t> m_freeSlots;
    std::deque<std::size_t> m_retries;
    std::vector<std::uint64_t> m_pending;  // taken, not yet sent, in the order they go
    std::minstd_rand m_shuffle;
    std::set<std::pair<std::uint64_t, std::size_t>> m_deadlines;  // of the waiting slots
    std::uint64_t m_armedUs = 0;  // deadline the wait timer is set for (0: none)
    std::set<std::uint64_t> m_decided;
    std::unordered_map<std::string, CRoundTripEstimate> m_learned;
    std::deque<std::string> m_learnedOrder;  // oldest first
    CProbePacer m_pacer;
};
