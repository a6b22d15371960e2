/*
 * Keeps one record file open and turns positions in it into checked definitions and records, with
 * a cache of definitions and an index for each table. Reads are served from the batch's unwritten
 * tail when the bytes lie there, otherwise from the stream or a read window; writes drop that
 * window. m_tailStart divides the bytes in the file from those in memory, and m_length counts
 * both. Appending and deleting relink the neighbouring records, adjust the index and pass the
 * table definition to WriteTableDef, which holds it back during a batch until EndBatch.
 */
#include "recorddb/db_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "foundation/message_box.h"
#include "recorddb/db_compactor.h"

namespace {

// A walk reads the file in blocks of this size; a batch writes its bytes in
// blocks of about this size.
constexpr std::uint64_t kWindowBlock = 128 * 1024;
constexpr std::size_t kTailBlock = 1024 * 1024;

}  // namespace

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
    if (int result = Start(create); result != DBOK) return SetError(result);
    m_mode = mode;
    return SetError(DBOK);
}

// The file that was open is closed even when stream is null; the result is then DBERROR_NOTOPEN.
int CDBFile::Adopt(std::unique_ptr<IDBStream> stream) {
    Close();
    m_stream = std::move(stream);
    return SetError(m_stream ? Start(false) : DBERROR_NOTOPEN);
}

int CDBFile::Start(bool create) {
    std::array<std::uint8_t, kDBHeaderSize> bytes{};
    int result = DBOK;
    if (create) {
        m_header = CDBHeader();
        m_header.Encode(bytes);
        result = Write(0, bytes);
        m_length = kDBHeaderSize;
    } else {
        std::size_t got = 0;
        int cause = m_stream->ReadAt(0, bytes, got);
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
    m_tailStart = m_length;
    if (result != DBOK) Close();
    return result;
}

// Unwritten batch bytes and held-back table definitions are dropped, not saved, which is how a
// batch is abandoned. m_error stays as it is.
void CDBFile::Close() {
    m_stream.reset();
    m_window.clear();
    m_tail.clear();
    m_tables.clear();
    m_fields.clear();
    m_batch = false;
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

int CDBFile::CompactInto(const std::string& target, std::unique_ptr<IDBStream>& compacted) {
    if (!IsOpen()) return SetError(DBERROR_NOTOPEN);
    // The compactor reads the stream itself, which lacks what a batch still holds in memory.
    if (m_batch) return SetError(DBERROR_NOTCLOSED);
    return SetError(CDBCompactor(m_files).Run(*m_stream, target, compacted));
}

int CDBFile::BeginBatch() {
    if (!IsOpen()) return SetError(DBERROR_NOTOPEN);
    m_batch = true;
    m_batchWritten = false;
    m_tail.reserve(kTailBlock + kDBMaxRecordLength);  // a block and the record that ends it
    return SetError(DBOK);
}

int CDBFile::EndBatch() {
    if (!IsOpen()) return SetError(DBERROR_NOTOPEN);
    if (!m_batch) return SetError(DBOK);
    // The records reach the device before the definitions that make them part
    // of their tables.
    int result = WriteTail();
    if (result == DBOK) result = FlushFile();
    // Cleared before the loop below, because WriteTableDef only stores a definition in memory
    // while a batch is on.
    m_batch = false;
    // Copies are collected first, since a failed write clears m_tables and would break a loop
    // still walking it.
    std::vector<CDBTableDef> changed;
    for (const auto& [position, state] : m_tables) {
        if (!state.written) changed.push_back(state.def);
    }
    for (const CDBTableDef& table : changed) {
        if (result == DBOK) result = WriteTableDef(table);
    }
    // Set before the last flush, so a failure of that flush alone leaves it true.
    m_batchWritten = result == DBOK;
    if (result == DBOK) result = FlushFile();
    return SetError(result);
}

int CDBFile::FlushFile() {
    const int cause = m_stream->Flush();
    if (cause == kFileCauseNone) return DBOK;
    ShowFatalDatabaseError(cause);
    return DBERROR_FATAL;
}

int CDBFile::Read(std::uint64_t position, std::span<std::uint8_t> bytes, int onFailure) {
    if (position < kDBHeaderSize) return DBERROR_DBCORRUPTED;
    // With m_tailStart 5000 and 300 bytes in the tail, a read of 100 bytes at 5200 is copied from
    // memory and one at 5250 runs past the end. One at 4950 crosses the border, so the tail is
    // written first and the stream then serves the whole read.
    if (position + bytes.size() > m_tailStart && !m_tail.empty()) {
        if (position >= m_tailStart) {
            if (position + bytes.size() > m_tailStart + m_tail.size()) return DBERROR_DBCORRUPTED;
            std::copy_n(m_tail.begin() + static_cast<std::ptrdiff_t>(position - m_tailStart),
                        bytes.size(), bytes.begin());
            return DBOK;
        }
        if (int result = WriteTail(); result != DBOK) return result;
    }
    std::size_t got = 0;
    const int cause = m_stream->ReadAt(position, bytes, got);
    if (cause != kFileCauseNone) {
        ShowFatalDatabaseError(cause);
        return onFailure;
    }
    return got == bytes.size() ? DBOK : DBERROR_DBCORRUPTED;
}

int CDBFile::Write(std::uint64_t position, std::span<const std::uint8_t> bytes) {
    // Cleared even when the bytes go to the tail or the write fails, so a later view does not show
    // old content.
    m_window.clear();
    // In a batch, bytes from m_tailStart on are changed in memory and earlier ones directly in the
    // file. With m_tailStart 5000, 100 bytes at 5200 go to offset 200, and a shorter tail grows to
    // 300.
    if (m_batch && position >= m_tailStart) {
        const std::size_t at = position - m_tailStart;
        if (m_tail.size() < at + bytes.size()) m_tail.resize(at + bytes.size());
        std::copy(bytes.begin(), bytes.end(), m_tail.begin() + static_cast<std::ptrdiff_t>(at));
        return m_tail.size() >= kTailBlock ? WriteTail() : DBOK;
    }
    const int cause = m_stream->WriteAt(position, bytes);
    if (cause == kFileCauseNone) return DBOK;
    return WriteFailed(cause);
}

int CDBFile::WriteFailed(int cause) {
    // What was kept of the tables may no longer be what the file holds: it is
    // read again. A batch ends without its records.
    m_tables.clear();
    m_tail.clear();
    m_batch = false;
    // The lost tail no longer counts, so the next append takes its position from the border again.
    m_length = m_tailStart;
    ShowFatalDatabaseError(cause);
    return DBERROR_FATAL;
}

int CDBFile::WriteTail() {
    if (m_tail.empty()) return DBOK;
    const int cause = m_stream->WriteAt(m_tailStart, m_tail);
    if (cause != kFileCauseNone) return WriteFailed(cause);
    m_tailStart += m_tail.size();
    m_tail.clear();
    return DBOK;
}

// Follows the table chain from the header. The bound by tableCount ends the search even if damaged
// links form a loop. On a match wanted receives the whole definition; otherwise it is left alone.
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
    // The kept definition comes first because during a batch it can be newer than the one in the
    // file.
    if (const CTableState* state = StateOf(position)) {
        table = state->def;
        return DBOK;
    }
    std::array<std::uint8_t, kDBTableDefSize> bytes;
    if (int result = Read(position, bytes, DBERROR_NOTFOUND); result != DBOK) return result;
    table = CDBTableDef::Decode(bytes);
    if (table.own != position) return DBERROR_DBCORRUPTED;
    m_tables[position].def = table;
    return DBOK;
}

void CDBFile::Changed(std::uint32_t table) {
    // A walk that was building the index would miss the change: it starts again later.
    CTableState* state = StateOf(table);
    // A complete index is left alone, since the callers bring it up to date themselves.
    if (state && !state->index.IsComplete()) {
        state->index.Clear();
        state->buildNext = 0;
    }
}

CDBFile::CTableState* CDBFile::StateOf(std::uint32_t table) {
    auto found = m_tables.find(table);
    return found == m_tables.end() ? nullptr : &found->second;
}

int CDBFile::ReadFieldDef(std::uint32_t position, CDBFieldDef& field) {
    if (auto found = m_fields.find(position); found != m_fields.end()) {
        field = found->second;
        return DBOK;
    }
    std::array<std::uint8_t, kDBFieldDefSize> bytes;
    if (int result = Read(position, bytes, DBERROR_NOTFOUND); result != DBOK) return result;
    field = CDBFieldDef::Decode(bytes);
    if (field.own != position) return DBERROR_DBCORRUPTED;
    m_fields.emplace(position, field);
    return DBOK;
}

int CDBFile::ViewRecord(std::uint32_t position, std::uint32_t length,
                        std::span<const std::uint8_t>& record, bool walk) {
    if (position < kDBHeaderSize) return DBERROR_DBCORRUPTED;
    const std::uint64_t end = position + std::uint64_t(length);
    if (position >= m_tailStart && !m_tail.empty()) {
        if (end > m_tailStart + m_tail.size()) return DBERROR_DBCORRUPTED;
        record = std::span<const std::uint8_t>(m_tail).subspan(position - m_tailStart, length);
    } else {
        // One span cannot cover both buffers, so a record that crosses the border has the tail
        // written to the file first.
        if (end > m_tailStart && !m_tail.empty()) {
            if (int result = WriteTail(); result != DBOK) return result;
        }
        if (position < m_windowStart || end > m_windowStart + m_window.size()) {
            if (int result = FillWindow(position, length, walk); result != DBOK) return result;
        }
        record = std::span<const std::uint8_t>(m_window).subspan(position - m_windowStart, length);
    }
    // A record stores its own position, which exposes a link that lands in the middle of other
    // data.
    return GetU32(record, kRecordOwn) == position ? DBOK : DBERROR_DBCORRUPTED;
}

int CDBFile::FillWindow(std::uint64_t position, std::uint32_t length, bool walk) {
    // What the file holds from there (the batch's bytes are not read through it).
    const std::uint64_t available = m_tailStart > position ? m_tailStart - position : 0;
    m_windowStart = position;
    // With 50000 bytes available a walk asks for 50000, with 1000000 it asks for 131072, and in no
    // case for less than one record.
    m_window.resize(walk ? std::max<std::uint64_t>(std::min(kWindowBlock, available), length)
                         : length);
    std::size_t got = 0;
    const int cause = m_stream->ReadAt(position, m_window, got);
    if (cause != kFileCauseNone) {
        m_window.clear();
        ShowFatalDatabaseError(cause);
        return DBERROR_NOTFOUND;
    }
    // Shrunk to what was read, since ViewRecord takes the size as the range of valid bytes.
    m_window.resize(got);
    return length <= got ? DBOK : DBERROR_DBCORRUPTED;
}

int CDBFile::Index(const CDBTableDef& table, const CDBRecordIndex*& index) {
    CTableState& state = m_tables[table.own];
    if (!state.index.IsComplete()) {
        if (int result = BuildIndex(state); result != DBOK) return result;
    }
    index = &state.index;
    return DBOK;
}

bool CDBFile::IsIndexed(const CDBTableDef& table) {
    const CTableState* state = StateOf(table.own);
    return state && state->index.IsComplete();
}

// Only prepares the build; WalkRecord adds the records. In a file of 100000 bytes with records of
// 1000, room is made for at most 100, whatever the stored count says. The lower bound on the
// record length also prevents a division by zero.
void CDBFile::StartIndexWalk(const CDBTableDef& table) {
    CTableState& state = m_tables[table.own];
    if (state.index.IsComplete() || state.buildNext != 0 || !state.index.Positions().empty()) {
        return;  // built, or a walk builds it already
    }
    // The count comes from the file: no more room than the file's length can hold records.
    state.index.Expect(std::min<std::uint64_t>(state.def.recordCount,
                                               m_length / std::max(state.def.recordLength,
                                                                   kDBRecordHeaderSize)));
    state.buildNext = state.def.firstRecord;
    if (state.buildNext == 0) state.index.SetComplete();
}

void CDBFile::IndexField(const CDBTableDef& table, std::uint32_t offset, std::uint32_t length) {
    CTableState* state = StateOf(table.own);
    // With buildNext at 0 no record matches in WalkRecord, so a walk under way stops adding to the
    // index.
    if (state && state->index.AddKey(offset, length)) state->buildNext = 0;
}

int CDBFile::WalkRecord(const CDBTableDef& table, std::uint32_t position, std::uint32_t from,
                        std::span<const std::uint8_t>& record, std::uint32_t& next) {
    CTableState& state = m_tables[table.own];
    // Records are only appended, so each link leads further into the file; one
    // that leads back is a loop or damage.
    int result = position <= from ? DBERROR_DBCORRUPTED
                                  : ViewRecord(position, table.recordLength, record, true);
    if (result == DBOK && (record[0] & kDBDeletedBit)) result = DBERROR_DBCORRUPTED;
    if (result != DBOK) {
        if (!state.index.IsComplete()) {
            state.index.Clear();
            state.buildNext = 0;
        }
        return result;
    }
    // The definition decides where the table ends, since an abandoned batch can leave the last
    // record's link pointing at records that never joined the table.
    next = position == state.def.lastRecord ? 0 : GetU32(record, kRecordNext);
    // Only the record the build expects next is added, so visiting a record again does not add it
    // twice.
    if (!state.index.IsComplete() && position == state.buildNext) {
        state.index.Add(position, record);
        state.buildNext = next;
        if (next == 0) state.index.SetComplete();
    }
    return DBOK;
}

// Starting at firstRecord keeps position equal to buildNext, so each WalkRecord adds its record
// until the last one completes the index. An empty table is complete before the loop, so position
// 0 is not read.
int CDBFile::BuildIndex(CTableState& state) {
    state.index.Clear();
    state.buildNext = 0;
    StartIndexWalk(state.def);
    std::span<const std::uint8_t> record;
    std::uint32_t from = 0, next = 0;
    for (std::uint32_t position = state.def.firstRecord; !state.index.IsComplete();) {
        if (int result = WalkRecord(state.def, position, from, record, next); result != DBOK) {
            return result;
        }
        from = position;
        position = next;
    }
    return DBOK;
}

int CDBFile::WriteTableDef(const CDBTableDef& table) {
    CTableState& state = m_tables[table.own];
    state.def = table;
    state.written = !m_batch;
    // The definition now lives only in m_tables; EndBatch calls again with m_batch off to write
    // it.
    if (m_batch) return DBOK;
    std::array<std::uint8_t, kDBTableDefSize> bytes;
    table.Encode(bytes);
    return Write(table.own, bytes);
}

int CDBFile::Relink(std::uint32_t position, std::size_t offset, std::uint32_t value) {
    std::array<std::uint8_t, kDBRecordHeaderSize> header;
    if (int result = Read(position, header, DBERROR_FATAL); result != DBOK) return result;
    // Confirmed before the header is written back, so a link to the wrong place is reported
    // instead of overwriting what is there.
    if (GetU32(header, kRecordOwn) != position) return DBERROR_DBCORRUPTED;
    PutU32(header, offset, value);
    return Write(position, header);
}

// The record is written first, then the old last record is linked to it, and the definition
// follows. The previous link must already be in the record; its own position is filled in here.
// With the last record at 1000 and m_length 1400, own becomes 1400 and the record at 1000 gets
// next 1400.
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
    if (!m_batch) m_tailStart = m_length;
    const std::uint32_t previous = GetU32(record, kRecordPrevious);
    if (previous != 0) {
        if (int result = Relink(previous, kRecordNext, own); result != DBOK) return result;
    }
    table.lastRecord = own;
    if (table.firstRecord == 0) table.firstRecord = own;
    ++table.recordCount;
    Changed(table.own);
    CTableState& state = m_tables[table.own];
    // A complete index takes the record now; a half-built one was just cleared and meets the
    // record when the chain is walked again.
    if (state.index.IsComplete()) state.index.Add(own, record);
    return WriteTableDef(table);
}

// The whole record is written, links included, so its header must match the chain. An own position
// of 0 marks a buffer that stands for no stored record.
int CDBFile::UpdateRecord(const CDBTableDef& table, std::span<const std::uint8_t> record) {
    const std::uint32_t own = GetU32(record, kRecordOwn);
    if (own == 0) return DBERROR_RECORDNOTFOUND;
    if (int result = Write(own, record); result != DBOK) return result;
    Changed(table.own);
    if (CTableState* state = StateOf(table.own)) state->index.Change(own, record);
    return m_batch ? DBOK : FlushFile();
}

// The links come from the caller's buffer, so they must be current. With records 1000, 2000 and
// 3000 chained, deleting 2000 gives 1000 a next of 3000 and 3000 a previous of 1000. Deleting 3000
// instead gives 2000 a next of 0 and makes it the last record.
int CDBFile::DeleteRecord(CDBTableDef& table, std::span<std::uint8_t> record) {
    const std::uint32_t own = GetU32(record, kRecordOwn);
    if (own == 0) return DBERROR_RECORDNOTFOUND;
    const std::uint32_t next = GetU32(record, kRecordNext);
    const std::uint32_t previous = GetU32(record, kRecordPrevious);
    const bool last = own == table.lastRecord || next == 0;
    if (previous != 0) {
        if (int result = Relink(previous, kRecordNext, last ? 0 : next); result != DBOK) {
            return result;
        }
    }
    if (!last) {
        if (int result = Relink(next, kRecordPrevious, previous); result != DBOK) return result;
    } else {
        table.lastRecord = previous;
    }
    if (previous == 0) table.firstRecord = last ? 0 : next;
    // Stays at 0 instead of wrapping when the stored count was too low.
    if (table.recordCount > 0) --table.recordCount;
    Changed(table.own);
    if (CTableState* state = StateOf(table.own)) state->index.Remove(own);
    if (int result = WriteTableDef(table); result != DBOK) return result;
    // Marked last, after the record has left the chain, because WalkRecord treats a deleted record
    // on the chain as damage. Its bytes stay in the file.
    record[0] |= kDBDeletedBit;
    return Write(own, record);
}
