/*
 * Turns the program's path into a data folder by testing the candidates in a fixed order, the
 * build tree first and the configured prefix last.
 */
#include "platform/shipped_data.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// Compares whole path components, so /b/build2 is not taken to lie in /b/build; an empty folder
// contains nothing.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [end, unused] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    (void)unused;
    return !folder.empty() && end == folder.end();
}

}  // namespace

std::string ShippedDataFolderFor(const std::string& programPath) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::weakly_canonical(programPath, error);
    const std::filesystem::path build =
        std::filesystem::weakly_canonical(TARNWICK_BUILD_DIR, error);
    if (IsInside(program, build)) return TARNWICK_SOURCE_SHARE_DIR "/";
    // Two parents up from /opt/bin/tool is /opt, hence /opt/share/tarnwick.
    const std::filesystem::path beside = program.parent_path().parent_path() / "share/tarnwick";
    if (std::filesystem::is_directory(beside, error)) return beside.string() + "/";
    return TARNWICK_SHARE_DIR "/";
}

std::string ShippedDataFolder() {
    std::error_code error;
    return ShippedDataFolderFor(std::filesystem::read_symlink("/proc/self/exe", error).string());
}

}  // namespace platform
