// CProbeSet: a probe schedule (probe_schedule.h) that keeps the targets it has taken and the
// outcomes it has decided, each under its sequence number, and a probe of the kind in each
// slot. The kind says how to get the next target, how to send a try and how to hand an
// outcome to its owner. At the first try of a slot its probe starts afresh with the slot's
// target (Probe has a member `target`); the kind records the outcome when it decides.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "probes/probe_schedule.h"

template <typename Target, typename Outcome, typename Probe>
class CProbeSet : protected CProbeSchedule {
protected:
    using CProbeSchedule::CProbeSchedule;

    // Starts the schedule with a fresh probe in every slot.
    void StartSet(int atOnce, std::uint32_t perSecond) {
        m_probes.assign(SlotCount(atOnce), Probe{});
        StartSchedule(atOnce, perSecond);
    }

    // The next target in order; false when there is none.
    virtual bool NextTarget(Target& target) = 0;
    // Sends the try Tries(slot) of the slot's probe, as SendProbe (false: not now; at a first
    // try the target waits for another turn).
    virtual bool SendTry(std::size_t slot) = 0;
    // Gives a decided outcome to the owner: true when the owner holds it until Continue,
    // false when it needs no hand-over (a closed port).
    virtual bool Deliver(Outcome& outcome) = 0;

    Probe& ProbeOf(std::size_t slot) { return m_probes[slot]; }
    const Probe& ProbeOf(std::size_t slot) const { return m_probes[slot]; }
    // Where the slot's outcome goes once it is decided.
    Outcome& OutcomeOf(std::size_t slot) { return m_decided[Sequence(slot)]; }
    void ForgetAll() {
        m_targets.clear();
        m_decided.clear();
    }

private:
    bool TakeTarget(std::uint64_t sequence) final {
        Target target;
        if (!NextTarget(target)) return false;
        m_targets.emplace(sequence, std::move(target));
        return true;
    }
    bool SendProbe(std::size_t slot) final {
        if (Tries(slot) > 1) return SendTry(slot);
        const auto kept = m_targets.find(Sequence(slot));
        Probe& probe = m_probes[slot];
        probe = Probe{};
        probe.target = std::move(kept->second);
        m_targets.erase(kept);
        if (SendTry(slot)) return true;
        m_targets.emplace(Sequence(slot), std::move(probe.target));
        return false;
    }
    bool HandOver(std::uint64_t sequence) final {
        const auto found = m_decided.find(sequence);
        if (found == m_decided.end()) return false;
        Outcome outcome = std::move(found->second);
        m_decided.erase(found);
        return Deliver(outcome);
    }

    std::unordered_map<std::uint64_t, Target> m_targets;  // taken, first try not yet out
    std::map<std::uint64_t, Outcome> m_decided;
    std::vector<Probe> m_probes;  // by slot
};
