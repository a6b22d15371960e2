/*
 * Keeps a sorted list of record positions and, per key, two views of the field's value: a list
 * parallel to the positions and a map from value back to position. The list tells Change and
 * Remove which old map entry to drop, since callers pass only a position or the new bytes. Every
 * method must keep all three in step. Find does not look at completeness, so callers check
 * IsComplete first.
 */
#include "recorddb/db_record_index.h"

#include <algorithm>

bool CDBRecordIndex::AddKey(std::uint32_t offset, std::uint32_t length) {
    if (length > kMostKeyLength) return false;
    for (const CKey& key : m_keys) {
        if (key.offset == offset && key.length == length) return false;
    }
    m_keys.push_back({offset, length, {}, {}});
    // The new key has no values for records already held, so its list would be out of step with
    // m_positions.
    Clear();
    return true;
}

void CDBRecordIndex::Expect(std::size_t records) {
    m_positions.reserve(records);
    for (CKey& key : m_keys) {
        key.positions.reserve(records);
        key.values.reserve(records);
    }
}

void CDBRecordIndex::Clear() {
    m_complete = false;
    m_positions.clear();
    for (CKey& key : m_keys) {
        key.positions.clear();
        key.values.clear();
    }
}

// Packs the bytes lowest first, so a stored -2 (FE FF FF FF) becomes 0xFFFFFFFE, without sign
// extension. More than 8 bytes would shift past 64 bits; the limit in AddKey prevents that.
std::uint64_t CDBRecordIndex::ValueOf(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) value |= std::uint64_t(bytes[i]) << (8 * i);
    return value;
}

// Several records may share a value, so only the pair with this position is erased.
void CDBRecordIndex::Unmap(CKey& key, std::uint64_t value, std::uint32_t position) {
    auto [begin, end] = key.positions.equal_range(value);
    for (auto it = begin; it != end; ++it) {
        if (it->second == position) {
            key.positions.erase(it);
            return;
        }
    }
}

void CDBRecordIndex::Add(std::uint32_t position, std::span<const std::uint8_t> record) {
    // Records are appended, so a new one has the highest position; one that has
    // not (a file whose chain leads back) is placed by its position.
    auto at = m_positions.end();
    if (!m_positions.empty() && m_positions.back() >= position) {
        at = std::lower_bound(m_positions.begin(), m_positions.end(), position);
        if (at != m_positions.end() && *at == position) return;
    }
    // Taken before the insert, which invalidates the iterator. Adding 288 to {257, 319} gives
    // ordinal 1, the slot used in each key's values too.
    const auto ordinal = at - m_positions.begin();
    m_positions.insert(at, position);
    for (CKey& key : m_keys) {
        const std::uint64_t value = ValueOf(key, record);
        key.values.insert(key.values.begin() + ordinal, value);
        key.positions.emplace(value, position);
    }
}

void CDBRecordIndex::Change(std::uint32_t position, std::span<const std::uint8_t> record) {
    auto at = std::lower_bound(m_positions.begin(), m_positions.end(), position);
    if (at == m_positions.end() || *at != position) return;
    const auto ordinal = at - m_positions.begin();
    for (CKey& key : m_keys) {
        const std::uint64_t value = ValueOf(key, record);
        std::uint64_t& old = key.values[static_cast<std::size_t>(ordinal)];
        if (old == value) continue;
        // The old pair must go before old is overwritten, as its value is needed to find it.
        Unmap(key, old, position);
        key.positions.emplace(value, position);
        old = value;
    }
}

void CDBRecordIndex::Remove(std::uint32_t position) {
    auto at = std::lower_bound(m_positions.begin(), m_positions.end(), position);
    if (at == m_positions.end() || *at != position) return;
    const auto ordinal = at - m_positions.begin();
    m_positions.erase(at);
    for (CKey& key : m_keys) {
        Unmap(key, key.values[static_cast<std::size_t>(ordinal)], position);
        key.values.erase(key.values.begin() + ordinal);
    }
}

// False leaves found untouched and means no map has this offset and length; true with found empty
// means no record matches.
bool CDBRecordIndex::Find(std::uint32_t offset, std::span<const std::uint8_t> value,
                          std::vector<std::uint32_t>& found) const {
    for (const CKey& key : m_keys) {
        if (key.offset != offset || key.length != value.size()) continue;
        found.clear();
        auto [begin, end] = key.positions.equal_range(ValueOf(value));
        for (auto it = begin; it != end; ++it) found.push_back(it->second);
        // The map gives equal keys in no useful order; sorting by position restores chain order.
        std::sort(found.begin(), found.end());
        return true;
    }
    return false;
}
