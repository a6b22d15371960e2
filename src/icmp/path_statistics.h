// CPathStatistics: the per-hop table of a kept trace, fed one finished round at a time. Each
// hop keeps its round-trip figures (round_trip_statistics.h) and every address that answered
// for it, in the order they first did (a load-balanced path gives a hop several), with the
// host name of each once known. A round's probes to hops beyond the target (which the target
// answers itself) are no hops of the path: the hops end at the first that the target answered.
//
// The table shows a row per hop with its figures, followed by a row for each further address
// of the hop (hop cell empty, only the address and its name), the times in ms with one
// decimal: the columns of kHopHeadings (result_columns.h).
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/monitor_output.h"
#include "foundation/result_columns.h"
#include "icmp/round_trip_statistics.h"


struct CHopStatistics {
    int hop = 0;
    CRoundTripStatistics times;
    std::vector<std::string> addresses;
    std::vector<std::string> hostNames;  // beside the addresses; "" until known
};

class CPathStatistics {
public:
    void Add(const CMonitorRound& round);
    // The host name of an address, wherever it answered.
    void SetHostName(std::string_view address, std::string_view name);

    int Rounds() const { return m_rounds; }
    // The hop of the target once it answered (0 until then).
    int TargetHop() const { return m_targetHop; }
    // The hops of the path in order, up to the target's when it answered.
    std::vector<const CHopStatistics*> Hops() const;
    // The rows of the table, each with the cells of kHopHeadings.
    std::vector<std::vector<std::string>> TableRows() const;
    // The table as text: the heading line and a line a row, tab-separated, lines ended by CR LF.
    std::string TableText() const;

private:
    std::map<int, CHopStatistics> m_hops;
    int m_rounds = 0;
    int m_targetHop = 0;
};

// The figures of a hop as the table shows them.
std::string FormatMs(double milliseconds);
