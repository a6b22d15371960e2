// CProbeSet: a probe schedule (probe_schedule.h) that keeps the targets it has taken and the
// outcomes it has decided, each under its sequence number, for one kind of probe. The kind
// says how to get the next target and how to hand an outcome to its owner; it reads the
// target of a slot when it sends the first try and records the outcome when it decides.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

#include "probes/probe_schedule.h"

template <typename Target, typename Outcome>
class CProbeSet : protected CProbeSchedule {
protected:
    using CProbeSchedule::CProbeSchedule;

    // The next target in order; false when there is none.
    virtual bool NextTarget(Target& target) = 0;
    // Gives a decided outcome to the owner: true when the owner holds it until Continue,
    // false when it needs no hand-over (a closed port).
    virtual bool Deliver(Outcome& outcome) = 0;

    // The target of the slot's probe, until DropTarget (once the first try is out).
    const Target& KeptTarget(std::size_t slot) { return m_targets[Sequence(slot)]; }
    void DropTarget(std::size_t slot) { m_targets.erase(Sequence(slot)); }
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
    bool HandOver(std::uint64_t sequence) final {
        const auto found = m_decided.find(sequence);
        if (found == m_decided.end()) return false;
        Outcome outcome = std::move(found->second);
        m_decided.erase(found);
        return Deliver(outcome);
    }

    std::unordered_map<std::uint64_t, Target> m_targets;  // taken, first try not yet out
    std::map<std::uint64_t, Outcome> m_decided;
};
