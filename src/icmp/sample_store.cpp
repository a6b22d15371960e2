#include "icmp/sample_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/utc_time_text.h"

CSampleStore::CSampleStore(std::size_t capacity) : m_capacity(std::max<std::size_t>(capacity, 1)) {}

void CSampleStore::Add(std::int64_t timeMs, bool lost, double roundTripMs) {
    if (m_count > 0) timeMs = std::max(timeMs, At(m_count - 1).timeMs);
    while (m_count > 0 && At(0).timeMs < timeMs - kSpanMs) DropOldest();
    if (m_count == m_capacity) DropOldest();
    if (m_count == 0) m_originMs = timeMs;
    if (timeMs - m_originMs > std::numeric_limits<std::int32_t>::max()) Rebase(timeMs);
    const CPacked sample{
        static_cast<std::uint32_t>(timeMs - m_originMs),
        lost ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(roundTripMs)};
    if (m_ring.size() < m_capacity) {
        // Still filling: the ring starts at 0 and grows, so head stays 0. It grows by doubling,
        // but never past the capacity.
        if (m_ring.size() == m_ring.capacity()) {
            m_ring.reserve(std::min(m_capacity, std::max<std::size_t>(1024, m_ring.size() * 2)));
        }
        m_ring.push_back(sample);
    } else {
        m_ring[(m_head + m_count) % m_capacity] = sample;
    }
    ++m_count;
    if (lost) ++m_lost;
}

void CSampleStore::Clear() {
    m_ring.clear();
    m_ring.shrink_to_fit();
    m_head = m_count = m_lost = 0;
}

CSample CSampleStore::At(std::size_t i) const {
    const CPacked& packed = Slot(i);
    const bool lost = std::isnan(packed.roundTripMs);
    return {m_originMs + packed.offsetMs, lost, lost ? 0.0 : packed.roundTripMs};
}

std::size_t CSampleStore::LowerBound(std::int64_t timeMs) const {
    std::size_t low = 0, high = m_count;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (At(middle).timeMs < timeMs) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

std::string CSampleStore::Csv() const {
    std::string text = "Time,Round Trip (ms)\r\n";
    for (std::size_t i = 0; i < m_count; ++i) {
        const CSample sample = At(i);
        char value[32] = "lost";
        if (!sample.lost) std::snprintf(value, sizeof value, "%.1f", sample.roundTripMs);
        text += UtcTimeText(sample.timeMs) + "," + value + "\r\n";
    }
    return text;
}

// A ring that has not wrapped yet keeps its head at 0: the oldest then goes by moving the
// head, which makes the ring wrap from here on.
void CSampleStore::DropOldest() {
    if (std::isnan(Slot(0).roundTripMs)) --m_lost;
    if (m_ring.size() < m_capacity) {
        m_ring.erase(m_ring.begin());
    } else {
        m_head = (m_head + 1) % m_capacity;
    }
    --m_count;
}

// The offsets count from the oldest sample again (needed once in 24 days of a long run).
void CSampleStore::Rebase(std::int64_t timeMs) {
    const std::int64_t oldest = m_count > 0 ? At(0).timeMs : timeMs;
    const auto shift = static_cast<std::uint32_t>(oldest - m_originMs);
    for (CPacked& packed : m_ring) packed.offsetMs -= shift;
    m_originMs = oldest;
}
