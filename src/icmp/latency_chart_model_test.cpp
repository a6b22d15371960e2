/*
 * Feeds made-up rounds straight into the chart model and checks the series, the window and the
 * values derived from them. Round times count from a fixed start, so no result depends on the
 * clock or a network. The cases cover a ping with losses, zooming and scrolling, a trace with a
 * lossy hop, and the memory bound over more than a day of rounds.
 */
#include "icmp/latency_chart_model.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kStart = 1798958400000;

CMonitorProbe Probe(int hop, bool answered, std::string address, double ms, bool target = false) {
    CMonitorProbe probe;
    probe.hop = hop;
    probe.answered = answered;
    probe.fromTarget = target;
    probe.address = std::move(address);
    probe.roundTripMs = ms;
    return probe;
}

CMonitorRound PingRound(int number, bool answered, double ms) {
    // Round 1 starts at kStart itself, so round n lies n - 1 seconds after it.
    CMonitorRound round{number, kStart + (number - 1) * 1000, {}};
    round.probes.push_back(Probe(0, answered, "", ms));
    return round;
}

}  // namespace

TEST(LatencyChartModelTest, PingPointsGapsAndColumns) {
    CLatencyChartModel model;
    int changes = 0;
    model.Changed.Connect([&] { ++changes; });
    model.OnMonitorStart(IMonitorOutput::kPing);
    for (int n = 1; n <= 20; ++n) model.OnRound(PingRound(n, n % 5 != 0, n));
    // One change for the start and one for each of the 20 rounds.
    EXPECT_EQ(changes, 21);
    ASSERT_NE(model.Shown(), nullptr);
    // Rounds 5, 10, 15 and 20 are lost, which leaves 16 answers.
    EXPECT_EQ(model.Shown()->Points(), 16u);
    EXPECT_EQ(model.Shown()->Lost(), 4u);
    EXPECT_TRUE(model.Following());
    EXPECT_EQ(model.To(), kStart + 19000);
    // The 19 seconds of samples fill the window: the first at the left, the newest at the right.
    EXPECT_EQ(model.From(), kStart);
    const auto columns = model.Columns(190);
    ASSERT_EQ(columns.size(), 190u);
    EXPECT_TRUE(columns.front().answered);
    EXPECT_DOUBLE_EQ(columns.front().lowMs, 1);
    // Round 20 is the newest and was lost, so the last column has a loss and no answer.
    EXPECT_TRUE(columns.back().lost);
    EXPECT_FALSE(columns.back().answered);
    EXPECT_TRUE(columns[179].answered);  // the 19th second: 18 s of 19 into 190 slices
    EXPECT_DOUBLE_EQ(columns[179].highMs, 19);
    // The lost round 20 carries a time of 20, which must not count as an answer.
    EXPECT_DOUBLE_EQ(model.HighestInWindow(), 19);
    // The neighbours are 400 ms and 600 ms away, so the earlier one wins.
    const auto near = model.Nearest(kStart + 2400, 1000);
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(near->timeMs, kStart + 2000);
    EXPECT_FALSE(model.Nearest(kStart + 60000, 1000).has_value());
}

TEST(LatencyChartModelTest, WheelZoomKeepsTheAnchorAndScrollStopsFollowing) {
    CLatencyChartModel model;
    model.OnMonitorStart(IMonitorOutput::kPing);
    // An hour of samples is longer than the default span, so the following window is a full 300 s.
    for (int n = 1; n <= 3600; ++n) model.OnRound(PingRound(n, true, 5));
    const std::int64_t middle = model.From() + CLatencyChartModel::kDefaultSpanMs / 2;
    model.Zoom(1, 0.5);
    EXPECT_FALSE(model.Following());
    // One step in scales the span by 0.8, from 300 s to 240 s. The right edge then lies 30 s
    // before the newest sample, which ends the following.
    EXPECT_EQ(model.To() - model.From(), CLatencyChartModel::kDefaultSpanMs * 8 / 10);
    EXPECT_NEAR(static_cast<double>(model.From() + (model.To() - model.From()) / 2),
                static_cast<double>(middle), 1.0);
    model.Scroll(-1);
    EXPECT_FALSE(model.Following());
    model.Scroll(5);  // past the newest: follows again
    EXPECT_TRUE(model.Following());
    model.Zoom(-100, 1);  // out to the 24 hours, of which the samples cover their hour
    EXPECT_TRUE(model.Following());
    EXPECT_EQ(model.To() - model.From(), 3599 * 1000);
    // The scaled span falls below the minimum and is clamped to it. Anchor 1 holds the right edge
    // at the newest sample, so the window still follows.
    model.Zoom(100, 1);
    EXPECT_EQ(model.To() - model.From(), CLatencyChartModel::kMinSpanMs);
    EXPECT_TRUE(model.Following());
}

TEST(LatencyChartModelTest, TraceShowsTheChosenHopAndLossPerHop) {
    CLatencyChartModel model;
    model.OnMonitorStart(IMonitorOutput::kTrace);
    for (int n = 1; n <= 10; ++n) {
        CMonitorRound round{n, kStart + n * 1000, {}};
        round.probes.push_back(Probe(1, true, "10.0.1.1", 1));
        // Hop 2 answers only the even rounds: 5 of 10 lost, or 50 percent.
        round.probes.push_back(Probe(2, n % 2 == 0, "10.0.2.1", 2));
        round.probes.push_back(Probe(3, true, "10.0.3.1", 3, true));
        model.OnRound(round);
    }
    // Nothing is chosen yet, so the lowest hop is shown.
    EXPECT_EQ(model.SelectedHop(), 1);
    model.SelectHop(2);
    EXPECT_EQ(model.Shown()->Lost(), 5u);
    const auto losses = model.HopLosses();
    ASSERT_EQ(losses.size(), 3u);
    EXPECT_DOUBLE_EQ(losses[1].lossPercent, 50);
    EXPECT_EQ(model.SamplesCsv().substr(0, 22), "Time,Round Trip (ms)\r\n");
}

// A day at one round a second over a path of 10 hops: each series stays in its bound.
TEST(LatencyChartModelTest, ADayOfATenHopTraceStaysWithinTheBound) {
    CLatencyChartModel model;
    model.OnMonitorStart(IMonitorOutput::kTrace);
    CMonitorRound round;
    for (int hop = 1; hop <= 10; ++hop) {
        round.probes.push_back(Probe(hop, true, "10.0.0." + std::to_string(hop), 1.5, hop == 10));
    }
    // Runs ten minutes past a day, so the stores are tested beyond the time they have to cover.
    for (int n = 1; n <= 86400 + 600; ++n) {
        round.number = n;
        round.startMs = kStart + n * 1000LL;
        model.OnRound(round);
    }
    EXPECT_LE(model.MemoryBytes(), 10 * CSampleStore::kDefaultCapacity * 8);
    model.SelectHop(10);
    EXPECT_EQ(model.Shown()->Size(), CSampleStore::kDefaultCapacity);
}
