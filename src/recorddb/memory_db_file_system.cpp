/*
 * Keeps files as byte vectors in a map by name and serves streams over them. A stream shares
 * ownership of its file with the map, so it goes on working after the name is removed or renamed.
 * Creating opens, removes, renames, links, writes and flushes go through Change, which counts them
 * and refuses them once the kill has struck; reads, sizes and plain opens do not. Armed faults are
 * looked at before Change, so an operation they refuse is not counted; a flush is the exception.
 */
#include "recorddb/memory_db_file_system.h"

#include <algorithm>

// Keeps a plain reference to its file system, which must therefore outlive the stream.
class CMemoryDBFileSystem::CStream : public IDBStream {
public:
    CStream(CMemoryDBFileSystem& files, std::shared_ptr<CFile> file)
        : m_files(files), m_file(std::move(file)) {
        // The mark sits on the shared file and not on a name, so a second name made by Link counts
        // as open too.
        m_file->open = true;
    }
    ~CStream() override { m_file->open = false; }

    int ReadAt(std::uint64_t position, std::span<std::uint8_t> buffer, std::size_t& got) override {
        return m_files.ReadAt(*m_file, position, buffer, got);
    }
    int WriteAt(std::uint64_t position, std::span<const std::uint8_t> bytes) override {
        return m_files.WriteAt(*m_file, position, bytes);
    }
    int Size(std::uint64_t& size) override {
        size = m_file->bytes.size();
        return kFileCauseNone;
    }
    int Flush() override { return m_files.Flush(); }

private:
    CMemoryDBFileSystem& m_files;
    std::shared_ptr<CFile> m_file;
};

namespace {

// Counts a fault down; true when it strikes now.
bool Strikes(int& countdown) {
    // A negative countdown is disarmed. Armed with 2, two calls pass (2 to 1, 1 to 0), the third
    // strikes and leaves -1, so a fault strikes once per arming.
    if (countdown < 0) return false;
    return countdown-- == 0;
}

}  // namespace

std::unique_ptr<IDBStream> CMemoryDBFileSystem::Open(const std::string& path, bool create,
                                                     int& cause) {
    auto fault = m_openFaults.find(path);
    // An open fault stays armed until ClearFaults and wins over the other checks, even for a file
    // that does not exist.
    if (fault != m_openFaults.end()) {
        cause = fault->second;
        return nullptr;
    }
    auto found = m_files.find(path);
    if (found == m_files.end() && !create) {
        cause = kFileCauseFileNotFound;
        return nullptr;
    }
    // Checked before a creating open empties the bytes, so the file of the present holder stays
    // whole.
    if (found != m_files.end() && found->second->open) {
        cause = kFileCauseSharingViolation;
        return nullptr;
    }
    if (create && !Change()) {
        cause = kFileCauseHardIO;
        return nullptr;
    }
    // For a new name the map puts in a null pointer, filled on the next line. Without create the
    // name is known to exist here.
    std::shared_ptr<CFile>& file = m_files[path];
    if (!file) file = std::make_shared<CFile>();
    // The same file object is emptied rather than replaced, so its other linked names see it empty
    // too.
    if (create) file->bytes.clear();
    cause = kFileCauseNone;
    return std::make_unique<CStream>(*this, file);
}

int CMemoryDBFileSystem::Remove(const std::string& path, int& systemError) {
    auto fault = m_removeFaults.find(path);
    // The first error found stays in systemError and skips the later steps. Change therefore runs
    // only when nothing else failed, and a refused remove does not use up the kill countdown.
    systemError = fault != m_removeFaults.end() ? fault->second : 0;
    if (systemError == 0 && m_files.count(path) == 0) systemError = 2;  // ENOENT
    if (systemError == 0 && !Change()) systemError = 5;                 // EIO
    if (systemError == 0) m_files.erase(path);
    return FileCauseFromErrno(systemError);
}

int CMemoryDBFileSystem::Rename(const std::string& from, const std::string& to, int& systemError) {
    auto fault = m_renameFaults.find(from);
    systemError = fault != m_renameFaults.end() ? fault->second : 0;
    auto found = m_files.find(from);
    if (systemError == 0 && found == m_files.end()) systemError = 2;  // ENOENT
    if (systemError == 0 && !Change()) systemError = 5;                 // EIO
    if (systemError != 0) return FileCauseFromErrno(systemError);
    // Taken out before the erase, which makes the iterator invalid. Erasing first also lets a file
    // be renamed to its own name; a different file under the target name is replaced.
    std::shared_ptr<CFile> file = found->second;
    m_files.erase(found);
    m_files[to] = std::move(file);
    return kFileCauseNone;
}

int CMemoryDBFileSystem::Link(const std::string& from, const std::string& to, int& systemError) {
    auto fault = m_linkFaults.find(from);
    systemError = fault != m_linkFaults.end() ? fault->second : 0;
    auto found = m_files.find(from);
    if (systemError == 0 && found == m_files.end()) systemError = 2;    // ENOENT
    // Unlike a rename, a link never replaces an existing target.
    if (systemError == 0 && m_files.count(to) != 0) systemError = 17;  // EEXIST
    if (systemError == 0 && !Change()) systemError = 5;                 // EIO
    if (systemError != 0) return FileCauseFromErrno(systemError);
    m_files[to] = found->second;  // one file, two names
    return kFileCauseNone;
}

bool CMemoryDBFileSystem::Change() {
    if (m_killed) return false;
    // After KillAfter(2) two changes are counted and the third is refused. The countdown is
    // disarmed by then, so m_killed is what keeps refusing the later ones.
    if (Strikes(m_killAfter)) {
        m_killed = true;
        // Collected at the strike itself, because streams closed afterwards clear their open
        // marks.
        for (const auto& [name, file] : m_files) {
            if (file->open) m_openAtKill.insert(name);
        }
        return false;
    }
    ++m_changes;
    return true;
}

std::map<std::string, CMemoryDBFileSystem::Bytes> CMemoryDBFileSystem::Files() const {
    std::map<std::string, Bytes> files;
    // A file with two names comes out as two separate copies; the link between them is not kept.
    for (const auto& [name, file] : m_files) files.emplace(name, file->bytes);
    return files;
}

CMemoryDBFileSystem::Bytes CMemoryDBFileSystem::Contents(const std::string& path) const {
    auto found = m_files.find(path);
    return found == m_files.end() ? Bytes() : found->second->bytes;
}

// Goes past Change, so it is not counted and works even after the kill. An existing file object is
// reused, and a stream open on it sees the new bytes.
void CMemoryDBFileSystem::SetContents(const std::string& path, Bytes bytes) {
    std::shared_ptr<CFile>& file = m_files[path];
    if (!file) file = std::make_shared<CFile>();
    file->bytes = std::move(bytes);
}

bool CMemoryDBFileSystem::IsOpen(const std::string& path) const {
    auto found = m_files.find(path);
    return found != m_files.end() && found->second->open;
}

void CMemoryDBFileSystem::FailReadAfter(int reads, int cause) {
    m_failReadAfter = reads;
    m_readCause = cause;
}

void CMemoryDBFileSystem::FailWriteAfter(int writes, int cause) {
    m_failWriteAfter = writes;
    m_writeCause = cause;
}

void CMemoryDBFileSystem::FailOpenOf(const std::string& path, int cause) {
    m_openFaults[path] = cause;
}

void CMemoryDBFileSystem::FailRemoveOf(const std::string& path, int systemError) {
    m_removeFaults[path] = systemError;
}

void CMemoryDBFileSystem::FailRenameOf(const std::string& from, int systemError) {
    m_renameFaults[from] = systemError;
}

void CMemoryDBFileSystem::FailLinkOf(const std::string& from, int systemError) {
    m_linkFaults[from] = systemError;
}

// Disarms the faults only: a kill, armed or struck, and the counters stay as they are.
void CMemoryDBFileSystem::ClearFaults() {
    m_shortReadAfter = m_failReadAfter = m_failWriteAfter = -1;
    m_flushCause = kFileCauseNone;
    // Has to be reset with the countdown, since WriteAt takes a set cause with a countdown of -1
    // as a disk that already failed.
    m_writeCause = kFileCauseNone;
    m_openFaults.clear();
    m_removeFaults.clear();
    m_renameFaults.clear();
    m_linkFaults.clear();
}

int CMemoryDBFileSystem::ReadAt(CFile& file, std::uint64_t position, std::span<std::uint8_t> buffer,
                                std::size_t& got) {
    got = 0;
    if (Strikes(m_failReadAfter)) return m_readCause;
    const std::size_t size = file.bytes.size();
    // A read at or past the end gives 0 bytes and no error. With 100 bytes in the file, 20 asked
    // for at position 90 give 10.
    if (position < size) got = std::min<std::uint64_t>(buffer.size(), size - position);
    if (Strikes(m_shortReadAfter)) got = std::min<std::size_t>(got, 1);
    // A position past the end is replaced by 0 to keep the iterator within the vector; got is 0
    // then and nothing is copied.
    std::copy_n(file.bytes.begin() + static_cast<std::ptrdiff_t>(position < size ? position : 0),
                got, buffer.begin());
    return kFileCauseNone;
}

int CMemoryDBFileSystem::WriteAt(CFile& file, std::uint64_t position,
                                 std::span<const std::uint8_t> bytes) {
    // Keeps writes failing after the first failure: the countdown strikes once below and stays at
    // -1 while the cause remains set.
    if (m_writeCause != kFileCauseNone && m_failWriteAfter < 0) return m_writeCause;
    if (Strikes(m_failWriteAfter)) return m_writeCause;
    if (!Change()) return kFileCauseHardIO;
    // A write past the end fills the gap with zeros: 5 bytes at position 20 of a 10-byte file make
    // it 25 long, with bytes 10 to 19 zero.
    if (file.bytes.size() < position + bytes.size()) file.bytes.resize(position + bytes.size());
    std::copy(bytes.begin(), bytes.end(),
              file.bytes.begin() + static_cast<std::ptrdiff_t>(position));
    ++m_writes;
    return kFileCauseNone;
}

int CMemoryDBFileSystem::Flush() {
    // Counted as a change and a flush even when an armed cause is then returned.
    if (!Change()) return kFileCauseHardIO;
    ++m_flushes;
    return m_flushCause;
}
