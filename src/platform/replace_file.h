// ReplaceFile and CReplacingFile: write a whole file as one step. The bytes go to a new file in
// the same folder, which is synced and renamed over the path, so a failure (a folder that cannot
// be written, a full disk, a kill) leaves no half-written file and an existing file as it was.
// A symbolic link as the path is followed: the file it names is replaced and the link stays. An
// existing file keeps its permission bits. Every file the program rewrites whole goes this way
// (the settings file, reports, bookmark exports), and only this unit knows the new files' names.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

class CReplacingFile {
public:
    CReplacingFile() = default;
    // Removes the new file unless Commit put it in its place.
    ~CReplacingFile();
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // Starts the new file "PATH.new-XXXXXX" beside the file `path` names. A new file gets
    // `newMode` (0666 less the umask when it is -1). False when it cannot be made.
    bool Open(const std::string& path, mode_t newMode = static_cast<mode_t>(-1));
    // Appends bytes; false when the system refuses them (the file is then dropped at the end).
    bool Write(std::string_view bytes);
    // Syncs the new file, renames it over the old one and syncs the folder; false (and the old
    // file as it was) when any step fails.
    bool Commit();

    // The file replaced: the path, or the file its symbolic link names.
    const std::string& Target() const { return m_target; }
    // Removes the new files of `target` that a kill left behind. Only for a writer that knows
    // no other program is writing `target` now (the settings store holds its folder's lock).
    static void RemoveLeftovers(const std::string& target);

private:
    // What the new files of `target` start with.
    static std::string TemporaryPrefix(const std::string& target) { return target + ".new-"; }
    void Drop();

    int m_fd = -1;
    bool m_failed = false;
    std::string m_target;
    std::string m_temporary;
};

// Writes text to path in one step as above. False when it cannot be written.
bool ReplaceFile(const std::string& path, std::string_view text);

// The file a symbolic link names (followed to its end), so that rewriting keeps the link;
// otherwise `path` itself.
std::string LinkTarget(const std::string& path);

// The folder part of a path ("." when there is none).
std::string FolderOf(const std::string& path);

}  // namespace platform
