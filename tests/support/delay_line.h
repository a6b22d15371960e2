// A delay line in a router namespace: the links behind the router get a delay, a jitter and a
// loss rate as real links have (this kernel has no queueing discipline for that). It runs the
// tarnwick-delay-line program (tests/delay_line/) in the router and ends it, by its id, when
// the object goes. The object keeps a reference to the router namespace it does not own.
//
// Each CLinkShape names a destination prefix: what the router forwards there waits the
// link's delay, give or take the jitter, and is lost at the loss rate. Only that direction is
// shaped, so the delay is what the link adds to a round trip; give the way back a prefix of
// its own to shape both. The router's own ICMP errors are shaped by the next router's line.
//
//   // h0 10.62.1.0/24 - r1 - 10.62.2.0/24 - r2 - 10.62.3.0/24 t: each hop adds 10 ms to the
//   // round trip, and r2 loses 5% of what it forwards toward t:
//   CDelayLine first(r1, {{"10.62.2.0/23", 10}}, folder.Path());
//   CDelayLine second(r2, {{"10.62.3.0/24", 10, 0, 5}}, folder.Path());
//   ASSERT_TRUE(first.Ok() && second.Ok());
//   // Or hosts behind one router at delays of their own, one with ±50% jitter:
//   CDelayLine hosts(r2, {{"10.62.9.10/32", 1}, {"10.62.9.20/32", 300, 50}}, folder.Path());
//
// The router needs net.ipv4.ip_forward=1. One line per router namespace; a longer prefix wins.
// From a script:
//   ip netns exec R build/tests/tarnwick-delay-line [--seed N] DEVICE PREFIX:MS[:JITTER%[:LOSS%]]...
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/netns.h"
#include "support/process.h"

namespace testsupport {

struct CLinkShape {
    std::string to;             // destination prefix, "10.62.9.0/24" or one address
    double delayMs = 0;         // added to every packet forwarded there
    double jitterPercent = 0;   // each packet's delay varies uniformly by this share of it
    double lossPercent = 0;     // share of those packets dropped
};

class CDelayLine {
public:
    // Starts the line in the router; its output goes to delay-line-NAME.log in logFolder. The
    // seed fixes the losses and the jitter of each flow's n-th packet, so that a run can be
    // repeated, and two runs side by side meet the same losses (tests/delay_line/).
    CDelayLine(const CNetns& router, const std::vector<CLinkShape>& links,
               const std::string& logFolder, unsigned seed = 1);
    // True once its routes are in place.
    bool Ok() const { return m_ok; }
    // How many packets to the address the line has lost so far.
    int Lost(const std::string& address) const;

private:
    std::string m_log;
    std::unique_ptr<CBackground> m_program;
    bool m_ok = false;
};

// The program's argument for one link: "10.62.9.0/24:30:50:5".
std::string LinkArgument(const CLinkShape& link);

}  // namespace testsupport
