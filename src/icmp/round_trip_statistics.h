// CRoundTripStatistics: the running figures of the probes to one hop (or one target) of a kept
// run: sent, answered, the last, best and worst round trip, the mean and the standard deviation
// (the sample's, n - 1, by Welford's update so that a day of probes loses no precision), the
// jitter (the mean of the differences between one answer's round trip and the one before) and
// percentiles. A lost probe counts as sent only; the jitter pairs the answers as they came.
//
// Percentiles come from a histogram of logarithmic buckets 1% wide from 0.01 ms up (2048
// buckets, about 70 minutes, 8 KiB), so memory stays fixed however long the run: a
// percentile is the middle of its bucket, within 0.5% of the true value.
#pragma once

#include <array>
#include <cstdint>

class CRoundTripStatistics {
public:
    void AddAnswer(double roundTripMs);
    void AddLost() { ++m_sent; }

    std::int64_t Sent() const { return m_sent; }
    std::int64_t Received() const { return m_received; }
    // Of the probes sent, the share without answer in percent (0 when none was sent).
    double LossPercent() const;
    double Last() const { return m_last; }
    double Best() const { return m_best; }
    double Worst() const { return m_worst; }
    double Mean() const { return m_mean; }
    double StandardDeviation() const;
    double Jitter() const;
    // The round trip at or below which `percent` (0-100] of the answers lie; 0 without answers.
    double Percentile(double percent) const;

private:
    static constexpr std::size_t kBuckets = 2048;
    static std::size_t BucketOf(double roundTripMs);
    static double MiddleOf(std::size_t bucket);

    std::int64_t m_sent = 0;
    std::int64_t m_received = 0;
    double m_last = 0;
    double m_best = 0;
    double m_worst = 0;
    double m_mean = 0;
    double m_squares = 0;  // sum of squared differences from the mean
    double m_jitterSum = 0;
    std::array<std::uint32_t, kBuckets> m_buckets{};
};
