/*
 * Gives a test a temporary folder tree and runs programs against it. The constructor makes only
 * the root and works out the config and data paths below it; WriteSettings creates the config
 * folder, and the destructor removes the whole tree. RunCli hands both paths to the CLI, and
 * ReadDataFile reads back what lies in the data folder.
 */
#include "support/cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

CCliFolders::CCliFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-net-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place. On failure the root stays empty, and the destructor
    // then removes nothing.
    m_root = mkdtemp(pattern.data()) ? pattern : std::string();
    // World-usable, so that a run as nobody can write its settings and files.
    chmod(m_root.c_str(), 0777);
    m_config = m_root + "/config";
    m_data = m_root + "/data";
}

CCliFolders::~CCliFolders() {
    // With an error_code a failed removal is not thrown, as an exception leaving a destructor
    // would end the test program.
    std::error_code ignored;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, ignored);
}

std::string CCliFolders::ReadDataFile(const std::string& name) const {
    std::ifstream file(m_data + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void CCliFolders::WriteSettings(const std::string& text) const {
    namespace fs = std::filesystem;
    fs::create_directories(m_config);
    // Set explicitly, because the umask can narrow the mode a new folder gets.
    fs::permissions(m_config, fs::perms::all);
    std::ofstream(m_config + "/Tarnwick.conf") << text;
    fs::permissions(m_config + "/Tarnwick.conf", fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::others_read |
                                                     fs::perms::others_write);
}

CRunResult RunCli(const CCliFolders& folders, const std::vector<std::string>& arguments,
                  const CRunOptions& options) {
    std::vector<std::string> argv = {TARNWICK_CLI, "--config-dir", folders.Config(), "--data-dir",
                                     folders.Data()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunCommand(argv, options);
}

CRunResult CheckMachineOutput(const std::string& output, const std::vector<std::string>& check) {
    std::vector<std::string> argv = {"/usr/bin/python3", TARNWICK_TESTS_DIR "/check_run_output.py"};
    argv.insert(argv.end(), check.begin(), check.end());
    CRunOptions options;
    options.input = output;
    return RunCommand(argv, options);
}

}  // namespace testsupport
