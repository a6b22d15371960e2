// CFileFolders: where the file dialogs open. Each kind of file (saved reports, bookmark files,
// address and port files, generated hosts files, the mail program, the mail sound) opens in the
// folder last used for that kind, kept in the settings (section "File Folders"); before the
// first use, or when that folder is gone, in the home folder. A starting name that is a path
// (the mail program's, a sound already chosen) starts there instead.
#pragma once

#include <string>
#include <string_view>

class CSettings;

class CFileFolders {
public:
    enum EKind { kNone, kReports, kBookmarks, kScanFiles, kHostsFile, kProgram, kSound };

    // settings: not owned; it outlives this object.
    explicit CFileFolders(CSettings& settings) : m_settings(settings) {}

    // The path the dialog for this kind starts at: the folder, then the name offered (if any).
    std::string StartPath(EKind kind, std::string_view defaultName) const;
    // A file was chosen: its folder is the one to start at next time.
    void Remember(EKind kind, std::string_view chosenPath);

    // The folder of a path ("" for a bare name), and the home folder ("/" without HOME).
    static std::string FolderOf(std::string_view path);
    static std::string HomeFolder();

private:
    // Not owned: the application object's settings, which outlive this.
    CSettings& m_settings;
};
