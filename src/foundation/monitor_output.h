// IMonitorOutput: where a kept run (a trace that goes on in rounds, a ping until Stop) tells
// each finished round beside its list rows: the chart of the window and the machine formats of
// the command line take them. A round of a kept trace holds one probe a hop, in hop order; a
// round of a kept ping one probe to the target. An engine skips an output it was not given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CMonitorProbe {
    int hop = 0;              // the probe's time to live; 0 for a ping
    bool answered = false;    // false: no answer within the time-out
    bool fromTarget = false;  // the target itself answered (an echo reply)
    std::string address;      // who answered ("" when none did)
    std::string hostName;     // its name when looked up and known, else ""
    double roundTripMs = 0;   // from the send to the kernel's receive stamp
};

struct CMonitorRound {
    int number = 0;            // 1, 2, ...
    std::int64_t startMs = 0;  // when the round's requests went out, ms since 1970 (UTC)
    std::vector<CMonitorProbe> probes;
};

class IMonitorOutput {
public:
    enum EKind { kPing, kTrace };
    // A kept run begins: what the last one told is forgotten.
    virtual void OnMonitorStart(EKind kind) = 0;
    virtual void OnRound(const CMonitorRound& round) = 0;

protected:
    ~IMonitorOutput() = default;
};
