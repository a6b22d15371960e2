/*
 * Owns one file descriptor together with the flock on it; -1 stands for no file. Opening goes
 * through a local descriptor that is stored only once the lock is held, so a failed attempt leaves
 * the object closed.
 */
#include "platform/exclusive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

CExclusiveFile::~CExclusiveFile() {
    Close();
}

// The source is left at -1, so its destructor cannot close the descriptor that moved here.
CExclusiveFile::CExclusiveFile(CExclusiveFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

CExclusiveFile& CExclusiveFile::operator=(CExclusiveFile&& other) noexcept {
    // Without this test, assigning an object to itself would close the very file it should keep.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool CExclusiveFile::Create(const std::string& path) {
    return Create(path, 0644);
}

bool CExclusiveFile::Create(const std::string& path, mode_t mode) {
    // The old lock must go first: flock conflicts between two separate opens of a file even in one
    // process, so creating the same path again would otherwise be refused.
    Close();
    // No O_TRUNC: the file may belong to another writer, so it is emptied only once the lock
    // is ours.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0) {
        return false;
    }
    // LOCK_NB makes a held file fail at once instead of waiting for the other writer.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool CExclusiveFile::Append(const std::string& path) {
    Close();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool CExclusiveFile::Write(std::string_view bytes) {
    if (m_fd < 0) {
        return false;
    }
    while (!bytes.empty()) {
        // The system may take only part of the bytes; the loop drops what was taken and offers the
        // rest. A call interrupted by a signal is repeated.
        const ssize_t written = write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void CExclusiveFile::Close() {
    if (m_fd >= 0) {
        close(m_fd);
        // Makes a second Close, or the destructor after it, do nothing.
        m_fd = -1;
    }
}

}  // namespace platform
