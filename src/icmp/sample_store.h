// CSampleStore: the round trips of one chart series over time, the newest kept: at most the
// last 24 hours and at most `capacity` samples (86400 by default: a day at one a second; at a
// faster rate the last 86400). It is a ring of 8-byte samples (a 32-bit offset in ms from the
// store's origin and a float round trip, NaN for a lost request) allocated as it fills, so a
// series never holds more than capacity x 8 bytes (675 KiB by default), however long the run.
// Samples come in time order; a sample older than the newest is taken as the newest's time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CSample {
    std::int64_t timeMs = 0;  // ms since 1970 (UTC)
    bool lost = false;
    double roundTripMs = 0;  // 0 for a lost request
};

class CSampleStore {
public:
    static constexpr std::size_t kDefaultCapacity = 86400;
    static constexpr std::int64_t kSpanMs = 24 * 3600 * 1000;

    explicit CSampleStore(std::size_t capacity = kDefaultCapacity);

    void Add(std::int64_t timeMs, bool lost, double roundTripMs);
    void Clear();

    std::size_t Size() const { return m_count; }
    std::size_t Capacity() const { return m_capacity; }
    // The i-th sample from the oldest.
    CSample At(std::size_t i) const;
    // The first sample at or after the time (Size() when none).
    std::size_t LowerBound(std::int64_t timeMs) const;
    // Answered samples (the chart's points) and lost ones (its marks on the time axis).
    std::size_t Points() const { return m_count - m_lost; }
    std::size_t Lost() const { return m_lost; }
    // What the samples hold on the heap; never more than Capacity() x 8 bytes.
    std::size_t MemoryBytes() const { return m_ring.capacity() * sizeof(CPacked); }
    // The samples as comma-separated values: "Time,Round Trip (ms)" and a line a sample, the
    // time as UTC with ms, the round trip with one decimal or "lost"; lines end with CR LF.
    std::string Csv() const;

private:
    struct CPacked {
        std::uint32_t offsetMs;
        float roundTripMs;  // NaN: lost
    };
    static_assert(sizeof(CPacked) == 8);

    const CPacked& Slot(std::size_t i) const { return m_ring[(m_head + i) % m_capacity]; }
    void DropOldest();
    void Rebase(std::int64_t timeMs);

    std::size_t m_capacity;
    std::vector<CPacked> m_ring;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
    std::size_t m_lost = 0;
    std::int64_t m_originMs = 0;
};
