/*
 * Collects the probes of each round into one sample store per hop and works out on request what a
 * chart shows of them. The window comes from two members, a wanted span and an optional right
 * edge; without an edge it follows the newest sample. From(), To() and Span() are computed anew on
 * each call, so a new round moves a following window by itself. The lookups rely on rounds
 * arriving in time order.
 */
#include "icmp/latency_chart_model.h"

#include <algorithm>
#include <cmath>

// Clearing the stores ends the life of any pointer handed out by Shown().
void CLatencyChartModel::OnMonitorStart(EKind kind) {
    m_kind = kind;
    m_series.clear();
    m_path = {};
    m_selectedHop = 0;
    m_rightEdgeMs.reset();
    m_spanMs = kDefaultSpanMs;
    Changed.Emit();
}

void CLatencyChartModel::OnRound(const CMonitorRound& round) {
    for (const CMonitorProbe& probe : round.probes) {
        // The series is created at a hop's first probe, answered or not. Samples take the round's
        // start time, so all hops of one round share a position on the time axis.
        m_series[probe.hop].Add(round.startMs, !probe.answered, probe.roundTripMs);
    }
    if (m_kind == kTrace) m_path.Add(round);
    Changed.Emit();
}

void CLatencyChartModel::SelectHop(int hop) {
    if (hop == m_selectedHop) return;
    m_selectedHop = hop;
    Changed.Emit();
}

int CLatencyChartModel::SelectedHop() const {
    if (m_kind == kPing) return 0;
    // Zero stands for no choice yet. The map is ordered by hop, so a trace that begins at hop 3
    // shows hop 3.
    if (m_selectedHop > 0 || m_series.empty()) return m_selectedHop;
    return m_series.begin()->first;
}

const CSampleStore* CLatencyChartModel::Shown() const {
    const auto found = m_series.find(SelectedHop());
    return found == m_series.end() ? nullptr : &found->second;
}

std::int64_t CLatencyChartModel::NewestMs() const {
    std::int64_t newest = 0;
    for (const auto& [hop, store] : m_series) {
        // Series can end at different times, as later rounds may leave out far hops, so all of
        // them are asked.
        if (store.Size() > 0) newest = std::max(newest, store.At(store.Size() - 1).timeMs);
    }
    return newest;
}

std::int64_t CLatencyChartModel::OldestMs() const {
    std::int64_t oldest = NewestMs();
    for (const auto& [hop, store] : m_series) {
        if (store.Size() > 0) oldest = std::min(oldest, store.At(0).timeMs);
    }
    return oldest;
}

std::int64_t CLatencyChartModel::Span() const {
    if (!Following()) return m_spanMs;
    // With a span of 300000, samples covering 19 s give 19000 and a single sample gives 2000.
    return std::clamp(NewestMs() - OldestMs(), kMinSpanMs, m_spanMs);
}

std::int64_t CLatencyChartModel::To() const {
    return m_rightEdgeMs.value_or(NewestMs());
}

void CLatencyChartModel::Zoom(int steps, double anchor) {
    if (steps == 0) return;
    anchor = std::clamp(anchor, 0.0, 1.0);
    // Starts from the span on screen: with 19 s shown of a wanted 300 s, one step in gives 15.2 s,
    // not 240 s.
    m_spanMs = Span();
    const std::int64_t at = From() + static_cast<std::int64_t>(anchor * m_spanMs);

    const double factor = std::pow(0.8, steps);
    m_spanMs =
        std::clamp(static_cast<std::int64_t>(m_spanMs * factor), kMinSpanMs, CSampleStore::kSpanMs);
    // Places the right edge so that the anchor keeps its share of the window. At anchor 0.5, going
    // from 300 s to 240 s moves the edge back 30 s.
    const std::int64_t right = at + static_cast<std::int64_t>((1 - anchor) * m_spanMs);
    if (right >= NewestMs()) {
        m_rightEdgeMs.reset();
    } else {
        m_rightEdgeMs = right;
    }
    Changed.Emit();
}

void CLatencyChartModel::Scroll(double spans) {
    const std::int64_t newest = NewestMs();
    m_spanMs = Span();
    const std::int64_t right = To() + static_cast<std::int64_t>(spans * m_spanMs);
    if (right >= newest) {
        m_rightEdgeMs.reset();
    } else {
        // Keeps the left edge within kSpanMs of the newest sample.
        m_rightEdgeMs = std::max(right, newest - CSampleStore::kSpanMs + m_spanMs);
    }
    Changed.Emit();
}

std::vector<CLatencyChartModel::CColumn> CLatencyChartModel::Columns(int count) const {
    std::vector<CColumn> columns(static_cast<std::size_t>(std::max(count, 0)));
    const CSampleStore* store = Shown();
    if (store == nullptr || columns.empty()) return columns;
    const std::int64_t from = From(), to = To();
    for (std::size_t i = store->LowerBound(from); i < store->Size(); ++i) {
        const CSample sample = store->At(i);
        if (sample.timeMs > to) break;
        // Slices are closed on the right, so the newest sample is in the last one.
        const std::int64_t slice =
            ((sample.timeMs - from) * count - 1) / std::max<std::int64_t>(to - from, 1);
        // With 19000 ms in 190 slices, the sample at 18000 gives 3419999 / 19000 = 179 and the
        // newest gives 189. The first gives -1 / 19000, which truncates to 0.
        const auto index = static_cast<std::size_t>(std::clamp<std::int64_t>(slice, 0, count - 1));
        CColumn& column = columns[index];
        if (sample.lost) {
            column.lost = true;
            continue;
        }
        // Until the first answer the zeros in the column are no measurement, so answered is set
        // only after both comparisons.
        if (!column.answered || sample.roundTripMs < column.lowMs)
            column.lowMs = sample.roundTripMs;
        if (!column.answered || sample.roundTripMs > column.highMs)
            column.highMs = sample.roundTripMs;
        column.answered = true;
    }
    return columns;
}

std::optional<CSample> CLatencyChartModel::Nearest(std::int64_t timeMs,
                                                   std::int64_t withinMs) const {
    const CSampleStore* store = Shown();
    if (store == nullptr || store->Size() == 0) return std::nullopt;
    const std::size_t after = store->LowerBound(timeMs);
    std::optional<CSample> best;
    // Only the neighbours on either side of the moment can be nearest. On a tie the earlier one
    // stays, and a lost sample can be returned too.
    for (std::size_t i : {after == 0 ? after : after - 1, after}) {
        if (i >= store->Size()) continue;
        const CSample sample = store->At(i);
        if (sample.timeMs < From() || sample.timeMs > To()) continue;
        if (std::llabs(sample.timeMs - timeMs) > withinMs) continue;
        if (!best || std::llabs(sample.timeMs - timeMs) < std::llabs(best->timeMs - timeMs)) {
            best = sample;
        }
    }
    return best;
}

double CLatencyChartModel::HighestInWindow() const {
    double highest = 0;
    // Each column keeps its own highest answer, so the number of columns doesn't change the
    // result.
    for (const CColumn& column : Columns(512)) {
        if (column.answered) highest = std::max(highest, column.highMs);
    }
    return highest;
}

std::vector<CLatencyChartModel::CHopLoss> CLatencyChartModel::HopLosses() const {
    std::vector<CHopLoss> losses;
    for (const CHopStatistics* hop : m_path.Hops()) {
        losses.push_back({hop->hop, hop->times.LossPercent()});
    }
    return losses;
}

std::string CLatencyChartModel::SamplesCsv() const {
    const CSampleStore* store = Shown();
    return store ? store->Csv() : std::string();
}

std::size_t CLatencyChartModel::MemoryBytes() const {
    std::size_t bytes = 0;
    for (const auto& [hop, store] : m_series) bytes += store.MemoryBytes();
    return bytes;
}
