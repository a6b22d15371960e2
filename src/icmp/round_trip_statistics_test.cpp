/*
 * Checks the figures against values worked out by hand, then the edges: no answers, a single one,
 * extreme round trips and a long run. Percentiles are compared with a tolerance because they come
 * from buckets, save where the extremes give them exactly.
 */
#include "icmp/round_trip_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RoundTripStatisticsTest, FiguresOfAFewAnswersAndALoss) {
    CRoundTripStatistics s;
    for (double ms : {10.0, 12.0, 11.0}) s.AddAnswer(ms);
    s.AddLost();
    s.AddAnswer(15.0);
    EXPECT_EQ(s.Sent(), 5);
    EXPECT_EQ(s.Received(), 4);
    // One lost of five sent.
    EXPECT_DOUBLE_EQ(s.LossPercent(), 20.0);
    EXPECT_DOUBLE_EQ(s.Last(), 15.0);
    EXPECT_DOUBLE_EQ(s.Best(), 10.0);
    EXPECT_DOUBLE_EQ(s.Worst(), 15.0);
    EXPECT_DOUBLE_EQ(s.Mean(), 12.0);
    // Sample deviation of 10, 12, 11, 15: squares 4 + 0 + 1 + 9 over 3.
    EXPECT_NEAR(s.StandardDeviation(), std::sqrt(14.0 / 3), 1e-12);
    // The lost probe does not break the pairs: |12-10| + |11-12| + |15-11| over 3.
    EXPECT_NEAR(s.Jitter(), 7.0 / 3, 1e-12);
}

TEST(RoundTripStatisticsTest, NothingAnswered) {
    CRoundTripStatistics s;
    EXPECT_DOUBLE_EQ(s.LossPercent(), 0);
    EXPECT_DOUBLE_EQ(s.Percentile(95), 0);
    s.AddLost();
    s.AddLost();
    EXPECT_DOUBLE_EQ(s.LossPercent(), 100);
    EXPECT_DOUBLE_EQ(s.StandardDeviation(), 0);
    EXPECT_DOUBLE_EQ(s.Jitter(), 0);
    s.AddAnswer(3.0);
    EXPECT_DOUBLE_EQ(s.StandardDeviation(), 0);  // one answer has no deviation
    EXPECT_DOUBLE_EQ(s.Percentile(50), 3.0);     // kept within best and worst
}

TEST(RoundTripStatisticsTest, PercentilesWithinHalfAPercent) {
    struct {
        double percent, expected;
    } cases[] = {{95, 950}, {50, 500}, {99, 990}, {100, 1000}, {0.1, 1}, {1, 10}};
    CRoundTripStatistics s;
    // With the values 1 to 1000, the rank equals the expected round trip: 95 percent is rank 950,
    // and 0.1 percent is rank 1.
    for (int i = 1000; i >= 1; --i) s.AddAnswer(i);  // 1 .. 1000 ms, in any order
    for (const auto& c : cases) {
        EXPECT_NEAR(s.Percentile(c.percent), c.expected, c.expected * 0.005) << c.percent;
    }
}

TEST(RoundTripStatisticsTest, ExtremesGoToTheEndBuckets) {
    CRoundTripStatistics s;
    s.AddAnswer(0.0);
    s.AddAnswer(-1.0);  // a stamp before the send (a clock step) counts as 0
    s.AddAnswer(1e9);   // beyond the last bucket
    EXPECT_DOUBLE_EQ(s.Best(), 0.0);
    EXPECT_DOUBLE_EQ(s.Percentile(100), 1e9);
    // Rank ceil(1.5) = 2 falls in bucket 0, which holds both zeros and has its middle at 0.005 ms.
    EXPECT_LE(s.Percentile(50), 0.01);
}

TEST(RoundTripStatisticsTest, ADayOfProbesKeepsItsPrecision) {
    CRoundTripStatistics s;
    // A spread of 0.1 around a mean near 10000 would suffer if the deviation were taken as the
    // difference of two huge sums of squares. Neighbours always differ by 0.2, hence the jitter.
    for (int i = 0; i < 86400; ++i) s.AddAnswer(i % 2 == 0 ? 10000.1 : 10000.3);
    EXPECT_NEAR(s.Mean(), 10000.2, 1e-6);
    EXPECT_NEAR(s.StandardDeviation(), 0.1, 1e-4);
    EXPECT_NEAR(s.Jitter(), 0.2, 1e-6);
}
