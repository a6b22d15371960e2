/*
 * Keeps running figures in fixed memory: each answer updates sums, extremes and one histogram
 * bucket, and the getters derive their results from these on demand. BucketOf and MiddleOf are two
 * directions of one logarithmic scale and must change together.
 */
#include "icmp/round_trip_statistics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFirstEdgeMs = 0.01;
const double kStep = std::log(1.01);

}  // namespace

void CRoundTripStatistics::AddAnswer(double roundTripMs) {
    roundTripMs = std::max(roundTripMs, 0.0);
    // Reads m_last before it is overwritten below; the first answer has no predecessor to differ
    // from.
    if (m_received > 0) m_jitterSum += std::fabs(roundTripMs - m_last);
    if (m_received == 0 || roundTripMs < m_best) m_best = roundTripMs;
    if (m_received == 0 || roundTripMs > m_worst) m_worst = roundTripMs;
    ++m_sent;
    ++m_received;
    m_last = roundTripMs;
    // Multiplies the distance from the old mean by that from the new one. For 10 then 12: delta 2,
    // mean 11, squares 2 * 1 = 2. m_received must already count this answer.
    const double delta = roundTripMs - m_mean;
    m_mean += delta / static_cast<double>(m_received);
    m_squares += delta * (roundTripMs - m_mean);
    ++m_buckets[BucketOf(roundTripMs)];
}

double CRoundTripStatistics::LossPercent() const {
    if (m_sent == 0) return 0;
    return 100.0 * static_cast<double>(m_sent - m_received) / static_cast<double>(m_sent);
}

double CRoundTripStatistics::StandardDeviation() const {
    if (m_received < 2) return 0;
    return std::sqrt(m_squares / static_cast<double>(m_received - 1));
}

double CRoundTripStatistics::Jitter() const {
    if (m_received < 2) return 0;
    return m_jitterSum / static_cast<double>(m_received - 1);
}

double CRoundTripStatistics::Percentile(double percent) const {
    if (m_received == 0) return 0;
    const double wanted = std::ceil(static_cast<double>(m_received) * percent / 100.0);
    // The rank counts from 1: 50 percent of 5 answers gives ceil(2.5) = 3, the third smallest.
    const std::int64_t rank =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(wanted), 1, m_received);
    if (rank == m_received) return m_worst;
    std::int64_t seen = 0;
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        seen += m_buckets[bucket];
        // The last bucket has no upper edge, so its middle would mean nothing and m_worst is
        // returned instead.
        if (bucket == kBuckets - 1) break;
        if (seen >= rank) return std::clamp(MiddleOf(bucket), m_best, m_worst);
    }
    return m_worst;
}

// Bucket 0 holds what is below 0.01 ms; bucket n (n >= 1) [0.01 * 1.01^(n-1), 0.01 * 1.01^n).
std::size_t CRoundTripStatistics::BucketOf(double roundTripMs) {
    if (roundTripMs < kFirstEdgeMs) return 0;
    const double n = std::floor(std::log(roundTripMs / kFirstEdgeMs) / kStep) + 1;
    // The limit is applied while n is still a double, before the conversion to an index.
    return static_cast<std::size_t>(std::min(n, static_cast<double>(kBuckets - 1)));
}

double CRoundTripStatistics::MiddleOf(std::size_t bucket) {
    if (bucket == 0) return kFirstEdgeMs / 2;
    return kFirstEdgeMs * std::exp(kStep * (static_cast<double>(bucket) - 0.5));
}
