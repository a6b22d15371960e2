#include "recorddb/db_file.h"

#include <array>
#include <cstdio>
#include <limits>

#include "foundation/message_box.h"
#include "recorddb/db_compactor.h"

void ShowFatalDatabaseError(int cause) {
    char text[64];
    std::snprintf(text, sizeof text, "Fatal Database Error (%d)", cause);
    ShowMessageBox(text, EMessageIcon::None);
}

CDBFile::CDBFile(IDBFileSystem& files) : m_files(files) {}

CDBFile::~CDBFile() {
    Close();
}

int CDBFile::Open(const std::string& path, int mode) {
    if (IsOpen()) return SetError(DBERROR_NOTCLOSED);
    const bool create = (mode & kModeCreate) != 0;
    int cause = kFileCauseNone;
    m_stream = m_files.Open(path, create, cause);
    if (!m_stream) return SetError(DBERROR_CANNOTOPEN);
    std::array<std::uint8_t, kDBHeaderSize> bytes{};
    int result = DBOK;
    if (create) {
        m_header = CDBHeader();
        m_header.Encode(bytes);
        result = Write(0, bytes);
    } else {
        std::size_t got = 0;
        cause = m_stream->ReadAt(0, bytes, got);
        if (cause == kFileCauseNone) cause = m_stream->Size(m_length);
        if (cause != kFileCauseNone) {
            ShowFatalDatabaseError(cause);
            result = DBERROR_FATAL;
        } else if (got < bytes.size()) {
            result = DBERROR_DBCORRUPTED;  // shorter than a header
        } else {
            m_header = CDBHeader::Decode(bytes);
            if (m_header.version != kDBFormatVersion) result = DBERROR_WRONGVERSION;
        }
    }
    if (result != DBOK) {
        Close();
        return SetError(result);
    }
    if (create) m_length = kDBHeaderSize;
    m_mode = mode;
    return SetError(DBOK);
}

void CDBFile::Close() {
    m_stream.reset();
    m_mode = 0;
}

int CDBFile::ShowLastError() {
    ShowMessageBox(DBErrorText(m_error), EMessageIcon::None);
    return SetError(DBOK);
}

int CDBFile::Compact(const std::string& source, const std::string& target) {
    if (IsOpen()) return SetError(DBERROR_NOTCLOSED);
    return SetError(CDBCompactor(m_files).Run(source, target));
}

int CDBFile::Read(std::uint64_t position, std::span<std::uint8_t> bytes, int onFailure) {
    if (position < kDBHeaderSize) return DBERROR_DBCORRUPTED;
    std::size_t got = 0;
    const int cause = m_stream->ReadAt(position, bytes, got);
    if (cause != kFileCauseNone) {
        ShowFatalDatabaseError(cause);
        return onFailure;
    }
    return got == bytes.size() ? DBOK : DBERROR_DBCORRUPTED;
}

int CDBFile::Write(std::uint64_t position, std::span<const std::uint8_t> bytes) {
    const int cause = m_stream->WriteAt(position, bytes);
    if (cause == kFileCauseNone) return DBOK;
    ShowFatalDatabaseError(cause);
    return DBERROR_FATAL;
}

int CDBFile::FindTable(CDBTableDef& wanted) {
    std::uint32_t position = m_header.firstTable;
    for (int i = 0; i < m_header.tableCount && position != 0; ++i) {
        CDBTableDef table;
        if (int result = ReadTableDef(position, table); result != DBOK) return result;
        if (NameText(table.name) == NameText(wanted.name)) {
            wanted = table;
            return DBOK;
        }
        position = table.next;
    }
    return DBERROR_NOTFOUND;
}

int CDBFile::ReadTableDef(std::uint32_t position, CDBTableDef& table) {
    std::array<std::uint8_t, kDBTableDefSize> bytes;
    if (int result = Read(position, bytes, DBERROR_NOTFOUND); result != DBOK) return result;
    table = CDBTableDef::Decode(bytes);
    return table.own == position ? DBOK : DBERROR_DBCORRUPTED;
}

int CDBFile::ReadFieldDef(std::uint32_t position, CDBFieldDef& field) {
    std::array<std::uint8_t, kDBFieldDefSize> bytes;
    if (int result = Read(position, bytes, DBERROR_NOTFOUND); result != DBOK) return result;
    field = CDBFieldDef::Decode(bytes);
    return DBOK;
}

int CDBFile::ReadRecord(std::uint32_t position, std::span<std::uint8_t> record) {
    if (int result = Read(position, record, DBERROR_NOTFOUND); result != DBOK) return result;
    return GetU32(record, kRecordOwn) == position ? DBOK : DBERROR_DBCORRUPTED;
}

int CDBFile::WriteTableDef(const CDBTableDef& table) {
    std::array<std::uint8_t, kDBTableDefSize> bytes;
    table.Encode(bytes);
    return Write(table.own, bytes);
}

int CDBFile::Relink(std::uint32_t position, std::size_t offset, std::uint32_t value) {
    std::array<std::uint8_t, kDBRecordHeaderSize> header;
    if (int result = Read(position, header, DBERROR_FATAL); result != DBOK) return result;
    if (GetU32(header, kRecordOwn) != position) return DBERROR_DBCORRUPTED;
    PutU32(header, offset, value);
    return Write(position, header);
}

int CDBFile::AppendRecord(CDBTableDef& table, std::span<std::uint8_t> record) {
    const std::uint64_t position = m_length;
    if (position + record.size() > std::numeric_limits<std::uint32_t>::max()) {
        ShowFatalDatabaseError(kFileCauseDiskFull);  // positions are 32-bit
        return DBERROR_FATAL;
    }
    const auto own = static_cast<std::uint32_t>(position);
    PutU32(record, kRecordOwn, own);
    if (int result = Write(position, record); result != DBOK) return result;
    m_length = position + record.size();
    const std::uint32_t previous = GetU32(record, kRecordPrevious);
    if (previous != 0) {
        if (int result = Relink(previous, kRecordNext, own); result != DBOK) return result;
    }
    table.lastRecord = own;
    if (table.firstRecord == 0) table.firstRecord = own;
    ++table.recordCount;
    return WriteTableDef(table);
}

int CDBFile::UpdateRecord(std::span<const std::uint8_t> record) {
    const std::uint32_t own = GetU32(record, kRecordOwn);
    if (own == 0) return DBERROR_RECORDNOTFOUND;
    if (int result = Write(own, record); result != DBOK) return result;
    if (const int cause = m_stream->Flush(); cause != kFileCauseNone) {
        ShowFatalDatabaseError(cause);
        return DBERROR_FATAL;
    }
    return DBOK;
}

int CDBFile::DeleteRecord(CDBTableDef& table, std::span<std::uint8_t> record) {
    const std::uint32_t own = GetU32(record, kRecordOwn);
    if (own == 0) return DBERROR_RECORDNOTFOUND;
    const std::uint32_t next = GetU32(record, kRecordNext);
    const std::uint32_t previous = GetU32(record, kRecordPrevious);
    if (previous != 0) {
        if (int result = Relink(previous, kRecordNext, next); result != DBOK) return result;
    }
    if (next != 0) {
        if (int result = Relink(next, kRecordPrevious, previous); result != DBOK) return result;
    } else {
        table.lastRecord = previous;
    }
    if (previous == 0) table.firstRecord = next;
    if (table.recordCount > 0) --table.recordCount;
    if (int result = WriteTableDef(table); result != DBOK) return result;
    record[0] |= kDBDeletedBit;
    return Write(own, record);
}
