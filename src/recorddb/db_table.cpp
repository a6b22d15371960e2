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
    // A chain longer than the file can hold field definitions loops.
    const std::uint64_t most = m_database->FileLength() / kDBFieldDefSize;
    std::uint64_t offset = kDBRecordHeaderSize;
    for (std::uint32_t position = m_table.firstField; position != 0;) {
        if (m_fields.size() == most) return DBERROR_DBCORRUPTED;
        CDBFieldDef field;
        const int result = m_database->ReadFieldDef(position, field);
        if (result == DBERROR_NOTFOUND) return DBERROR_FATAL;
        if (result != DBOK) return result;
        if (offset + field.length > m_table.recordLength) return DBERROR_DBCORRUPTED;
        m_fields.push_back({NameText(field.name), static_cast<std::uint32_t>(offset), field.length,
                            (field.flags & kDBFieldScrambled) != 0});
        offset += field.length;
        position = field.next;
    }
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

int CDBTable::Get(std::string_view name, std::vector<std::uint8_t>& value) {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    if (m_eof) return Result(DBERROR_EOF);
    const CField* field = FindField(name);
    if (!field) return Result(DBERROR_NOTFOUND);
    const auto begin = m_record.begin() + field->offset;
    value.assign(begin, begin + field->length);
    if (field->scrambled) ScrambleField(value, field->length);
    return Result(DBOK);
}

int CDBTable::GetField(std::string_view field, std::string& text) {
    std::vector<std::uint8_t> value;
    const int result = Get(field, value);
    if (result != DBOK) return result;
    auto end = std::find(value.begin(), value.begin() + std::min(value.size(), kMaxText), 0);
    text.assign(value.begin(), end);
    return result;
}

int CDBTable::GetField(std::string_view field, std::int32_t& value) {
    std::vector<std::uint8_t> bytes;
    const int result = Get(field, bytes);
    if (result != DBOK) return result;
    bytes.resize(4);
    value = static_cast<std::int32_t>(GetU32(bytes, 0));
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

int CDBTable::Search(std::uint32_t position, std::uint32_t from) {
    std::span<const std::uint8_t> record;
    while (position != 0) {
        // Records are only appended, so each link leads further into the file; one
        // that leads back is a loop or damage.
        int result = position <= from
                         ? DBERROR_DBCORRUPTED
                         : m_database->ViewRecord(position, m_table.recordLength, record);
        if (result == DBOK && (record[0] & kDBDeletedBit)) result = DBERROR_DBCORRUPTED;
        if (result != DBOK) {
            MakeBlank();
            m_eof = true;
            return Result(result);
        }
        if (Matches(record)) {
            std::copy(record.begin(), record.end(), m_record.begin());
            return Result(DBOK);
        }
        from = position;
        position = GetU32(record, kRecordNext);
    }
    // The current buffer holds the last record read, as when each is read into it.
    if (!record.empty()) std::copy(record.begin(), record.end(), m_record.begin());
    m_eof = true;
    return Result(DBERROR_RECORDNOTFOUND);
}

int CDBTable::FindFirst() {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    m_eof = false;
    if (int result = Refresh(); result != DBOK) {
        m_eof = true;
        return Result(result);
    }
    return Search(m_table.firstRecord, 0);
}

int CDBTable::FindNext() {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    const bool hadRecord = !m_eof;
    m_eof = false;
    return Search(hadRecord ? GetU32(m_record, kRecordNext) : 0, GetU32(m_record, kRecordOwn));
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
    return Result(m_database->UpdateRecord(m_record));
}

int CDBTable::Delete() {
    if (int result = CheckOpen(); result != DBOK) return Result(result);
    if (m_eof) return Result(DBERROR_EOF);
    int result = Refresh();
    if (result == DBOK) result = m_database->DeleteRecord(m_table, m_record);
    if (result == DBOK) MakeBlank();
    return Result(result);
}
