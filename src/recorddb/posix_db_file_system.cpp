// The database files of this machine: open with an exclusive flock (a second
// program that opens the database is refused), pread/pwrite at positions,
// fdatasync as the flush. The lock belongs to the file, not to its name, so a
// file renamed or linked while open stays held.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/replace_file.h"
#include "recorddb/db_file_system.h"

namespace {

// Owns the descriptor it is given. Closing it also gives up the flock that Open took on it.
class CPosixDBStream : public IDBStream {
public:
    explicit CPosixDBStream(int fd) : m_fd(fd) {}
    ~CPosixDBStream() override { close(m_fd); }

    int ReadAt(std::uint64_t position, std::span<std::uint8_t> buffer, std::size_t& got) override {
        got = 0;
        // pread may return fewer bytes than asked for, so the rest is fetched until the buffer is
        // full or the file ends.
        while (got < buffer.size()) {
            const ssize_t count = pread(m_fd, buffer.data() + got, buffer.size() - got,
                                        static_cast<off_t>(position + got));
            // A signal interrupted the call before it read anything; the same piece is tried
            // again.
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) return FileCauseFromErrno(errno);
            // The end of the file is no error: the caller has to compare got with the size of its
            // buffer.
            if (count == 0) break;
            got += static_cast<std::size_t>(count);
        }
        return kFileCauseNone;
    }

    // On a failure the earlier pieces may already be in the file, and how many is not reported.
    int WriteAt(std::uint64_t position, std::span<const std::uint8_t> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t count = pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(position + done));
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) return FileCauseFromErrno(errno);
            // A write that makes no progress would loop forever, so it is reported as a full disk.
            if (count == 0) return kFileCauseDiskFull;
            done += static_cast<std::size_t>(count);
        }
        return kFileCauseNone;
    }

    int Size(std::uint64_t& size) override {
        struct stat status;
        // Asks the descriptor and not the path, so the answer holds after a rename or remove.
        if (fstat(m_fd, &status) != 0) return FileCauseFromErrno(errno);
        size = static_cast<std::uint64_t>(status.st_size);
        return kFileCauseNone;
    }

    int Flush() override {
        // fdatasync also writes a changed file size, which reading the data back needs, but may
        // leave out times.
        return fdatasync(m_fd) == 0 ? kFileCauseNone : FileCauseFromErrno(errno);
    }

private:
    int m_fd;
};

class CPosixDBFileSystem : public IDBFileSystem {
public:
    std::unique_ptr<IDBStream> Open(const std::string& path, bool create, int& cause) override {
        // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which
        // would hold the lock on after the stream is closed.
        const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
        // The mode counts only when the file is created: its owner alone may read and write it.
        const int fd = open(path.c_str(), flags, 0600);
        if (fd < 0) {
            cause = FileCauseFromErrno(errno);
            return nullptr;
        }
        // Emptied only once the lock is ours, so that another holder's file stays whole.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || (create && ftruncate(fd, 0) != 0)) {
            // LOCK_NB makes a held lock fail at once instead of waiting. The error is read before
            // close, which may overwrite errno.
            cause = errno == EWOULDBLOCK ? kFileCauseSharingViolation : FileCauseFromErrno(errno);
            close(fd);
            return nullptr;
        }
        cause = kFileCauseNone;
        return std::make_unique<CPosixDBStream>(fd);
    }

    bool Exists(const std::string& path) override {
        struct stat status;
        // stat follows symbolic links, so a link whose target is gone counts as not existing, as
        // does a path that cannot be reached.
        return stat(path.c_str(), &status) == 0;
    }

    int Remove(const std::string& path, int& systemError) override {
        systemError = unlink(path.c_str()) == 0 ? 0 : errno;
        return systemError == 0 ? kFileCauseNone : FileCauseFromErrno(systemError);
    }

    int Rename(const std::string& from, const std::string& to, int& systemError) override {
        // Replaces an existing target in one step.
        systemError = std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
        return systemError == 0 ? kFileCauseNone : FileCauseFromErrno(systemError);
    }

    int Link(const std::string& from, const std::string& to, int& systemError) override {
        // Fails with EEXIST when the target exists. That becomes the generic cause, so a caller
        // that needs to know it must look at systemError.
        systemError = link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
        return systemError == 0 ? kFileCauseNone : FileCauseFromErrno(systemError);
    }

    std::string Resolve(const std::string& path) override { return platform::LinkTarget(path); }

    // The flock of the file as /proc/locks lists it: "N: FLOCK ADVISORY WRITE PID MAJ:MIN:INODE
    // START END", the device in hexadecimal.
    long Holder(const std::string& path) override {
        struct stat status;
        if (stat(path.c_str(), &status) != 0) return -1;
        std::ifstream locks("/proc/locks");
        char wanted[64];
        // Two hexadecimal digits at least for each device part, as the kernel prints them: device
        // 8:17 with inode 1234 gives "08:11:1234".
        std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(status.st_dev),
                      minor(status.st_dev), static_cast<unsigned long long>(status.st_ino));
        std::string line;
        while (std::getline(locks, line)) {
            std::istringstream fields(line);
            std::string number, kind, mode, access, file;
            long pid = 0;
            // Entries of waiting lockers carry "->" in the second field and so do not match; only
            // the lock actually held does.
            if (fields >> number >> kind >> mode >> access >> pid >> file && kind == "FLOCK" &&
                file == wanted) {
                // 0 means held by a process that is not known, -1 below that no flock was found.
                return pid > 0 ? pid : 0;
            }
        }
        return -1;
    }
};

}  // namespace

// Also serves the errno values the in-memory file system makes up: 2 gives file not found, 5 hard
// I/O, and 17 falls to the generic cause.
int FileCauseFromErrno(int error) {
    switch (error) {
        case 0:
            return kFileCauseNone;
        case ENOENT:
            return kFileCauseFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kFileCauseBadPath;
        case EMFILE:
        case ENFILE:
            return kFileCauseTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return kFileCauseAccessDenied;
        case EBADF:
            return kFileCauseInvalidFile;
        case ESPIPE:
        // pread and pwrite give this for a negative offset, which a position too large for off_t
        // turns into.
        case EINVAL:
        case EOVERFLOW:
            return kFileCauseBadSeek;
        case EIO:
            return kFileCauseHardIO;
        // The same value as EAGAIN on Linux, so a separate case for that would not compile.
        case EWOULDBLOCK:
        case EBUSY:
        case ETXTBSY:
            return kFileCauseSharingViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kFileCauseDiskFull;
        default:
            return kFileCauseGeneric;
    }
}

IDBFileSystem& PosixDBFileSystem() {
    // Built on the first call and shared by all callers.
    static CPosixDBFileSystem files;
    return files;
}
