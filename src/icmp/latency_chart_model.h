// CLatencyChartModel: what the chart beside the Ping and TraceRoute lists shows, without a
// pixel. It takes the rounds of a kept run (it is the run's monitor output) into a sample
// store per series (sample_store.h): one for a ping, one a hop for a trace, so memory stays
// within the hops x the store's bound. A trace also keeps the loss of every hop for the loss
// bars, and the chart shows the series of the hop chosen in the list.
//
// The visible time window follows the newest sample (its right edge at the newest) until the
// wheel scrolls it back; zooming keeps the time under the mouse in place. Spans run from
// 2 seconds to the 24 hours the stores keep; while the samples cover less than the span, a
// following window covers only them (2 seconds at least), so a new run fills the chart from
// the left. Changed tells the views after every change.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/change_signal.h"
#include "foundation/monitor_output.h"
#include "icmp/path_statistics.h"
#include "icmp/sample_store.h"

class CLatencyChartModel : public IMonitorOutput {
public:
    static constexpr std::int64_t kMinSpanMs = 2000;
    static constexpr std::int64_t kDefaultSpanMs = 5 * 60'000;

    // A column of the plot: the answers in its time slice (lowest and highest) and whether a
    // request in it was lost.
    struct CColumn {
        bool answered = false;
        double lowMs = 0;
        double highMs = 0;
        bool lost = false;
    };
    struct CHopLoss {
        int hop = 0;
        double lossPercent = 0;
    };

    void OnMonitorStart(EKind kind) override;
    void OnRound(const CMonitorRound& round) override;

    EKind Kind() const { return m_kind; }
    // The series shown: the ping's, or the chosen hop's (the first hop until one is chosen).
    void SelectHop(int hop);
    int SelectedHop() const;
    const CSampleStore* Shown() const;

    // The visible window [From, To] in ms since 1970.
    std::int64_t From() const { return To() - Span(); }
    std::int64_t To() const;
    bool Following() const { return !m_rightEdgeMs.has_value(); }
    // Wheel steps: zoom in (> 0) or out around the time at `anchor` (0 left edge .. 1 right),
    // and scroll by a part of the span (> 0 towards newer samples).
    void Zoom(int steps, double anchor);
    void Scroll(double spans);

    // The shown samples within the window in `count` equal slices, oldest first.
    std::vector<CColumn> Columns(int count) const;
    // The shown sample nearest to a moment of the window, if any lies within `withinMs`.
    std::optional<CSample> Nearest(std::int64_t timeMs, std::int64_t withinMs) const;
    // The highest answer in the window (for the value axis); 0 without one.
    double HighestInWindow() const;
    std::vector<CHopLoss> HopLosses() const;
    // The shown series' samples as CSV (sample_store.h); "" without a series.
    std::string SamplesCsv() const;
    // What the heap holds for every series.
    std::size_t MemoryBytes() const;

    CChangeSignal Changed;

private:
    std::int64_t NewestMs() const;
    std::int64_t OldestMs() const;
    std::int64_t Span() const;

    EKind m_kind = kPing;
    std::map<int, CSampleStore> m_series;  // by hop, 0 for a ping
    CPathStatistics m_path;
    int m_selectedHop = 0;
    std::int64_t m_spanMs = kDefaultSpanMs;
    std::optional<std::int64_t> m_rightEdgeMs;  // set once scrolled away from the newest
};
