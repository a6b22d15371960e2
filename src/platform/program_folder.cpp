#include "platform/program_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::string g_programFolderOverride;

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// $HOME, or the home folder of the account when HOME is unset or empty; "" when neither is known.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "";
}

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string XdgBaseFolder(const char* variable, std::string_view fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        std::string folder = value;
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        return folder;
    }
    std::string folder = HomeFolder();
    if (folder.empty() || folder.back() != '/') folder += '/';
    folder += fallbackUnderHome;
    return folder;
}

bool CreateFolders(const std::string& path) {
    if (path.empty()) return false;
    // Create each prefix that ends before a "/", then the whole path.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return IsFolder(path);
}

void SetProgramFolder(std::string folder) {
    g_programFolderOverride = std::move(folder);
}

std::string ProgramFolder() {
    if (!g_programFolderOverride.empty()) return WithTrailingSlash(g_programFolderOverride);
    return XdgBaseFolder("XDG_DATA_HOME", ".local/share") + "/Tarnwick/";
}

bool EnsureProgramFolder() {
    return CreateFolders(ProgramFolder());
}

}  // namespace platform
