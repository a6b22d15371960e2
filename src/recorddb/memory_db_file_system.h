// CMemoryDBFileSystem: database files kept in memory, for tests, fuzzers and
// benchmarks. Faults can be armed: a read that comes back short or fails, a
// write that fails (and every write after it, as a full disk would), a failing
// flush, open, remove, rename or link; and a kill: after a number of changes
// (writes, flushes, creations, removes, renames, links) nothing changes any
// more, as when the program was killed there, and Files() is what the next
// start finds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "recorddb/db_file_system.h"

class CMemoryDBFileSystem : public IDBFileSystem {
public:
    using Bytes = std::vector<std::uint8_t>;

    std::unique_ptr<IDBStream> Open(const std::string& path, bool create, int& cause) override;
    bool Exists(const std::string& path) override { return m_files.count(path) != 0; }
    int Remove(const std::string& path, int& systemError) override;
    int Rename(const std::string& from, const std::string& to, int& systemError) override;
    int Link(const std::string& from, const std::string& to, int& systemError) override;
    // An open file is held by a process not known.
    long Holder(const std::string& path) override { return IsOpen(path) ? 0 : -1; }

    // The bytes of a file (empty when there is none), and a file put in place.
    Bytes Contents(const std::string& path) const;
    void SetContents(const std::string& path, Bytes bytes);
    bool IsOpen(const std::string& path) const;

    // Counted from now: after `reads` reads that succeed, the next one comes back
    // with a single byte (short) or fails with the cause.
    void ShortReadAfter(int reads) { m_shortReadAfter = reads; }
    void FailReadAfter(int reads, int cause = kFileCauseHardIO);
    // After `writes` writes that succeed, every further write fails with the cause.
    void FailWriteAfter(int writes, int cause = kFileCauseDiskFull);
    void FailFlush(int cause) { m_flushCause = cause; }
    void FailOpenOf(const std::string& path, int cause);
    void FailRemoveOf(const std::string& path, int systemError);
    void FailRenameOf(const std::string& from, int systemError);
    void FailLinkOf(const std::string& from, int systemError);
    void ClearFaults();

    // After `changes` changes that succeed, every further one fails (EIO) and
    // changes nothing.
    void KillAfter(int changes) { m_killAfter = changes; }
    bool Killed() const { return m_killed; }
    // The names of the files that were open (held) when the kill struck.
    const std::set<std::string>& OpenAtKill() const { return m_openAtKill; }
    // Every file's bytes by name: a new file system made of them is the next start.
    std::map<std::string, Bytes> Files() const;

    int Writes() const { return m_writes; }
    int Flushes() const { return m_flushes; }
    int Changes() const { return m_changes; }

private:
    class CStream;
    struct CFile {
        Bytes bytes;
        bool open = false;
    };

    int ReadAt(CFile& file, std::uint64_t position, std::span<std::uint8_t> buffer,
               std::size_t& got);
    int WriteAt(CFile& file, std::uint64_t position, std::span<const std::uint8_t> bytes);
    int Flush();
    // Counts a change; false once the kill has struck.
    bool Change();

    std::map<std::string, std::shared_ptr<CFile>> m_files;
    int m_shortReadAfter = -1;
    int m_failReadAfter = -1;
    int m_readCause = kFileCauseNone;
    int m_failWriteAfter = -1;
    int m_writeCause = kFileCauseNone;
    int m_flushCause = kFileCauseNone;
    std::map<std::string, int> m_openFaults, m_removeFaults, m_renameFaults, m_linkFaults;
    int m_killAfter = -1;
    bool m_killed = false;
    std::set<std::string> m_openAtKill;
    int m_writes = 0;
    int m_flushes = 0;
    int m_changes = 0;
};
