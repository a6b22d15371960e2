// CDBFile: an open record database file (db_layout.h gives the format). It
// opens and closes the file, keeps the last error code, shows it, compacts a
// closed file into a new one, and offers CDBTable the reads and writes of
// definitions and records.
//
// Every position taken from the file is checked before it is used: a position
// inside the header or past the end of the file, a definition or record whose own
// position is not where it was read, and a field list that does not fit its
// record give DBERROR_DBCORRUPTED instead of reading or writing elsewhere. A
// failing read or write of the file shows "Fatal Database Error (%d)" with the
// file error's cause code.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "recorddb/db_errors.h"
#include "recorddb/db_file_system.h"
#include "recorddb/db_layout.h"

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
    // never written.
    int Compact(const std::string& source, const std::string& target);

    IDBFileSystem& Files() const { return m_files; }

private:
    friend class CDBTable;

    int FindTable(CDBTableDef& wanted);
    int ReadTableDef(std::uint32_t position, CDBTableDef& table);
    int ReadFieldDef(std::uint32_t position, CDBFieldDef& field);
    // The length bytes of the record at position, as a view that stays valid
    // until the next call of this file. Records are read through a window of
    // the file, so that walking a table costs one system call per window
    // instead of one per record.
    int ViewRecord(std::uint32_t position, std::uint32_t length,
                   std::span<const std::uint8_t>& record);
    int AppendRecord(CDBTableDef& table, std::span<std::uint8_t> record);
    int UpdateRecord(std::span<const std::uint8_t> record);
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

    IDBFileSystem& m_files;
    std::unique_ptr<IDBStream> m_stream;
    int m_mode = 0;
    int m_error = DBOK;
    CDBHeader m_header;
    std::uint64_t m_length = 0;
    // Makes the window hold the bytes at [position, position + length): a read
    // that goes on where the window ends extends it (to at most 64 MiB, so that a
    // table walked once stays in memory for the next search); any other starts
    // it again there.
    int FillWindow(std::uint64_t position, std::uint32_t length);

    // Bytes of the file from m_windowStart on, as last read; every write drops them.
    std::vector<std::uint8_t> m_window;
    std::uint64_t m_windowStart = 0;
};

// Shows "Fatal Database Error (%d)" with the cause code.
void ShowFatalDatabaseError(int cause);
