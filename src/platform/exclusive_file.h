// CExclusiveFile: a file created anew (or appended to) for writing while other writers are kept out
// (an exclusive flock; readers stay allowed). Every Write goes to the file at once, unbuffered.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

class CExclusiveFile {
public:
    CExclusiveFile() = default;
    ~CExclusiveFile();
    CExclusiveFile(CExclusiveFile&& other) noexcept;
    CExclusiveFile& operator=(CExclusiveFile&& other) noexcept;
    CExclusiveFile(const CExclusiveFile&) = delete;
    CExclusiveFile& operator=(const CExclusiveFile&) = delete;

    // Creates the file with mode 0644 (less the umask), or empties it when it exists. Fails,
    // leaving an existing file untouched, when another writer holds it or it cannot be opened.
    // A file that was open before is closed first.
    bool Create(const std::string& path);
    // The same with the given mode for a new file; an existing file keeps its permission bits.
    bool Create(const std::string& path, mode_t mode);
    // Opens the file (made with mode 0644 when it is missing) to write after what it holds,
    // on the same terms.
    bool Append(const std::string& path);

    // Writes all of bytes at the end of what was written so far. False when the file is not
    // open or the system refuses the write.
    bool Write(std::string_view bytes);

    void Close();
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace platform
