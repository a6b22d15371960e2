#include "recorddb/db_table.h"

#include <algorithm>
#include <array>

int CDBTable::CheckOpen() const {
    return m_database && m_database->IsOpen() && !m_record.empty() ? DBOK : DBERROR_NOTOPEN;
}

int CDBTable::Open(CDBFile& database, std::string_view tableName) {
    Close();
    if (!database.IsOpen()) return database.SetError(DBERROR_NOTOPEN);
    CDBTableDef table;
    table.name = MakeName(tableName);
    if (tableName.size() >= kDBNameSize) return database.SetError(DBERROR_TABLENOTFOUND);
    int result = database.FindTable(table);
    if (result == DBERROR_NOTFOUND) return database.SetError(DBERROR_TABLENOTFOUND);
    if (result != DBOK) return database.SetError(result);
    if (table.recordLength < kDBRecordHeaderSize) return database.SetError(DBERROR_DBCORRUPTED);
    if (table.recordLength > kDBMaxRecordLength) return database.SetError(DBERROR_OUTOFMEMORY);
    m_database = &database;
    m_table = table;
    if (result = ReadFields(); result != DBOK) {
        m_database = nullptr;
        m_fields.clear();
        return database.SetError(result);
    }
    m_record.assign(m_table.recordLength, 0);
    m_filter.assign(m_table.recordLength, 0xFF);
    MakeBlank();
    m_eof = true;
    return database.SetError(DBOK);
}

int CDBTable::ReadFields() {
    // A chain longer than the file can hold field definitions loops. Each definition is at its
    // own position and belongs to this table, the chain ends at the table's last field, and the
    // fields fill the record: a damaged link cannot hide a field.
    const std::uint64_t most = m_database->FileLength() / kDBFieldDefSize;
    std::uint64_t offset = kDBRecordHeaderSize;
    std::uint32_t previous = 0;
    for (std::uint32_t position = m_table.firstField; position != 0;) {
        if (m_fields.size() == most) return DBERROR_DBCORRUPTED;
        CDBFieldDef field;
        const int result = m_database->ReadFieldDef(position, field);
        if (result == DBERROR_NOTFOUND) return DBERROR_FATAL;
        if (result != DBOK) return result;
        if (field.table != m_table.own || offset + field.length > m_table.recordLength) {
            return DBERROR_DBCORRUPTED;
        }
        m_fields.push_back({NameText(field.name), static_cast<std::uint32_t>(offset), field.length,
                            (field.flags & kDBFieldScrambled) != 0});
        offset += field.length;
        previous = position;
        position = field.next;
    }
    if (previous != m_table.lastField || offset != m_table.recordLength) return DBERROR_DBCORRUPTED;
    return DBOK;
}

void CDBTable::Close() {
    m_database = nullptr;
    m_fields.clear();
    m_record.clear();
    m_filter.clear();
    m_eof = true;
}

int CDBTable::Refresh() {
    CDBTableDef table;
    const int result = m_database->ReadTableDef(m_table.own, table);
    if (result != DBOK) return result;
    // The record length fixes the buffers and the field layout: it cannot change.
    if (table.recordLength != m_table.recordLength) return DBERROR_DBCORRUPTED;
    m_table = table;
    return DBOK;
}

CDBTable::CField* CDBTable::FindField(std::string_view name) {
    for (CField& field : m_fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

bool CDBTable::HasField(std::string_view name) const {
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [&](const CField& field) { return field.name == name; });
}

bool CDBTable::IsScrambled(std::string_view name) const {
    return std::any_of(m_fields.begin(), m_fields.end(), [&](const CField& field) {
        return field.name == name && field.scrambled;
    });
}

std::uint32_t CDBTable::FieldLength(std::string_view name) const {
    for (const CField& field : m_fields) {
        if (field.name == name) return field.length;
    }
    return 0;
}

int CDBTable::IndexBy(std::string_view name) {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    const CField* field = FindField(name);
    if (!field) return Result(DBERROR_NOTFOUND);
    m_database->IndexField(m_table, field->offset, field->length);
    return Result(DBOK);
}

void CDBTable::MakeBlank() {
    std::fill(m_record.begin(), m_record.end(), 0);
    m_record[0] = kDBRecordMarker;
    PutU32(m_record, kRecordPrevious, m_table.lastRecord);
    PutU32(m_record, kRecordTable, m_table.own);
    PutU32(m_record, kRecordDataLength, m_table.recordLength - kDBRecordHeaderSize);
}

int CDBTable::Put(std::vector<std::uint8_t>& record, std::string_view name,
                  std::span<const std::uint8_t> value) {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    CField* field = FindField(name);
    if (!field) return Result(DBERROR_NOTFOUND);
    std::span<std::uint8_t> bytes(record.data() + field->offset, field->length);
    std::fill(bytes.begin(), bytes.end(), 0);
    std::copy_n(value.begin(), std::min<std::size_t>(value.size(), bytes.size()), bytes.begin());
    if (field->scrambled) ScrambleField(bytes, field->length);
    // A value set as a filter is compared whatever its bytes: one that happens to be all 0xFF
    // (-1, or a text that scrambles to it) is no "any value".
    if (&record == &m_filter) field->filtered = true;
    return Result(DBOK);
}

namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::array<std::uint8_t, 4> Bytes(std::int32_t value) {
    std::array<std::uint8_t, 4> bytes;
    PutU32(bytes, 0, static_cast<std::uint32_t>(value));
    return bytes;
}

}  // namespace

int CDBTable::ClearFilter() {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    std::fill(m_filter.begin(), m_filter.end(), 0xFF);
    for (CField& field : m_fields) field.filtered = false;
    m_eof = false;
    return Result(DBOK);
}

int CDBTable::SetFilter(std::string_view field, std::string_view text) {
    return Put(m_filter, field, Bytes(text));
}

int CDBTable::SetFilter(std::string_view field, std::int32_t value) {
    return Put(m_filter, field, Bytes(value));
}

int CDBTable::SetField(std::string_view field, std::string_view text) {
    return Put(m_record, field, Bytes(text));
}

int CDBTable::SetField(std::string_view field, std::int32_t value) {
    return Put(m_record, field, Bytes(value));
}

int CDBTable::Get(std::string_view name, std::span<const std::uint8_t>& value,
                  std::vector<std::uint8_t>& unscrambled) {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    if (m_eof) return Result(DBERROR_EOF);
    const CField* field = FindField(name);
    if (!field) return Result(DBERROR_NOTFOUND);
    value = std::span<const std::uint8_t>(m_record).subspan(field->offset, field->length);
    if (field->scrambled) {
        unscrambled.assign(value.begin(), value.end());
        ScrambleField(unscrambled, field->length);
        value = unscrambled;
    }
    return Result(DBOK);
}

int CDBTable::GetField(std::string_view field, std::string& text) {
    std::span<const std::uint8_t> value;
    std::vector<std::uint8_t> unscrambled;
    const int result = Get(field, value, unscrambled);
    if (result != DBOK) return result;
    auto end = std::find(value.begin(), value.begin() + std::min(value.size(), kMaxText), 0);
    text.assign(value.begin(), end);
    return result;
}

int CDBTable::GetField(std::string_view field, std::int32_t& value) {
    std::span<const std::uint8_t> bytes;
    std::vector<std::uint8_t> unscrambled;
    const int result = Get(field, bytes, unscrambled);
    if (result != DBOK) return result;
    std::array<std::uint8_t, 4> number{};  // a shorter field is zero-extended
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 4), number.begin());
    value = static_cast<std::int32_t>(GetU32(number, 0));
    return result;
}

bool CDBTable::Matches(std::span<const std::uint8_t> record) const {
    for (const CField& field : m_fields) {
        const auto filter = m_filter.begin() + field.offset;
        if (field.filtered &&
            !std::equal(filter, filter + field.length, record.begin() + field.offset)) {
            return false;
        }
    }
    return true;
}

int CDBTable::Search(bool first) {
    // Without an index a search that needs no look-up by a mapped field walks the
    // chain, and a walk from the first record builds the index on its way.
    const bool keyed = std::any_of(m_fields.begin(), m_fields.end(),
                                   [](const CField& field) { return field.filtered; });
    if (!keyed && !m_database->IsIndexed(m_table)) return Walk(first);
    const CDBRecordIndex* index = nullptr;
    int result = m_database->Index(m_table, index);
    // A filtered field that the index maps gives the only records that can match.
    const std::vector<std::uint32_t>* candidates = result == DBOK ? &index->Positions() : nullptr;
    std::vector<std::uint32_t> found;
    bool walk = true;
    for (const CField& field : m_fields) {
        if (!candidates || !field.filtered || !walk) continue;
        const auto value =
            std::span<const std::uint8_t>(m_filter).subspan(field.offset, field.length);
        if (index->Find(field.offset, value, found)) {
            candidates = &found;
            walk = false;
        }
    }
    std::span<const std::uint8_t> record;
    if (candidates) {
        auto at = first ? candidates->begin()
                        : std::upper_bound(candidates->begin(), candidates->end(),
                                           GetU32(m_record, kRecordOwn));
        for (; at != candidates->end(); ++at) {
            result = m_database->ViewRecord(*at, m_table.recordLength, record, walk);
            if (result != DBOK) break;
            if (Matches(record)) return Found(record);
        }
    }
    return NotFound(result, record);
}

int CDBTable::Walk(bool first) {
    std::uint32_t position = m_table.firstRecord, from = 0, next = 0;
    if (first) {
        m_database->StartIndexWalk(m_table);
    } else {
        from = GetU32(m_record, kRecordOwn);
        position = from == m_table.lastRecord ? 0 : GetU32(m_record, kRecordNext);
    }
    std::span<const std::uint8_t> record;
    int result = DBOK;
    while (position != 0) {
        result = m_database->WalkRecord(m_table, position, from, record, next);
        if (result != DBOK) break;
        if (Matches(record)) return Found(record);
        from = position;
        position = next;
    }
    return NotFound(result, record);
}

int CDBTable::Found(std::span<const std::uint8_t> record) {
    std::copy(record.begin(), record.end(), m_record.begin());
    return Result(DBOK);
}

int CDBTable::NotFound(int result, std::span<const std::uint8_t> lastRead) {
    m_eof = true;
    if (result != DBOK) {
        MakeBlank();
        return Result(result);
    }
    // The current buffer holds the last record read, as when each is read into it.
    if (!lastRead.empty()) std::copy(lastRead.begin(), lastRead.end(), m_record.begin());
    return Result(DBERROR_RECORDNOTFOUND);
}

int CDBTable::FindFirst() {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    m_eof = false;
    if (int result = Refresh(); result != DBOK) {
        m_eof = true;
        return Result(result);
    }
    return Search(true);
}

int CDBTable::FindNext() {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    // Nothing follows the end, nor a record that is not in the file.
    if (m_eof || GetU32(m_record, kRecordOwn) == 0) {
        m_eof = true;
        return Result(DBERROR_RECORDNOTFOUND);
    }
    return Search(false);
}

int CDBTable::AddNew() {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    m_eof = false;
    int result = Refresh();
    if (result == DBOK) {
        MakeBlank();
        result = m_database->AppendRecord(m_table, m_record);
    }
    return Result(result);
}

int CDBTable::Update() {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    if (m_eof) return Result(DBERROR_EOF);
    return Result(m_database->UpdateRecord(m_table, m_record));
}

int CDBTable::Delete() {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    if (m_eof) return Result(DBERROR_EOF);
    int result = Refresh();
    if (result == DBOK) result = m_database->DeleteRecord(m_table, m_record);
    if (result == DBOK) MakeBlank();
    return Result(result);
}
