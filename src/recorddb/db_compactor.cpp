#include "recorddb/db_compactor.h"

#include <array>
#include <vector>

#include "recorddb/db_errors.h"
#include "recorddb/db_file.h"

int CDBCompactor::Run(const std::string& source, const std::string& target) {
    int cause = kFileCauseNone;
    std::unique_ptr<IDBStream> opened = m_files.Open(source, false, cause);
    if (!opened) return DBERROR_CANNOTOPEN;
    std::unique_ptr<IDBStream> compacted;
    return Run(*opened, target, compacted);
}

int CDBCompactor::Run(IDBStream& source, const std::string& target,
                      std::unique_ptr<IDBStream>& compacted) {
    m_source = &source;
    int cause = kFileCauseNone;
    m_target = m_files.Open(target, true, cause);
    if (!m_target) return DBERROR_CANNOTOPEN;
    int result = Copy();
    if (result == DBOK) {
        if (cause = m_target->Flush(); cause != kFileCauseNone) {
            ShowFatalDatabaseError(cause);
            result = DBERROR_FATAL;
        }
    }
    m_source = nullptr;
    if (result == DBOK) {
        compacted = std::move(m_target);
        return DBOK;
    }
    m_target.reset();
    int ignored = 0;
    m_files.Remove(target, ignored);  // no file that looks like a copy is left behind
    return result;
}

int CDBCompactor::Copy() {
    if (const int cause = m_source->Size(m_sourceLength); cause != kFileCauseNone) {
        ShowFatalDatabaseError(cause);
        return DBERROR_FATAL;
    }
    std::array<std::uint8_t, kDBHeaderSize> bytes{};
    std::size_t got = 0;
    if (const int cause = m_source->ReadAt(0, bytes, got); cause != kFileCauseNone) {
        ShowFatalDatabaseError(cause);
        return DBERROR_FATAL;
    }
    if (got < bytes.size()) return DBERROR_DBCORRUPTED;
    CDBHeader header = CDBHeader::Decode(bytes);
    // The header comes last: until then the copy starts with zeros.
    const std::array<std::uint8_t, kDBHeaderSize> none{};
    if (int result = WriteTarget(0, none); result != DBOK) return result;
    m_end = kDBHeaderSize;

    // A chain shorter than the table count ends the copy; a longer one is cut
    // at the count, as the look-up of a table stops there too.
    std::uint32_t position = header.firstTable;
    std::uint32_t previous = 0;
    int copied = 0;
    while (copied < header.tableCount && position != 0) {
        const bool last = copied + 1 == header.tableCount;
        std::uint32_t copy = 0;
        if (int result = CopyTable(position, previous, last, copy, position); result != DBOK) {
            return result;
        }
        previous = copy;
        ++copied;
    }
    header.tableCount = static_cast<std::uint8_t>(copied);
    header.firstTable = copied > 0 ? kDBHeaderSize : 0;
    header.lastTable = previous;
    header.Encode(bytes);
    return WriteTarget(0, bytes);
}

int CDBCompactor::CopyTable(std::uint32_t position, std::uint32_t previous, bool lastByCount,
                            std::uint32_t& copy, std::uint32_t& sourceNext) {
    std::array<std::uint8_t, kDBTableDefSize> bytes;
    if (int result = ReadSource(position, bytes); result != DBOK) return result;
    CDBTableDef table = CDBTableDef::Decode(bytes);
    if (table.own != position || table.recordLength < kDBRecordHeaderSize) {
        return DBERROR_DBCORRUPTED;
    }
    if (table.recordLength > kDBMaxRecordLength) return DBERROR_OUTOFMEMORY;
    if (int result = CheckFields(table); result != DBOK) return result;
    sourceNext = table.next;
    const bool last = lastByCount || table.next == 0;
    copy = static_cast<std::uint32_t>(m_end);
    table.own = copy;
    table.previous = previous;
    m_end += kDBTableDefSize;
    std::uint32_t fields = 0;
    int result = CopyChain(table.firstField, kDBFieldDefSize, copy, false, table.firstField,
                           table.lastField, fields);
    if (result == DBOK) {
        result = CopyChain(table.firstRecord, table.recordLength, copy, true, table.firstRecord,
                           table.lastRecord, table.recordCount, table.lastRecord);
    }
    if (result != DBOK) return result;
    table.next = last ? 0 : static_cast<std::uint32_t>(m_end);
    table.Encode(bytes);
    return WriteTarget(copy, bytes);
}

int CDBCompactor::CheckFields(const CDBTableDef& table) {
    const std::uint64_t most = m_sourceLength / kDBFieldDefSize;
    std::uint64_t length = kDBRecordHeaderSize;
    std::uint32_t previous = 0;
    std::array<std::uint8_t, kDBFieldDefSize> bytes;
    std::uint64_t count = 0;
    for (std::uint32_t position = table.firstField; position != 0; ++count) {
        if (count == most) return DBERROR_DBCORRUPTED;
        if (int result = ReadSource(position, bytes); result != DBOK) return result;
        const CDBFieldDef field = CDBFieldDef::Decode(bytes);
        if (field.own != position || field.table != table.own) {
            return DBERROR_DBCORRUPTED;
        }
        length += field.length;
        previous = position;
        position = field.next;
    }
    return previous == table.lastField && length == table.recordLength ? DBOK
                                                                       : DBERROR_DBCORRUPTED;
}

int CDBCompactor::CopyChain(std::uint32_t first, std::uint32_t length, std::uint32_t table,
                            bool records, std::uint32_t& newFirst, std::uint32_t& newLast,
                            std::uint32_t& count, std::uint32_t last) {
    // A field chain longer than the file can hold field definitions loops; a
    // record chain always leads further into the file (records are appended).
    const std::uint64_t most = m_sourceLength / length;
    std::vector<std::uint8_t> bytes(length);
    newFirst = newLast = count = 0;
    std::uint32_t from = 0;
    for (std::uint32_t position = first; position != 0;) {
        if (records ? position <= from : count == most) return DBERROR_DBCORRUPTED;
        if (int result = ReadSource(position, bytes); result != DBOK) return result;
        if (records && (GetU32(bytes, kRecordOwn) != position || (bytes[0] & kDBDeletedBit))) {
            return DBERROR_DBCORRUPTED;
        }
        from = position;
        position = records && position == last ? 0 : GetU32(bytes, kRecordNext);
        const auto copy = static_cast<std::uint32_t>(m_end);
        if (int result = Append(bytes, table, newLast, position == 0); result != DBOK) {
            return result;
        }
        if (newFirst == 0) newFirst = copy;
        newLast = copy;
        ++count;
    }
    return DBOK;
}

int CDBCompactor::Append(std::span<std::uint8_t> bytes, std::uint32_t table, std::uint32_t previous,
                         bool last) {
    const auto own = static_cast<std::uint32_t>(m_end);
    PutU32(bytes, kRecordOwn, own);
    PutU32(bytes, kRecordNext, last ? 0 : own + static_cast<std::uint32_t>(bytes.size()));
    PutU32(bytes, kRecordPrevious, previous);
    PutU32(bytes, kRecordTable, table);
    if (int result = WriteTarget(own, bytes); result != DBOK) return result;
    m_end += bytes.size();
    return DBOK;
}

int CDBCompactor::ReadSource(std::uint64_t position, std::span<std::uint8_t> bytes) {
    if (position < kDBHeaderSize) return DBERROR_DBCORRUPTED;
    std::size_t got = 0;
    if (const int cause = m_source->ReadAt(position, bytes, got); cause != kFileCauseNone) {
        ShowFatalDatabaseError(cause);
        return DBERROR_FATAL;
    }
    return got == bytes.size() ? DBOK : DBERROR_DBCORRUPTED;
}

int CDBCompactor::WriteTarget(std::uint64_t position, std::span<const std::uint8_t> bytes) {
    const int cause = m_target->WriteAt(position, bytes);
    if (cause == kFileCauseNone) return DBOK;
    ShowFatalDatabaseError(cause);
    return DBERROR_FATAL;
}
