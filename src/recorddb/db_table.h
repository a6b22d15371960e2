// CDBTable: a cursor over one table of an open CDBFile. It holds a copy of the
// table definition, the field list, the current record and a filter record. A
// search goes through the table's live records in insertion order and stops
// at the first record that matches the filter: every field either equal to the
// filter's bytes or, in the filter, all 0xFF (a wildcard). Values are compared
// as stored, so scrambled fields compare scrambled. The records come from the
// file's index of the table; when a filtered field is one the index maps
// (IndexBy), only the records that hold its value are read.
//
// The cursor takes its table definition from the file again before each
// search, AddNew and Delete, so that several cursors on one table see each
// other's appends and deletes. Records are only ever appended at the end of the
// file, so every link of a record chain leads further into the file: a link
// that leads back (a loop) or a record marked deleted in the chain ends the
// search with DBERROR_DBCORRUPTED.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recorddb/db_file.h"

class CDBTable {
public:
    // Texts read from a field are at most this long.
    static constexpr std::size_t kMaxText = 5004;

    CDBTable() = default;
    CDBTable(const CDBTable&) = delete;
    CDBTable& operator=(const CDBTable&) = delete;

    int Open(CDBFile& database, std::string_view tableName);
    void Close();

    int ClearFilter();
    int SetFilter(std::string_view field, std::string_view text);
    int SetFilter(std::string_view field, std::int32_t value);
    int FindFirst();
    int FindNext();
    bool IsEOF() const { return m_eof; }

    // The field's bytes up to the first zero byte, at most kMaxText of them.
    int GetField(std::string_view field, std::string& text);
    // A number field: its first four bytes, little-endian (a shorter field is zero-extended).
    int GetField(std::string_view field, std::int32_t& value);
    int SetField(std::string_view field, std::string_view text);
    int SetField(std::string_view field, std::int32_t value);

    int AddNew();
    int Update();
    int Delete();

    // Whether the table has a field of that name, and its length (0 for none).
    bool HasField(std::string_view field) const;
    std::uint32_t FieldLength(std::string_view field) const;
    // Whether the field's values are kept scrambled (false for none).
    bool IsScrambled(std::string_view field) const;
    // Has the file's index of the table map the field's values (a number field of at
    // most 8 bytes), so that a search filtered on it reads only the records that match.
    int IndexBy(std::string_view field);

    // The definition as the cursor last read it.
    const CDBTableDef& Definition() const { return m_table; }

private:
    struct CField {
        std::string name;
        std::uint32_t offset = 0;  // from the start of the record
        std::uint32_t length = 0;
        bool scrambled = false;
        bool filtered = false;  // a filter value was set for this field
    };

    // DBERROR_NOTOPEN when the cursor or its database is not open.
    int CheckOpen() const;
    int Result(int code) { return m_database ? m_database->SetError(code) : code; }
    int ReadFields();
    int Refresh();
    CField* FindField(std::string_view name);
    void MakeBlank();
    // Writes a value into a record buffer as SetField does.
    int Put(std::vector<std::uint8_t>& record, std::string_view field,
            std::span<const std::uint8_t> value);

    // The field's bytes of the current record (unscrambled into `unscrambled` when
    // the field is scrambled).
    int Get(std::string_view field, std::span<const std::uint8_t>& value,
            std::vector<std::uint8_t>& unscrambled);
    bool Matches(std::span<const std::uint8_t> record) const;
    // Reads records until one matches: from the first one, or from the one after
    // the current record; through the index, or along the chain (Walk) while the
    // table has none.
    int Search(bool first);
    int Walk(bool first);
    // The ends of a search: a match, or none (result DBOK) or a failure.
    int Found(std::span<const std::uint8_t> record);
    int NotFound(int result, std::span<const std::uint8_t> lastRead);

    // Not owned: the open database file of Open, which must outlive the cursor (or be closed after
    // it).
    CDBFile* m_database = nullptr;
    CDBTableDef m_table;
    std::vector<CField> m_fields;
    std::vector<std::uint8_t> m_record;
    std::vector<std::uint8_t> m_filter;
    bool m_eof = true;
};
