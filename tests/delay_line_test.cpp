// The delay line of the test support gives the delay, jitter and loss it is asked for:
// measured with iputils ping from h across r to addresses of t, each behind a link of its own,
// and along a chain whose routers each have a line.
//
//   h 10.64.1.1 - 10.64.1.2 r 10.64.2.1 - 10.64.2.2 t (and 10.64.9.1-.5 on t's loopback)
#include <gtest/gtest.h>

#include <future>
#include <regex>
#include <set>

#include "platform/test_support.h"
#include "support/delay_line.h"
#include "support/netns.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

struct CPingFigures {
    double lossPercent = -1, minMs = -1, avgMs = -1, maxMs = -1;
};

// COUNT echo requests 10 ms apart, with the given TTL; the summary of iputils ping.
CPingFigures Ping(const CNetns& from, const std::string& address, int count, int ttl = 64) {
    CRunOptions options = from.Options();
    options.timeout = std::chrono::seconds(90);
    const CRunResult run = RunCommand({"ping", "-n", "-q", "-c", std::to_string(count), "-i",
                                       "0.01", "-W", "3", "-t", std::to_string(ttl), address},
                                      options);
    CPingFigures figures;
    std::smatch match;
    static const std::regex kLoss(R"(([\d.]+)% packet loss)");
    static const std::regex kRtt(R"(= ([\d.]+)/([\d.]+)/([\d.]+)/)");
    if (std::regex_search(run.out, match, kLoss)) figures.lossPercent = std::stod(match[1]);
    if (std::regex_search(run.out, match, kRtt)) {
        figures.minMs = std::stod(match[1]);
        figures.avgMs = std::stod(match[2]);
        figures.maxMs = std::stod(match[3]);
    }
    return figures;
}

class DelayLine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "needs root for network namespaces";
        ASSERT_TRUE(h.Ok() && r.Ok() && t.Ok());
        ASSERT_TRUE(h.Link("10.64.1.1/24", r, "10.64.1.2/24") &&
                    r.Link("10.64.2.1/24", t, "10.64.2.2/24") &&
                    h.Exec("ip route add default via 10.64.1.2") &&
                    t.Exec("ip route add default via 10.64.2.1") &&
                    r.Exec("ip route add 10.64.9.0/24 via 10.64.2.2") &&
                    r.Sysctl("net.ipv4.ip_forward", "1") &&
                    t.AddAddress("10.64.9.1/32,10.64.9.2/32,10.64.9.3/32,10.64.9.4/32", "lo"));
    }
    CNetns h{"dlh"}, r{"dlr"}, t{"dlt"};
    platform::CTempFolder folder{"tarnwick-delay-line-"};
};

TEST_F(DelayLine, GivesEachLinkItsDelayJitterAndLoss) {
    CDelayLine line(r,
                    {{"10.64.9.0/24", 1},
                     {"10.64.9.2/32", 30},
                     {"10.64.9.3/32", 40, 50},
                     {"10.64.9.4/32", 5, 0, 30}},
                    folder.Path());
    ASSERT_TRUE(line.Ok());
    struct CCase {
        const char* address;
        int count;
        double minMs, maxMs;          // every round trip lies between these
        double lossLow, lossHigh;     // the loss measured lies between these
    } cases[] = {
        {"10.64.9.1", 50, 1.0, 10.0, 0, 0},      // the /24 around them: 1 ms
        {"10.64.9.2", 50, 30.0, 40.0, 0, 0},     // the longer prefix wins
        {"10.64.9.3", 200, 20.0, 70.0, 0, 0},    // 40 ms ±50%: 20-60 ms
        {"10.64.9.4", 500, 5.0, 15.0, 22, 38},   // 30% lost (more than 3 sigma either side)
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.address);
        const CPingFigures figures = Ping(h, c.address, c.count);
        EXPECT_GE(figures.lossPercent, c.lossLow);
        EXPECT_LE(figures.lossPercent, c.lossHigh);
        EXPECT_GE(figures.minMs, c.minMs);
        EXPECT_LE(figures.maxMs, c.maxMs);
        if (std::string(c.address) == "10.64.9.3") {
            // The jitter spreads the round trips across its range.
            EXPECT_LT(figures.minMs, 28.0);
            EXPECT_GT(figures.maxMs, 52.0);
        }
    }
    // Unshaped addresses go on as before.
    const CPingFigures direct = Ping(h, "10.64.2.2", 20);
    EXPECT_EQ(direct.lossPercent, 0);
    EXPECT_LT(direct.maxMs, 5.0);
}

// Two programs that send the same tries side by side, and a third after them, lose the same
// ones: a packet's fate follows from its number in its flow, not from what else the line
// carries.
TEST_F(DelayLine, PingsSideBySideLoseTheSameRequests) {
    CDelayLine line(r, {{"10.64.9.4/32", 5, 0, 30}}, folder.Path());
    ASSERT_TRUE(line.Ok());
    constexpr int kCount = 60;
    const auto answered = [&] {
        CRunOptions options = h.Options();
        options.timeout = std::chrono::seconds(60);
        const CRunResult run = RunCommand({"ping", "-n", "-c", std::to_string(kCount), "-i",
                                           "0.01", "-W", "2", "10.64.9.4"},
                                          options);
        std::set<int> sequences;
        static const std::regex kReply(R"(icmp_seq=(\d+))");
        for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), kReply);
             it != std::sregex_iterator(); ++it) {
            sequences.insert(std::stoi((*it)[1]));
        }
        return sequences;
    };
    auto second = std::async(std::launch::async, answered);
    const std::set<int> first = answered();
    EXPECT_EQ(second.get(), first);
    EXPECT_EQ(answered(), first);
    const int lost = kCount - static_cast<int>(first.size());
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, kCount);
    EXPECT_EQ(line.Lost("10.64.9.4"), 3 * lost);
}

TEST_F(DelayLine, CountsTheRouterOnceInTheTtl) {
    CDelayLine line(r, {{"10.64.9.0/24", 2}}, folder.Path());
    ASSERT_TRUE(line.Ok());
    // h to t is two hops: a TTL of 2 reaches t, a TTL of 1 ends at r.
    EXPECT_EQ(Ping(h, "10.64.9.1", 3, 2).lossPercent, 0);
    EXPECT_EQ(Ping(h, "10.64.9.1", 3, 1).lossPercent, 100);
}

TEST(DelayLineChain, EachRouterAddsItsLinkAndATraceCountsEveryHopOnce) {
    if (!IsRoot()) GTEST_SKIP() << "needs root for network namespaces";
    //   h 10.64.11.1 - r1 - 10.64.12.0/24 - r2 - 10.64.13.2 t: 10 ms a hop, 5% lost at r2
    CNetns h("dch"), r1("dcr1"), r2("dcr2"), t("dct");
    platform::CTempFolder folder("tarnwick-delay-chain-");
    ASSERT_TRUE(h.Link("10.64.11.1/24", r1, "10.64.11.2/24") &&
                r1.Link("10.64.12.1/24", r2, "10.64.12.2/24") &&
                r2.Link("10.64.13.1/24", t, "10.64.13.2/24") &&
                h.Exec("ip route add default via 10.64.11.2") &&
                r1.Exec("ip route add default via 10.64.12.2") &&
                r2.Exec("ip route add 10.64.11.0/24 via 10.64.12.1") &&
                t.Exec("ip route add default via 10.64.13.1") &&
                r1.Sysctl("net.ipv4.ip_forward", "1") && r2.Sysctl("net.ipv4.ip_forward", "1") &&
                r1.Sysctl("net.ipv4.icmp_ratemask", "0") &&
                r2.Sysctl("net.ipv4.icmp_ratemask", "0"));
    CDelayLine first(r1, {{"10.64.12.0/23", 10}}, folder.Path());
    CDelayLine second(r2, {{"10.64.13.0/24", 10, 0, 5}}, folder.Path());
    ASSERT_TRUE(first.Ok() && second.Ok());
    const CPingFigures across = Ping(h, "10.64.13.2", 400);
    EXPECT_GE(across.minMs, 20.0);
    EXPECT_LE(across.maxMs, 30.0);
    EXPECT_GE(across.lossPercent, 1.0);
    EXPECT_LE(across.lossPercent, 11.0);
    const CPingFigures firstHop = Ping(h, "10.64.12.2", 20);
    EXPECT_GE(firstHop.minMs, 10.0);
    EXPECT_EQ(firstHop.lossPercent, 0);
    // traceroute sees r1, r2 and t, each once (three probes a hop: 5% of them are lost).
    const CRunResult trace = RunCommand({"traceroute", "-I", "-n", "10.64.13.2"},
                                        h.Options());
    ASSERT_EQ(trace.status, 0) << trace.err;
    const std::vector<std::string> lines = Lines(trace.out);
    ASSERT_GE(lines.size(), 4u) << trace.out;
    EXPECT_NE(lines[1].find("10.64.11.2"), std::string::npos) << trace.out;
    EXPECT_NE(lines[2].find("10.64.12.2"), std::string::npos) << trace.out;
    EXPECT_NE(lines[3].find("10.64.13.2"), std::string::npos) << trace.out;
}

}  // namespace
