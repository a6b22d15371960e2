#include "probes/probe_timing.h"

#include <gtest/gtest.h>

namespace {

TEST(RoundTripEstimate, ThePageTimeOutUntilTheFirstAnswer) {
    CRoundTripEstimate estimate;
    EXPECT_FALSE(estimate.HasSamples());
    EXPECT_EQ(estimate.TimeoutMs(5, 5000), 5000u);
}

TEST(RoundTripEstimate, SmoothedRoundTripPlusFourDeviationsWithinFloorAndCeiling) {
    const struct {
        std::vector<std::uint64_t> samplesUs;
        std::uint32_t floorMs, ceilingMs, expectedMs;
    } cases[] = {
        // One answer of 10 ms: 10 + 4 * 5.
        {{10000}, 5, 5000, 30},
        // Steady answers shrink the deviation: 10 + 4 * 5 * 0.75^3 = 18.4, rounded up.
        {{10000, 10000, 10000, 10000}, 5, 5000, 19},
        // A jump raises both: srtt 10 + 30/8, deviation 0.75 * 5 + 0.25 * 30.
        {{10000, 40000}, 5, 5000, 59},
        // Loopback answers of 50 us stay at the floor.
        {{50, 60, 40}, 5, 5000, 5},
        // A slow network meets the ceiling.
        {{3000000}, 5, 5000, 5000},
        // A floor above the ceiling gives way to it.
        {{100}, 10, 3, 3},
    };
    for (const auto& c : cases) {
        CRoundTripEstimate estimate;
        for (std::uint64_t sample : c.samplesUs) estimate.Add(sample);
        EXPECT_EQ(estimate.TimeoutMs(c.floorMs, c.ceilingMs), c.expectedMs) << c.samplesUs.size();
    }
}

TEST(ProbeWaitPlan, WithNothingLearnedTheProbeIsSilentOnlyAfterThePromise) {
    // Retries inside five seconds with a back-off of 1.5: at 0.5, 1.25 and 2.375 s.
    const CProbeWaitPlan retried(nullptr, 5000, 4);
    EXPECT_FALSE(retried.Learned());
    ASSERT_EQ(retried.Tries(), 4);
    EXPECT_EQ(retried.StepUs(1), 500000u);
    EXPECT_EQ(retried.StepUs(2), 1250000u);
    EXPECT_EQ(retried.StepUs(3), 2375000u);
    EXPECT_EQ(retried.StepUs(4), 5000000u);
    // An engine whose retry would lose the first try's answer sends one try for it all.
    const CProbeWaitPlan single(nullptr, 5000, 1);
    ASSERT_EQ(single.Tries(), 1);
    EXPECT_EQ(single.StepUs(1), 5000000u);
    // A target with no answer yet learned nothing, whatever other targets answered.
    const CRoundTripEstimate none;
    EXPECT_EQ(CProbeWaitPlan(&none, 5000, 4).StepUs(4), 5000000u);
}

TEST(ProbeWaitPlan, ALearnedWaitIsRetriedOnceWithBackOffWhileThreeFitInThePromise) {
    const struct {
        std::uint64_t roundTripUs;
        bool learned;
        std::uint64_t retryUs, silentUs;
    } cases[] = {
        // 30 ms: 30 + 4 * 15 = 90 ms, below the floor of 100 ms.
        {30000, true, 100000, 300000},
        // 200 ms: 200 + 4 * 100 = 600 ms; silent after 1.8 s.
        {200000, true, 600000, 1800000},
        // 1 s: 3 s, and three of them do not fit in five seconds: the promise holds.
        {1000000, false, 500000, 5000000},
    };
    for (const auto& c : cases) {
        CRoundTripEstimate estimate;
        estimate.Add(c.roundTripUs);
        const CProbeWaitPlan plan(&estimate, 5000, 4);
        EXPECT_EQ(plan.Learned(), c.learned) << c.roundTripUs;
        EXPECT_EQ(plan.StepUs(1), c.retryUs) << c.roundTripUs;
        EXPECT_EQ(plan.StepUs(plan.Tries()), c.silentUs) << c.roundTripUs;
    }
}

TEST(ProbePacer, SpacesProbesEvenlyAndNeverWaitsWithoutALimit) {
    CProbePacer unlimited;
    unlimited.Sent(1000);
    EXPECT_EQ(unlimited.WaitUs(1000), 0u);
    CProbePacer pacer;
    pacer.SetRate(100);  // one each 10 ms
    EXPECT_EQ(pacer.WaitUs(0), 0u);
    pacer.Sent(0);
    EXPECT_EQ(pacer.WaitUs(4000), 6000u);
    pacer.Sent(10000);
    EXPECT_EQ(pacer.WaitUs(10000), 10000u);
    // A pause does not save up probes for a burst.
    EXPECT_EQ(pacer.WaitUs(50000), 0u);
    pacer.Sent(50000);
    EXPECT_EQ(pacer.WaitUs(50000), 10000u);
}

}  // namespace
