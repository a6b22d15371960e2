/*
 * Folds finished rounds into a map of hops keyed by hop number and renders that map as table cells
 * or text. Add brings in the figures and addresses; SetHostName fills in names learned later.
 * TableText is built on TableRows and that on Hops, so the cut at the target's hop is made in one
 * place. Each hop's addresses and hostNames are parallel lists, and index i must mean the same
 * host in both.
 */
#include "icmp/path_statistics.h"

#include <algorithm>
#include <cstdio>

std::string FormatMs(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", milliseconds);
    return text;
}

void CPathStatistics::Add(const CMonitorRound& round) {
    ++m_rounds;
    for (const CMonitorProbe& probe : round.probes) {
        CHopStatistics& hop = m_hops[probe.hop];
        hop.hop = probe.hop;
        if (!probe.answered) {
            hop.times.AddLost();
            continue;
        }
        hop.times.AddAnswer(probe.roundTripMs);
        // The lowest hop the target answered wins: when it answers probes 3 and 4 of a round, 3
        // stays. A later answer from a nearer hop lowers the value, but nothing raises it again.
        if (probe.fromTarget && (m_targetHop == 0 || probe.hop < m_targetHop)) {
            m_targetHop = probe.hop;
        }
        const auto known = std::find(hop.addresses.begin(), hop.addresses.end(), probe.address);
        if (known == hop.addresses.end()) {
            hop.addresses.push_back(probe.address);
            hop.hostNames.push_back(probe.hostName);
        } else if (!probe.hostName.empty()) {
            hop.hostNames[static_cast<std::size_t>(known - hop.addresses.begin())] = probe.hostName;
        }
    }
}

void CPathStatistics::SetHostName(std::string_view address, std::string_view name) {
    for (auto& [number, hop] : m_hops) {
        for (std::size_t i = 0; i < hop.addresses.size(); ++i) {
            if (hop.addresses[i] == address) hop.hostNames[i] = name;
        }
    }
}

// The pointers lead into m_hops, so they must not outlive this object, and a later Add changes the
// figures behind them.
std::vector<const CHopStatistics*> CPathStatistics::Hops() const {
    std::vector<const CHopStatistics*> hops;
    for (const auto& [number, hop] : m_hops) {
        if (m_targetHop > 0 && number > m_targetHop) break;
        hops.push_back(&hop);
    }
    return hops;
}

std::vector<std::vector<std::string>> CPathStatistics::TableRows() const {
    std::vector<std::vector<std::string>> rows;
    for (const CHopStatistics* hop : Hops()) {
        const CRoundTripStatistics& t = hop->times;
        // Add stores an address with a hop's first answer, so an answered hop has a front() to
        // read.
        const bool answered = t.Received() > 0;
        auto ms = [answered](double value) { return answered ? FormatMs(value) : std::string(); };
        rows.push_back({std::to_string(hop->hop), answered ? hop->addresses.front() : "",
                        answered ? hop->hostNames.front() : "No response",
                        FormatMs(t.LossPercent()), std::to_string(t.Sent()), ms(t.Last()),
                        ms(t.Mean()), ms(t.Best()), ms(t.Worst()), ms(t.StandardDeviation()),
                        ms(t.Jitter())});
        for (std::size_t i = 1; i < hop->addresses.size(); ++i) {
            std::vector<std::string> more(kHopHeadings.size());
            more[1] = hop->addresses[i];
            more[2] = hop->hostNames[i];
            rows.push_back(std::move(more));
        }
    }
    return rows;
}

std::string CPathStatistics::TableText() const {
    std::string text;
    auto line = [&text](const auto& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) text += '\t';
            text += cells[i];
        }
        text += "\r\n";
    };
    line(kHopHeadings);
    for (const auto& row : TableRows()) line(row);
    return text;
}
