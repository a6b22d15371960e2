#include "foundation/probe_timing.h"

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
