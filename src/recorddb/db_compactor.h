// CDBCompactor: the copy behind CDBFile::Compact. It walks the tables of a
// closed database file and writes each table definition to a new file followed
// directly by its field definitions and its live records, with every position
// rewritten; deleted and unlinked records, and records past the one a table
// names as its last, are left behind. The source is only read. A chain that
// loops, or points into the header or past the end of the file, and field
// definitions a table would not open with (so that no copy loses a table's
// fields), end the copy with DBERROR_DBCORRUPTED. The target's header is written last, so a copy cut
// short has none (its first byte is not the header's marker); a copy that fails
// is removed.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "recorddb/db_file_system.h"
#include "recorddb/db_layout.h"

class CDBCompactor {
public:
    explicit CDBCompactor(IDBFileSystem& files) : m_files(files) {}
    // DBOK or an error code; both files are closed afterwards.
    int Run(const std::string& source, const std::string& target);
    // Copies an open file; on DBOK the target is synced and stays open in `compacted`.
    int Run(IDBStream& source, const std::string& target, std::unique_ptr<IDBStream>& compacted);

private:
    int Copy();
    // Copies the table definition at position with its fields and records; gives
    // its new position and the source's next table position.
    int CopyTable(std::uint32_t position, std::uint32_t previous, bool lastByCount,
                  std::uint32_t& copy, std::uint32_t& sourceNext);
    // The table's field definitions as a table opens them: each at its own position and the
    // table's, ending at the table's last field and filling its record.
    int CheckFields(const CDBTableDef& table);
    // A record chain ends at `last` (the table's last record) or where it links to none.
    int CopyChain(std::uint32_t first, std::uint32_t length, std::uint32_t table, bool records,
                  std::uint32_t& newFirst, std::uint32_t& newLast, std::uint32_t& count,
                  std::uint32_t last = 0);
    // Writes one copied definition or record at the end of the target with its
    // own, previous and table positions set, and its next one unless it is the last.
    int Append(std::span<std::uint8_t> bytes, std::uint32_t table, std::uint32_t previous,
               bool last);
    int ReadSource(std::uint64_t position, std::span<std::uint8_t> bytes);
    int WriteTarget(std::uint64_t position, std::span<const std::uint8_t> bytes);

    // Not owned: the file system of the CDBFile that compacts; it outlives the copy.
    IDBFileSystem& m_files;
    // Not owned: the source stream of one Compact call, set for the copy and cleared after it.
    IDBStream* m_source = nullptr;
    std::unique_ptr<IDBStream> m_target;
    std::uint64_t m_sourceLength = 0;
    std::uint64_t m_end = 0;
};
