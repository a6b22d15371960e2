#include "recorddb/db_record_index.h"

#include <algorithm>

void CDBRecordIndex::AddKey(std::uint32_t offset, std::uint32_t length) {
    if (HasKey(offset, length)) return;
    m_keys.push_back({offset, length, {}, {}});
    Clear();
}

bool CDBRecordIndex::HasKey(std::uint32_t offset, std::uint32_t length) const {
    return std::any_of(m_keys.begin(), m_keys.end(), [&](const CKey& key) {
        return key.offset == offset && key.length == length;
    });
}

void CDBRecordIndex::Clear() {
    m_complete = false;
    m_positions.clear();
    for (CKey& key : m_keys) {
        key.positions.clear();
        key.valueAt.clear();
    }
}

std::string CDBRecordIndex::ValueOf(const CKey& key, std::span<const std::uint8_t> record) {
    const auto begin = record.begin() + key.offset;
    return std::string(begin, begin + key.length);
}

void CDBRecordIndex::Insert(std::vector<std::uint32_t>& positions, std::uint32_t position) {
    if (positions.empty() || positions.back() < position) {
        positions.push_back(position);  // an append: the usual case
        return;
    }
    auto at = std::lower_bound(positions.begin(), positions.end(), position);
    if (at == positions.end() || *at != position) positions.insert(at, position);
}

void CDBRecordIndex::Erase(std::vector<std::uint32_t>& positions, std::uint32_t position) {
    auto at = std::lower_bound(positions.begin(), positions.end(), position);
    if (at != positions.end() && *at == position) positions.erase(at);
}

void CDBRecordIndex::Add(std::uint32_t position, std::span<const std::uint8_t> record) {
    Insert(m_positions, position);
    for (CKey& key : m_keys) {
        std::string value = ValueOf(key, record);
        Insert(key.positions[value], position);
        key.valueAt[position] = std::move(value);
    }
}

void CDBRecordIndex::Unmap(CKey& key, std::uint32_t position) {
    auto old = key.valueAt.find(position);
    if (old == key.valueAt.end()) return;
    auto list = key.positions.find(old->second);
    if (list != key.positions.end()) {
        Erase(list->second, position);
        if (list->second.empty()) key.positions.erase(list);
    }
    key.valueAt.erase(old);
}

void CDBRecordIndex::Change(std::uint32_t position, std::span<const std::uint8_t> record) {
    if (!std::binary_search(m_positions.begin(), m_positions.end(), position)) return;
    for (CKey& key : m_keys) {
        std::string value = ValueOf(key, record);
        auto old = key.valueAt.find(position);
        if (old != key.valueAt.end() && old->second == value) continue;
        Unmap(key, position);
        Insert(key.positions[value], position);
        key.valueAt[position] = std::move(value);
    }
}

void CDBRecordIndex::Remove(std::uint32_t position) {
    Erase(m_positions, position);
    for (CKey& key : m_keys) Unmap(key, position);
}

const std::vector<std::uint32_t>* CDBRecordIndex::Find(std::uint32_t offset,
                                                       std::span<const std::uint8_t> value) const {
    static const std::vector<std::uint32_t> kNone;
    for (const CKey& key : m_keys) {
        if (key.offset != offset || key.length != value.size()) continue;
        auto found = key.positions.find(std::string(value.begin(), value.end()));
        return found == key.positions.end() ? &kNone : &found->second;
    }
    return nullptr;
}
