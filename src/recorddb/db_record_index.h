// CDBRecordIndex: what an open database file knows of one table's live records
// without reading them again: their positions in chain order (records are only
// appended, so chain order is the order of positions) and, for each field asked
// for, a map from the field's stored bytes to the positions that hold them. The
// file builds it on the first read of the table and keeps it current through
// every append, update and delete; a file compacted or opened anew starts
// without one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class CDBRecordIndex {
public:
    // Keeps a map of the field at [offset, offset + length) of each record. A
    // complete index becomes incomplete, so that the next read builds the map.
    void AddKey(std::uint32_t offset, std::uint32_t length);
    bool HasKey(std::uint32_t offset, std::uint32_t length) const;

    bool IsComplete() const { return m_complete; }
    void SetComplete() { m_complete = true; }
    // Forgets every record (the keys asked for stay).
    void Clear();

    // A record now in the chain, or a record whose bytes changed.
    void Add(std::uint32_t position, std::span<const std::uint8_t> record);
    void Change(std::uint32_t position, std::span<const std::uint8_t> record);
    void Remove(std::uint32_t position);

    const std::vector<std::uint32_t>& Positions() const { return m_positions; }
    // The positions whose field holds exactly these bytes, in chain order; null
    // when the field has no map.
    const std::vector<std::uint32_t>* Find(std::uint32_t offset,
                                           std::span<const std::uint8_t> value) const;

private:
    struct CKey {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::unordered_map<std::string, std::vector<std::uint32_t>> positions;
        std::unordered_map<std::uint32_t, std::string> valueAt;
    };

    static std::string ValueOf(const CKey& key, std::span<const std::uint8_t> record);
    static void Insert(std::vector<std::uint32_t>& positions, std::uint32_t position);
    static void Erase(std::vector<std::uint32_t>& positions, std::uint32_t position);
    void Unmap(CKey& key, std::uint32_t position);

    bool m_complete = false;
    std::vector<std::uint32_t> m_positions;
    std::vector<CKey> m_keys;
};
