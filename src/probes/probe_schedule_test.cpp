#include "probes/probe_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/event_loop.h"
#include "probes/probe_set.h"

namespace {

using platform::UINT;

// A clock that moves only when the test says so, with the schedule's one-shot timers (the
// first base of a fake owner, so that it is there before the schedule).
class CFakeTimers : public IProbeTimers {
public:
    std::uint64_t NowUs() const override { return m_nowUs; }
    bool StartTimer(UINT id, UINT milliseconds) override {
        m_due[id] = m_nowUs + std::uint64_t{milliseconds} * 1000;
        return true;
    }
    void StopTimer(UINT id) override { m_due.erase(id); }

    // Milliseconds since the test began.
    std::uint64_t Ms() const { return (m_nowUs - kOriginUs) / 1000; }
    bool Armed() const { return !m_due.empty(); }
    // Moves the clock on, ticking each timer that falls due on the way at its deadline.
    void Pass(std::uint64_t milliseconds, IProbeHandler& handler) {
        const std::uint64_t endUs = m_nowUs + milliseconds * 1000;
        for (;;) {
            const auto next = std::min_element(
                m_due.begin(), m_due.end(), [](auto& a, auto& b) { return a.second < b.second; });
            if (next == m_due.end() || next->second > endUs) break;
            const UINT id = next->first;
            m_nowUs = std::max(m_nowUs, next->second);
            m_due.erase(next);
            handler.OnProbeTimer(id);
        }
        m_nowUs = endUs;
    }

private:
    static constexpr std::uint64_t kOriginUs = 1'000'000'000;
    std::uint64_t m_nowUs = kOriginUs;
    std::map<UINT, std::uint64_t> m_due;
};

// An owner of a schedule whose probes are answered when the test says so. Its sends fail, as
// a socket does on EMFILE, while `descriptors` probes are open: the schedule then runs fewer
// at once.
class CFakeProbes : private CFakeTimers, public CProbeSchedule {
public:
    struct CSend {
        std::uint64_t sequence;
        int tries;
        std::uint64_t atMs;
    };
    struct CSilent {
        std::uint64_t sequence;
        std::uint64_t atMs;
    };

    explicit CFakeProbes(platform::CEventLoop& loop)
        : CProbeSchedule(loop, "Fake Probes Window", this) {}

    void Start(int atOnce, std::uint32_t perSecond = 0) { StartSchedule(atOnce, perSecond); }
    void Stop() { StopSchedule(); }
    void Next() { Continue(); }
    using CProbeSchedule::InFlight;
    using CProbeSchedule::ScheduleRunning;
    void Tick(std::uint64_t milliseconds) { Pass(milliseconds, *this); }
    using CFakeTimers::Ms;
    bool TimersArmed() const { return Armed(); }

    // The probe of the sequence in flight is answered now.
    void Answer(std::uint64_t sequence) {
        const auto found = m_slotOf.find(sequence);
        ASSERT_NE(found, m_slotOf.end()) << sequence;
        const std::size_t slot = found->second;
        m_slotOf.erase(found);
        --m_open;
        Answered(slot);
        Decide(slot);
    }
    std::vector<std::uint64_t> SentSequences() const {
        std::vector<std::uint64_t> sequences;
        for (const CSend& send : sends) sequences.push_back(send.sequence);
        return sequences;
    }

    // The run.
    std::uint64_t targets = 0;
    std::uint32_t answerMs = 1000;
    int unlearnedTries = CProbeWaitPlan::kMostTries;
    int descriptors = INT_MAX;
    std::function<std::string(std::uint64_t)> keyOf = [](std::uint64_t) { return "host"; };
    std::function<bool(std::uint64_t)> answersAtOnce = [](std::uint64_t) { return false; };
    bool holdOutcomes = false;
    std::function<void(std::uint64_t)> onHandOver = [](std::uint64_t) {};

    // What the schedule did.
    std::uint64_t taken = 0;
    std::vector<CSend> sends;
    std::vector<CSilent> silent;
    std::vector<std::uint64_t> handedOver;
    std::size_t mostInFlight = 0;
    bool done = false;

private:
    bool TakeTarget(std::uint64_t sequence) override {
        if (sequence >= targets) return false;
        EXPECT_EQ(sequence, taken);
        ++taken;
        return true;
    }
    bool SendProbe(std::size_t slot) override {
        const std::uint64_t sequence = Sequence(slot);
        if (Tries(slot) == 1 && m_open >= descriptors) {
            ShrinkTo(static_cast<std::size_t>(m_open));
            return false;
        }
        if (Tries(slot) == 1) ++m_open;
        sends.push_back({sequence, Tries(slot), Ms()});
        m_slotOf[sequence] = slot;
        mostInFlight = std::max(mostInFlight, InFlight());
        Wait(slot, kAnswerWait);
        if (answersAtOnce(sequence)) Answer(sequence);
        return true;
    }
    void Expired(std::size_t slot, EWait) override {
        silent.push_back({Sequence(slot), Ms()});
        m_slotOf.erase(Sequence(slot));
        --m_open;
        Decide(slot);
    }
    bool HandOver(std::uint64_t sequence) override {
        handedOver.push_back(sequence);
        onHandOver(sequence);
        return holdOutcomes;
    }
    void ScheduleDone() override { done = true; }
    std::uint32_t PromiseMs(EWait) const override { return answerMs; }
    int UnlearnedTries() const override { return unlearnedTries; }
    std::string LearnKey(std::size_t slot) const override { return keyOf(Sequence(slot)); }

    std::unordered_map<std::uint64_t, std::size_t> m_slotOf;
    int m_open = 0;
};

std::vector<std::uint64_t> Sequences(std::uint64_t count) {
    std::vector<std::uint64_t> sequences(count);
    std::iota(sequences.begin(), sequences.end(), 0);
    return sequences;
}

class ProbeScheduleTest : public testing::Test {
protected:
    platform::CEventLoop m_loop;
    CFakeProbes m_probes{m_loop};
};

// Nothing learned, an engine whose earlier tries count sends its retries inside the page's
// wait with a back-off (at a tenth of it, then 1.5 times the gap); one that counts only the
// last try sends one. A target whose round trip is learned gets one retry after the learned
// wait and is silent after twice as long again.
TEST_F(ProbeScheduleTest, ASilentProbeIsTriedAgainAsItsPlanSays) {
    const struct {
        int unlearnedTries;
        std::vector<std::uint64_t> triesAtMs;
    } cases[] = {
        {CProbeWaitPlan::kMostTries, {0, 100, 250, 475}},
        {1, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlearnedTries);
        platform::CEventLoop loop;
        CFakeProbes probes(loop);
        probes.targets = 1;
        probes.unlearnedTries = c.unlearnedTries;
        probes.Start(4);
        probes.Tick(999);
        EXPECT_TRUE(probes.silent.empty());
        probes.Tick(1);
        std::vector<std::uint64_t> atMs;
        for (std::size_t i = 0; i < probes.sends.size(); ++i) {
            EXPECT_EQ(probes.sends[i].tries, static_cast<int>(i) + 1);
            atMs.push_back(probes.sends[i].atMs);
        }
        EXPECT_EQ(atMs, c.triesAtMs);
        ASSERT_EQ(probes.silent.size(), 1u);
        EXPECT_EQ(probes.silent[0].atMs, 1000u);
        EXPECT_TRUE(probes.done);
    }

    // Two probes of one target, one after the other: the first answer, after 10 ms, teaches
    // a wait of 100 ms (the floor), which fits three times into the page's second.
    m_probes.targets = 2;
    m_probes.unlearnedTries = 1;
    m_probes.Start(1);
    m_probes.Tick(10);
    const std::uint64_t first = m_probes.sends.at(0).sequence;
    m_probes.Answer(first);
    ASSERT_EQ(m_probes.sends.size(), 2u);
    const std::uint64_t second = m_probes.sends[1].sequence;
    EXPECT_EQ(second, 1 - first);
    m_probes.Tick(99);
    EXPECT_EQ(m_probes.sends.size(), 2u);
    m_probes.Tick(1);
    ASSERT_EQ(m_probes.sends.size(), 3u);
    EXPECT_EQ(m_probes.sends[2].sequence, second);
    EXPECT_EQ(m_probes.sends[2].tries, 2);
    EXPECT_EQ(m_probes.sends[2].atMs, 110u);
    m_probes.Tick(199);
    EXPECT_TRUE(m_probes.silent.empty());
    m_probes.Tick(1);
    ASSERT_EQ(m_probes.silent.size(), 1u);
    EXPECT_EQ(m_probes.silent[0].sequence, second);
    EXPECT_EQ(m_probes.silent[0].atMs, 310u);
    EXPECT_EQ(m_probes.sends.size(), 3u);
    EXPECT_EQ(m_probes.handedOver, Sequences(2));
    EXPECT_TRUE(m_probes.done);
}

// Probes decided out of order reach the owner in order, each once every probe before it is
// decided, one at a time while the owner holds one.
TEST_F(ProbeScheduleTest, OutcomesAreHandedOverInOrderOneAtATime) {
    m_probes.targets = 5;
    m_probes.holdOutcomes = true;
    m_probes.Start(5);
    EXPECT_EQ(m_probes.InFlight(), 5u);
    for (std::uint64_t sequence : {3, 1, 4}) m_probes.Answer(sequence);
    EXPECT_TRUE(m_probes.handedOver.empty());
    m_probes.Answer(0);
    EXPECT_EQ(m_probes.handedOver, Sequences(1));
    m_probes.Next();
    EXPECT_EQ(m_probes.handedOver, Sequences(2));
    m_probes.Next();
    EXPECT_EQ(m_probes.handedOver, Sequences(2));  // 2 is not decided yet
    m_probes.Answer(2);
    EXPECT_EQ(m_probes.handedOver, Sequences(3));
    m_probes.Next();
    m_probes.Next();
    EXPECT_EQ(m_probes.handedOver, Sequences(5));
    EXPECT_FALSE(m_probes.done);  // the owner still holds the last
    m_probes.Next();
    EXPECT_TRUE(m_probes.done);

    // An owner done with each outcome at once, inside the hand-over.
    platform::CEventLoop loop;
    CFakeProbes eager(loop);
    eager.targets = 5;
    eager.holdOutcomes = true;
    eager.onHandOver = [&](std::uint64_t) { eager.Next(); };
    eager.Start(5);
    for (std::uint64_t sequence : {4, 2, 0, 3, 1}) eager.Answer(sequence);
    EXPECT_EQ(eager.handedOver, Sequences(5));
    EXPECT_TRUE(eager.done);
}

TEST_F(ProbeScheduleTest, NoMoreInFlightThanTheLimitBeforeAndAfterTheShrink) {
    m_probes.targets = 12;
    m_probes.Start(4);
    EXPECT_EQ(m_probes.InFlight(), 4u);
    for (int answered = 0; answered < 4; ++answered) {
        m_probes.Answer(m_probes.sends[static_cast<std::size_t>(answered)].sequence);
        EXPECT_EQ(m_probes.InFlight(), 4u);
    }
    EXPECT_EQ(m_probes.mostInFlight, 4u);
    EXPECT_EQ(m_probes.sends.size(), 8u);

    // A count outside "Probes At Once" is brought into it.
    for (const auto& [atOnce, inFlight] :
         {std::pair{0, 1u}, {-5, 1u}, {1024, 1024u}, {5000, 1024u}}) {
        SCOPED_TRACE(atOnce);
        platform::CEventLoop loop;
        CFakeProbes probes(loop);
        probes.targets = 2000;
        probes.Start(atOnce);
        EXPECT_EQ(probes.InFlight(), inFlight);
    }

    // The descriptors run out after 3: from then on 3 at once, even once more are free.
    platform::CEventLoop loop;
    CFakeProbes probes(loop);
    probes.targets = 20;
    probes.descriptors = 3;
    probes.Start(5);
    EXPECT_EQ(probes.InFlight(), 3u);
    EXPECT_EQ(probes.sends.size(), 3u);
    probes.descriptors = INT_MAX;
    for (std::size_t next = 0; !probes.done; ++next) {
        ASSERT_LT(next, probes.sends.size());
        probes.Answer(probes.sends[next].sequence);
        EXPECT_LE(probes.InFlight(), 3u);
    }
    EXPECT_EQ(probes.mostInFlight, 3u);
    EXPECT_EQ(probes.sends.size(), 20u);  // the probe the shrink held back went later
    EXPECT_EQ(probes.handedOver, Sequences(20));
}

// A silent early target holds back the hand-over: no more than a block and four times the
// probes at once wait for it; once it is decided the run goes on.
TEST_F(ProbeScheduleTest, ABlockIsTakenOnlyWhileTheHandOverKeepsUp) {
    constexpr std::uint64_t kBlock = 16384;
    m_probes.targets = 3 * kBlock;
    m_probes.answerMs = 3'600'000;
    m_probes.answersAtOnce = [](std::uint64_t sequence) { return sequence != 0; };
    m_probes.Start(2);
    EXPECT_EQ(m_probes.taken, kBlock + 4 * 2);
    EXPECT_EQ(m_probes.sends.size(), kBlock + 4 * 2);
    EXPECT_EQ(m_probes.InFlight(), 1u);
    EXPECT_TRUE(m_probes.handedOver.empty());
    // Each target of a block is sent once, in a shuffled order.
    std::vector<std::uint64_t> sent = m_probes.SentSequences();
    EXPECT_NE(sent, Sequences(sent.size()));
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, Sequences(sent.size()));

    // Once it is decided (by its answer, with nothing else in flight), the next block is
    // taken at once.
    m_probes.Answer(0);
    EXPECT_EQ(m_probes.handedOver, Sequences(3 * kBlock));
    EXPECT_EQ(m_probes.taken, 3 * kBlock);
    EXPECT_TRUE(m_probes.done);
}

TEST_F(ProbeScheduleTest, StopEndsEveryProbeInFlight) {
    m_probes.targets = 10;
    m_probes.Start(4);
    EXPECT_EQ(m_probes.InFlight(), 4u);
    EXPECT_TRUE(m_probes.TimersArmed());
    m_probes.Stop();
    EXPECT_FALSE(m_probes.ScheduleRunning());
    EXPECT_EQ(m_probes.InFlight(), 0u);
    EXPECT_FALSE(m_probes.TimersArmed());
    m_probes.Tick(60000);
    EXPECT_EQ(m_probes.sends.size(), 4u);
    EXPECT_TRUE(m_probes.silent.empty());
    EXPECT_TRUE(m_probes.handedOver.empty());
    EXPECT_FALSE(m_probes.done);

    // The owner stops in a hand-over (an outcome that ends the run): nothing follows it.
    platform::CEventLoop loop;
    CFakeProbes probes(loop);
    probes.targets = 4;
    probes.onHandOver = [&](std::uint64_t sequence) {
        if (sequence == 1) probes.Stop();
    };
    probes.Start(4);
    for (std::uint64_t sequence : {1, 0}) probes.Answer(sequence);
    EXPECT_EQ(probes.handedOver, Sequences(2));
    EXPECT_FALSE(probes.TimersArmed());
    probes.Tick(60000);
    EXPECT_EQ(probes.sends.size(), 4u);
    EXPECT_TRUE(probes.silent.empty());
    EXPECT_FALSE(probes.done);
}

TEST_F(ProbeScheduleTest, TheRateLimitSpacesTheProbes) {
    const struct {
        std::uint32_t perSecond;
        std::vector<std::uint64_t> atMs;
    } cases[] = {
        {0, {0, 0, 0, 0}},
        {10, {0, 100, 200, 300}},
        {4, {0, 250, 500, 750}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.perSecond);
        platform::CEventLoop loop;
        CFakeProbes probes(loop);
        probes.targets = 4;
        probes.answerMs = 60000;
        probes.Start(4, c.perSecond);
        probes.Tick(1000);
        std::vector<std::uint64_t> atMs;
        for (const auto& send : probes.sends) atMs.push_back(send.atMs);
        EXPECT_EQ(atMs, c.atMs);
    }
}

// A probe counts as silent only after the page's wait, or after a wait learned from answers
// of its own target: the round trip of one host shortens no wait of another.
TEST_F(ProbeScheduleTest, OnlyAnswersOfTheSameTargetShortenItsWait) {
    m_probes.targets = 3;
    m_probes.unlearnedTries = 1;
    m_probes.keyOf = [](std::uint64_t sequence) { return sequence < 2 ? "a" : "b"; };
    m_probes.Start(3);
    EXPECT_EQ(m_probes.sends.size(), 3u);
    m_probes.Tick(10);
    m_probes.Answer(0);
    // Target a's probe in flight now waits a's 100 ms from its own first try, then once more.
    m_probes.Tick(90);
    ASSERT_EQ(m_probes.sends.size(), 4u);
    EXPECT_EQ(m_probes.sends[3].sequence, 1u);
    EXPECT_EQ(m_probes.sends[3].tries, 2);
    EXPECT_EQ(m_probes.sends[3].atMs, 100u);
    m_probes.Tick(200);
    ASSERT_EQ(m_probes.silent.size(), 1u);
    EXPECT_EQ(m_probes.silent[0].sequence, 1u);
    EXPECT_EQ(m_probes.silent[0].atMs, 300u);
    // Target b learned nothing: one try, silent after the page's second.
    m_probes.Tick(699);
    EXPECT_EQ(m_probes.silent.size(), 1u);
    m_probes.Tick(1);
    ASSERT_EQ(m_probes.silent.size(), 2u);
    EXPECT_EQ(m_probes.silent[1].sequence, 2u);
    EXPECT_EQ(m_probes.silent[1].atMs, 1000u);
    EXPECT_EQ(m_probes.sends.size(), 4u);
    EXPECT_TRUE(m_probes.done);

    // An answer to a retry may answer any try: it teaches nothing, and the next probe of the
    // target waits the page's second with its retries.
    platform::CEventLoop loop;
    CFakeProbes probes(loop);
    probes.targets = 2;
    probes.Start(1);
    probes.Tick(110);
    ASSERT_EQ(probes.sends.size(), 2u);
    probes.Answer(probes.sends[0].sequence);
    probes.Tick(1000);
    std::vector<std::uint64_t> atMs;
    for (std::size_t i = 2; i < probes.sends.size(); ++i) atMs.push_back(probes.sends[i].atMs);
    EXPECT_EQ(atMs, (std::vector<std::uint64_t>{110, 210, 360, 585}));
    ASSERT_EQ(probes.silent.size(), 1u);
    EXPECT_EQ(probes.silent[0].atMs, 1110u);
}

struct CNoteProbe {
    int target = 0;
    std::string note;  // the tries sent
};

// A kind of probe over CProbeSet: its targets are numbers, its outcome the number with the
// probe's note; the first try of `refused` is refused once (as on EMFILE).
class CNoteProbes : private CFakeTimers, public CProbeSet<int, std::string, CNoteProbe> {
public:
    explicit CNoteProbes(platform::CEventLoop& loop)
        : CProbeSet(loop, "Note Probes Window", this) {}

    void Start(int atOnce) { StartSet(atOnce, 0); }
    void Tick(std::uint64_t milliseconds) { Pass(milliseconds, *this); }

    std::vector<int> targets;
    int refused = 0;
    std::vector<std::string> outcomes;
    bool done = false;

private:
    bool NextTarget(int& target) override {
        if (m_next == targets.size()) return false;
        target = targets[m_next++];
        return true;
    }
    bool SendTry(std::size_t slot) override {
        CNoteProbe& probe = ProbeOf(slot);
        if (probe.target == refused && Tries(slot) == 1) {
            refused = 0;
            probe.note = "refused";
            return false;
        }
        probe.note += "t" + std::to_string(Tries(slot));
        Wait(slot, kAnswerWait);
        return true;
    }
    void Expired(std::size_t slot, EWait) override {
        OutcomeOf(slot) = std::to_string(ProbeOf(slot).target) + ":" + ProbeOf(slot).note;
        Decide(slot);
    }
    bool Deliver(std::string& outcome) override {
        outcomes.push_back(outcome);
        return false;
    }
    void ScheduleDone() override { done = true; }
    std::uint32_t PromiseMs(EWait) const override { return 1000; }
    int UnlearnedTries() const override { return 2; }
    std::string LearnKey(std::size_t) const override { return ""; }

    std::size_t m_next = 0;
};

// Each first try starts a fresh probe with the slot's target; a retry goes on with it; a
// first try refused keeps its target for a later turn.
TEST(ProbeSetTest, EachFirstTryStartsAFreshProbeWithItsTarget) {
    platform::CEventLoop loop;
    CNoteProbes probes(loop);
    probes.targets = {10, 20, 30, 40};
    probes.refused = 20;
    probes.Start(2);
    probes.Tick(10000);
    EXPECT_EQ(probes.outcomes,
              (std::vector<std::string>{"10:t1t2", "20:t1t2", "30:t1t2", "40:t1t2"}));
    EXPECT_TRUE(probes.done);
}

}  // namespace
