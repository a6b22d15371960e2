/*
 * Feeds hand-made rounds to CPathStatistics and checks the resulting rows and text. Answer and
 * Lost build the probes, so each test reads as a list of hops per round.
 */
#include "icmp/path_statistics.h"

#include <gtest/gtest.h>

namespace {

CMonitorProbe Answer(int hop, std::string address, double ms, bool target = false) {
    CMonitorProbe probe;
    probe.hop = hop;
    probe.answered = true;
    probe.fromTarget = target;
    probe.address = std::move(address);
    probe.roundTripMs = ms;
    return probe;
}

CMonitorProbe Lost(int hop) {
    CMonitorProbe probe;
    probe.hop = hop;
    return probe;
}

}  // namespace

TEST(PathStatisticsTest, HopsEndAtTheTargetAndLoadBalancedHopsShowEveryAddress) {
    CPathStatistics path;
    path.Add({1,
              0,
              {Answer(1, "10.0.1.1", 1.04), Lost(2), Answer(3, "10.0.3.2", 3.0, true),
               Answer(4, "10.0.3.2", 3.1, true)}});
    path.Add({2,
              1000,
              {Answer(1, "10.0.1.1", 1.26), Answer(2, "10.0.2.1", 2.0),
               Answer(3, "10.0.3.2", 3.2, true)}});
    path.Add({3,
              2000,
              {Answer(1, "10.0.1.9", 1.1), Answer(2, "10.0.2.1", 2.0),
               Answer(3, "10.0.3.2", 3.4, true)}});
    // The name comes after the rounds, and must reach the second address of hop 1 while the first
    // stays unnamed.
    path.SetHostName("10.0.1.9", "other.test");
    EXPECT_EQ(path.Rounds(), 3);
    EXPECT_EQ(path.TargetHop(), 3);
    const auto rows = path.TableRows();
    // Hop 1 takes two rows for its two addresses, hops 2 and 3 one each; hop 4 lies beyond the
    // target and is cut.
    ASSERT_EQ(rows.size(), 4u);
    // From 1.04, 1.26 and 1.1 ms: the mean is 3.4 / 3, the deviation about 0.11, and the jitter
    // (0.22 + 0.16) / 2 = 0.19, shown as 0.2.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "10.0.1.1", "", "0.0", "3", "1.1", "1.1",
                                                 "1.0", "1.3", "0.1", "0.2"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"", "10.0.1.9", "other.test", "", "", "", "", "",
                                                 "", "", ""}));
    EXPECT_EQ(rows[2][0], "2");
    // One of three probes was lost.
    EXPECT_EQ(rows[2][3], "33.3");
    EXPECT_EQ(rows[2][4], "3");
    EXPECT_EQ(rows[3][1], "10.0.3.2");
    EXPECT_EQ(rows[3][6], "3.2");
}

TEST(PathStatisticsTest, AHopThatNeverAnsweredShowsNoResponse) {
    CPathStatistics path;
    path.Add({1, 0, {Lost(1), Lost(2)}});
    const auto rows = path.TableRows();
    // No target answered, so no hop is cut off.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "", "No response", "100.0", "1", "", "", "",
                                                 "", "", ""}));
    EXPECT_EQ(path.TableText().substr(0, 8), "Hop\tAddr");
    EXPECT_EQ(
        path.TableText().find("2\t\tNo response\t100.0\t1\t\t\t\t\t\t\r\n") != std::string::npos,
        true);
}
