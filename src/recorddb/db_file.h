// CDBFile: an open record database file (db_layout.h gives the format). It
// opens and closes the file, keeps the last error code, shows it, compacts a
// file into a new one, and offers CDBTable the reads and writes of definitions
// and records.
//
// The file is held exclusively while it is open, so what this object wrote is
// all there is: it keeps the table and field definitions it read, and for each
// table an index of its live records (db_record_index.h), built on the table's
// first read and kept current by every write.
//
// A table's records end at the record its definition names as the last one,
// whatever that record's next link says. That makes a batch of appends
// (BeginBatch ... EndBatch) all-or-nothing: its records are written behind the
// last one, their table definitions only at the end, after the records reached
// the storage device, and the file is synced there once; a program killed
// before that leaves every table as it was. Updates and deletes of records
// that were there before the batch are written at once.
//
// Every position taken from the file is checked before it is used: a position
// inside the header or past the end of the file, a definition or record whose own
// position is not where it was read, and a field list that does not fit its
// record give DBERROR_DBCORRUPTED instead of reading or writing elsewhere. A
// failing read or write of the file shows "Fatal Database Error (%d)" with the
// file error's cause code.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "recorddb/db_errors.h"
#include "recorddb/db_file_system.h"
#include "recorddb/db_layout.h"
#include "recorddb/db_record_index.h"

class CDBFile {
public:
    static constexpr int kModeCreate = 1;

    explicit CDBFile(IDBFileSystem& files = PosixDBFileSystem());
    virtual ~CDBFile();
    CDBFile(const CDBFile&) = delete;
    CDBFile& operator=(const CDBFile&) = delete;

    // mode bit 0 set: create a new file (an existing one is emptied); clear: open
    // an existing one. Both read and write, kept from every other opener.
    int Open(const std::string& path, int mode);
    void Close();
    bool IsOpen() const { return m_stream != nullptr; }
    int GetError() const { return m_error; }
    // Sets and returns the code.
    int SetError(int code) { return m_error = code; }
    // Shows the text of the last error in a message box, then clears it; returns 0.
    int ShowLastError();
    // Copies the closed database file `source` into a new file `target` with every
    // table followed by its field definitions and its live records. The source is
    // never written; a target that could not be completed is removed.
    int Compact(const std::string& source, const std::string& target);
    // The same for this open file, which stays open and held: the new file is
    // complete and synced when DBOK is returned, and stays open (held) in
    // `compacted`, for Adopt once it is in its place.
    int CompactInto(const std::string& target, std::unique_ptr<IDBStream>& compacted);
    // Makes an open database file this one, closing the one that was open.
    int Adopt(std::unique_ptr<IDBStream> stream);

    // Appends until EndBatch are kept in memory and written in large blocks; their
    // table definitions are written by EndBatch, between two syncs. Closing the
    // file without EndBatch leaves its tables as they were before BeginBatch.
    int BeginBatch();
    int EndBatch();
    // After an EndBatch that failed: whether only its last sync failed, so that the file
    // holds the batch (what the disk keeps of it is then not known).
    bool BatchWritten() const { return m_batchWritten; }

    IDBFileSystem& Files() const { return m_files; }

private:
    friend class CDBTable;

    struct CTableState {
        CDBTableDef def;
        bool written = true;  // false: changed in a batch, written at its end
        CDBRecordIndex index;
        // While the index is being built by a walk: the record it takes next.
        std::uint32_t buildNext = 0;
    };

    // Reads the header of a file just opened (create: writes a new one).
    int Start(bool create);
    int FindTable(CDBTableDef& wanted);
    int ReadTableDef(std::uint32_t position, CDBTableDef& table);
    int ReadFieldDef(std::uint32_t position, CDBFieldDef& field);
    // The length bytes of the record at position, as a view that stays valid
    // until the next call of this file. A walk reads the file through a window
    // of a block of records, so that walking a table costs one system call per
    // block instead of one per record; other reads read the record alone.
    int ViewRecord(std::uint32_t position, std::uint32_t length,
                   std::span<const std::uint8_t>& record, bool walk);
    // The index of the table's live records, built by walking its chain when
    // there is none yet. A chain that loops or holds a deleted record gives
    // DBERROR_DBCORRUPTED.
    int Index(const CDBTableDef& table, const CDBRecordIndex*& index);
    // Whether the table's index is complete; when not, a walk of its chain that
    // starts at its first record builds it (so a table is read once, not twice).
    bool IsIndexed(const CDBTableDef& table);
    void StartIndexWalk(const CDBTableDef& table);
    // Reads the record at position on the table's chain, reached from the record at
    // `from` (0: the start), and gives the next position (0 after the last record).
    // A link that leads back or a deleted record gives DBERROR_DBCORRUPTED.
    int WalkRecord(const CDBTableDef& table, std::uint32_t position, std::uint32_t from,
                   std::span<const std::uint8_t>& record, std::uint32_t& next);
    // Keeps a map of the field's values in the table's index.
    void IndexField(const CDBTableDef& table, std::uint32_t offset, std::uint32_t length);
    int AppendRecord(CDBTableDef& table, std::span<std::uint8_t> record);
    int UpdateRecord(const CDBTableDef& table, std::span<const std::uint8_t> record);
    int DeleteRecord(CDBTableDef& table, std::span<std::uint8_t> record);
    std::uint64_t FileLength() const { return m_length; }

    // DBOK; DBERROR_DBCORRUPTED for a position that is no place for data or a
    // short read; `onFailure` after the fatal-error message for a failing read.
    int Read(std::uint64_t position, std::span<std::uint8_t> bytes, int onFailure);
    // DBOK, or DBERROR_FATAL after the fatal-error message.
    int Write(std::uint64_t position, std::span<const std::uint8_t> bytes);
    int WriteTableDef(const CDBTableDef& table);
    // Reads, changes and rewrites the next (or previous) position of a record's header.
    int Relink(std::uint32_t position, std::size_t offset, std::uint32_t value);
    int BuildIndex(CTableState& state);
    // A record of the table changed: an index half built is dropped.
    void Changed(std::uint32_t table);
    CTableState* StateOf(std::uint32_t table);
    // Writes the batch's bytes kept in memory to the file.
    int WriteTail();
    // After a write that failed: forgets what was kept of the tables, shows the
    // fatal-error message; DBERROR_FATAL.
    int WriteFailed(int cause);
    int FlushFile();
    // Makes the window hold the bytes at [position, position + length), and for a
    // walk the block of the file that starts there.
    int FillWindow(std::uint64_t position, std::uint32_t length, bool walk);

    // Not owned: the process's POSIX file system or a test's, which outlives this file.
    IDBFileSystem& m_files;
    std::unique_ptr<IDBStream> m_stream;
    int m_mode = 0;
    int m_error = DBOK;
    CDBHeader m_header;
    // The length of the file with the batch's bytes still in memory.
    std::uint64_t m_length = 0;
    std::map<std::uint32_t, CTableState> m_tables;  // by the definition's position
    std::unordered_map<std::uint32_t, CDBFieldDef> m_fields;
    bool m_batch = false;
    bool m_batchWritten = false;
    // The batch's bytes from m_tailStart on, not yet in the file.
    std::vector<std::uint8_t> m_tail;
    std::uint64_t m_tailStart = 0;
    // Bytes of the file from m_windowStart on, as last read; every write drops them.
    std::vector<std::uint8_t> m_window;
    std::uint64_t m_windowStart = 0;
};

// Shows "Fatal Database Error (%d)" with the cause code.
void ShowFatalDatabaseError(int cause);
