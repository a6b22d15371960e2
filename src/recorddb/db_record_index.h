// CDBRecordIndex: what an open database file knows of one table's live records
// without reading them again: their positions in chain order (records are only
// appended, so chain order is the order of positions) and, for each number
// field asked for (at most 8 bytes), a map from the field's stored bytes to the
// positions that hold them. The file builds it on the first read of the table
// and keeps it current through every append, update and delete; a file
// compacted or opened anew starts without one.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class CDBRecordIndex {
public:
    static constexpr std::uint32_t kMostKeyLength = 8;

    // Keeps a map of the field at [offset, offset + length) of each record (a longer
    // field gets none). True when the map is new: the index then forgets its
    // records, so that the next read builds the map too.
    bool AddKey(std::uint32_t offset, std::uint32_t length);

    bool IsComplete() const { return m_complete; }
    // Records to come: room is made for them.
    void Expect(std::size_t records);
    void SetComplete() { m_complete = true; }
    // Forgets every record (the keys asked for stay).
    void Clear();

    // A record now in the chain, or a record whose bytes changed.
    void Add(std::uint32_t position, std::span<const std::uint8_t> record);
    void Change(std::uint32_t position, std::span<const std::uint8_t> record);
    void Remove(std::uint32_t position);

    const std::vector<std::uint32_t>& Positions() const { return m_positions; }
    // Whether the field has a map; then `found` gets the positions whose field holds
    // exactly these bytes, in chain order.
    bool Find(std::uint32_t offset, std::span<const std::uint8_t> value,
              std::vector<std::uint32_t>& found) const;

private:
    struct CKey {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::unordered_multimap<std::uint64_t, std::uint32_t> positions;
        std::vector<std::uint64_t> values;  // of each record, in the order of m_positions
    };

    static std::uint64_t ValueOf(std::span<const std::uint8_t> bytes);
    static std::uint64_t ValueOf(const CKey& key, std::span<const std::uint8_t> record) {
        return ValueOf(record.subspan(key.offset, key.length));
    }
    static void Unmap(CKey& key, std::uint64_t value, std::uint32_t position);

    bool m_complete = false;
    std::vector<std::uint32_t> m_positions;
    std::vector<CKey> m_keys;
};
