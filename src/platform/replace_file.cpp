/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target. Open,
 * Write and Commit run in that order and share the descriptor and the temporary name, which
 * together tell Drop what is still to be cleaned up. A failed write is remembered, so Commit
 * refuses to put a partial file in place.
 */
#include "platform/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

// The umask can only be read by setting it, so it is set and put straight back. A mask of 022
// gives 0644.
mode_t UsualMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string LinkTarget(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string target = resolved;
    free(resolved);
    return target;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

CReplacingFile::~CReplacingFile() {
    Drop();
}

void CReplacingFile::Drop() {
    if (m_fd >= 0) close(m_fd);
    if (!m_temporary.empty()) unlink(m_temporary.c_str());
    m_fd = -1;
    m_temporary.clear();
}

bool CReplacingFile::Open(const std::string& path, mode_t newMode) {
    Drop();
    m_failed = false;
    if (path.empty() || path.back() == '/') return false;
    m_target = LinkTarget(path);
    struct stat info {};
    const mode_t mode = stat(m_target.c_str(), &info) == 0 ? (info.st_mode & 07777)
                        : newMode == static_cast<mode_t>(-1) ? UsualMode()
                                                             : newMode;
    std::string temporary = TemporaryPrefix(m_target) + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    m_fd = fd;
    m_temporary = std::move(temporary);
    // mkostemp makes the file 0600, and fchmod sets the wanted bits without the umask taking part.
    if (fchmod(m_fd, mode) != 0) {
        Drop();
        return false;
    }
    return true;
}

bool CReplacingFile::Write(std::string_view bytes) {
    // Bytes accepted after a failed write would leave a gap, so the failure lasts until the next
    // Open.
    if (m_fd < 0 || m_failed) return false;
    while (!bytes.empty()) {
        const ssize_t written = write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            m_failed = true;
            return false;
        }
        // write may take fewer bytes than offered; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool CReplacingFile::Commit() {
    if (m_fd < 0) return false;
    // The data must be on disk before the rename, or a crash could leave the path naming an
    // incomplete file.
    bool ok = !m_failed && fsync(m_fd) == 0;
    // close comes first in the expression so that it runs after a failure too.
    ok = close(m_fd) == 0 && ok;
    // Keeps Drop from closing the descriptor a second time.
    m_fd = -1;
    ok = ok && rename(m_temporary.c_str(), m_target.c_str()) == 0;
    if (!ok) {
        Drop();
        return false;
    }
    // The temporary name no longer exists, so the destructor has nothing to unlink.
    m_temporary.clear();
    SyncFolder(FolderOf(m_target));
    return true;
}

void CReplacingFile::RemoveLeftovers(const std::string& target) {
    const std::string prefix = TemporaryPrefix(target);
    // The bare name to compare with folder entries; without a slash, npos + 1 is 0 and the whole
    // prefix is taken.
    const std::string start = prefix.substr(prefix.rfind('/') + 1);
    DIR* entries = opendir(FolderOf(target).c_str());
    if (entries == nullptr) return;
    while (const dirent* entry = readdir(entries)) {
        const std::string_view name = entry->d_name;
        // "XXXXXX" of mkostemp: six bytes after the prefix.
        if (name.size() == start.size() + 6 && name.substr(0, start.size()) == start) {
            unlinkat(dirfd(entries), entry->d_name, 0);
        }
    }
    closedir(entries);
}

bool ReplaceFile(const std::string& path, std::string_view text) {
    CReplacingFile file;
    return file.Open(path) && file.Write(text) && file.Commit();
}

}  // namespace platform
