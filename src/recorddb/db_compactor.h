// CDBCompactor: the copy behind CDBFile::Compact. It walks the tables of a
// closed database file and writes each table definition to a new file followed
// directly by its field definitions and its live records, with every position
// rewritten; deleted and unlinked records are left behind. The source is only
// read. A chain that loops, or points into the header or past the end of the
// file, ends the copy with DBERROR_DBCORRUPTED.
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

private:
    int Copy();
    // Copies the table definition at position with its fields and records; gives
    // its new position and the source's next table position.
    int CopyTable(std::uint32_t position, std::uint32_t previous, bool lastByCount,
                  std::uint32_t& copy, std::uint32_t& sourceNext);
    int CopyChain(std::uint32_t first, std::uint32_t length, std::uint32_t table, bool records,
                  std::uint32_t& newFirst, std::uint32_t& newLast, std::uint32_t& count);
    // Writes one copied definition or record at the end of the target with its
    // own, previous and table positions set, and its next one unless it is the last.
    int Append(std::span<std::uint8_t> bytes, std::uint32_t table, std::uint32_t previous,
               bool last);
    int ReadSource(std::uint64_t position, std::span<std::uint8_t> bytes);
    int WriteTarget(std::uint64_t position, std::span<const std::uint8_t> bytes);

    IDBFileSystem& m_files;
    std::unique_ptr<IDBStream> m_source;
    std::unique_ptr<IDBStream> m_target;
    std::uint64_t m_sourceLength = 0;
    std::uint64_t m_end = 0;
};
