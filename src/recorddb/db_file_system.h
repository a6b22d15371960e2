// The file services the record database uses, behind a small interface so that
// tests can hold a database in memory and inject short reads and failing writes.
// Failures are given as the platform's file-error cause codes, the numbers the
// fatal-error message shows.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

enum EFileCause : int {
    kFileCauseNone = 0,
    kFileCauseGeneric = 1,
    kFileCauseFileNotFound = 2,
    kFileCauseBadPath = 3,
    kFileCauseTooManyOpenFiles = 4,
    kFileCauseAccessDenied = 5,
    kFileCauseInvalidFile = 6,
    kFileCauseRemoveCurrentDir = 7,
    kFileCauseDirectoryFull = 8,
    kFileCauseBadSeek = 9,
    kFileCauseHardIO = 10,
    kFileCauseSharingViolation = 11,
    kFileCauseLockViolation = 12,
    kFileCauseDiskFull = 13,
    kFileCauseEndOfFile = 14,
};

// The cause code of a system error number.
int FileCauseFromErrno(int error);

// One open database file, read and written at positions.
class IDBStream {
public:
    virtual ~IDBStream() = default;
    // Reads up to buffer.size() bytes at position; `got` is the count read, fewer
    // than asked only at the end of the file. Returns 0 or the cause of a failure.
    virtual int ReadAt(std::uint64_t position, std::span<std::uint8_t> buffer,
                       std::size_t& got) = 0;
    // Writes all of bytes at position, extending the file. Returns 0 or a cause.
    virtual int WriteAt(std::uint64_t position, std::span<const std::uint8_t> bytes) = 0;
    virtual int Size(std::uint64_t& size) = 0;
    // Pushes what was written to the storage device.
    virtual int Flush() = 0;
};

class IDBFileSystem {
public:
    // Opens a file for reading and writing, kept from every other opener while it
    // is open. create: a new file of mode 0600, an existing one is emptied. On
    // failure returns nothing and sets the cause.
    virtual std::unique_ptr<IDBStream> Open(const std::string& path, bool create, int& cause) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // Return 0 or the cause; systemError is the system's error number then.
    virtual int Remove(const std::string& path, int& systemError) = 0;
    // Replaces `to` in one step, as rename(2) does.
    virtual int Rename(const std::string& from, const std::string& to, int& systemError) = 0;
    // Gives the file `from` the second name `to` (which must not exist), as link(2) does.
    virtual int Link(const std::string& from, const std::string& to, int& systemError) = 0;
    // Who holds the file open now: the process id, 0 when it is held by a process not known,
    // -1 when it is not held (or that cannot be told).
    virtual long Holder(const std::string& path) { return (void)path, -1; }
    // The file a symbolic link names (followed to its end); otherwise `path` itself.
    virtual std::string Resolve(const std::string& path) { return path; }

protected:
    ~IDBFileSystem() = default;
};

// The files of this machine.
IDBFileSystem& PosixDBFileSystem();
