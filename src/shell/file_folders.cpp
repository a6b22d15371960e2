#include "shell/file_folders.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>

#include "foundation/settings.h"

namespace {

constexpr char kSection[] = "File Folders";

// The value of each kind, in the order of EKind.
constexpr std::array<const char*, 7> kValueNames = {
    "", "Reports", "Bookmarks", "Scan Files", "Hosts File", "Program", "Sound"};

bool IsFolder(const std::string& path) {
    struct stat info{};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string CFileFolders::FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string CFileFolders::HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

std::string CFileFolders::StartPath(EKind kind, std::string_view defaultName) const {
    if (defaultName.find('/') != std::string_view::npos) return std::string(defaultName);
    std::string folder;
    if (kind != kNone) folder = m_settings.GetText(kSection, kValueNames[kind], "");
    if (!IsFolder(folder)) folder = HomeFolder();
    return WithSlash(folder) + std::string(defaultName);
}

void CFileFolders::Remember(EKind kind, std::string_view chosenPath) {
    const std::string folder = FolderOf(chosenPath);
    if (kind == kNone || folder.empty()) return;
    m_settings.SetText(kSection, kValueNames[kind], folder);
}
