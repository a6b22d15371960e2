#include "recorddb/db_file.h"

#include <algorithm>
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
    m_window.clear();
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
    m_window.clear();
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

int CDBFile::ViewRecord(std::uint32_t position, std::uint32_t length,
                        std::span<const std::uint8_t>& record) {
    if (position < kDBHeaderSize) return DBERROR_DBCORRUPTED;
    if (position < m_windowStart ||
        position + std::uint64_t(length) > m_windowStart + m_window.size()) {
        if (int result = FillWindow(position, length); result != DBOK) return result;
    }
    record = std::span<const std::uint8_t>(m_window).subspan(position - m_windowStart, length);
    return GetU32(record, kRecordOwn) == position ? DBOK : DBERROR_DBCORRUPTED;
}

int CDBFile::FillWindow(std::uint64_t position, std::uint32_t length) {
    constexpr std::uint64_t kChunk = 128 * 1024;
    constexpr std::uint64_t kMostWindow = 64 * 1024 * 1024;
    const std::uint64_t end = m_windowStart + m_window.size();
    const bool extend = !m_window.empty() && position >= m_windowStart && position <= end &&
                        position + length - m_windowStart <= kMostWindow;
    if (!extend) {
        m_window.clear();
        m_windowStart = position;
    }
    const std::uint64_t from = m_windowStart + m_window.size();
    const std::size_t kept = m_window.size();
    // A chunk of what the file holds, at least the record itself.
    const std::uint64_t available = m_length > from ? m_length - from : 0;
    m_window.resize(kept + std::max(std::min(kChunk, available), position + length - from));
    std::size_t got = 0;
    const int cause = m_stream->ReadAt(from, std::span(m_window).subspan(kept), got);
    if (cause != kFileCauseNone) {
        m_window.clear();
        ShowFatalDatabaseError(cause);
        return DBERROR_NOTFOUND;
    }
    m_window.resize(kept + got);
    return position + length <= m_windowStart + m_window.size() ? DBOK : DBERROR_DBCORRUPTED;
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
