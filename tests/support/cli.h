// Runs tarnwick-cli from the net tests, with folders of the test's own for its
// settings and program folder.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"

namespace testsupport {

// The folder of settings and program files one test run uses; removed at the end.
class CCliFolders {
public:
    CCliFolders();
    ~CCliFolders();
    const std::string& Config() const { return m_config; }
    const std::string& Data() const { return m_data; }
    // A file of the program folder ("Ping.log"); "" when it is missing.
    std::string ReadDataFile(const std::string& name) const;
    // The settings file as a user would have it, writable by the runs as nobody too.
    void WriteSettings(const std::string& text) const;

private:
    std::string m_root, m_config, m_data;
};

// Runs the CLI with --config-dir and --data-dir of the folders before the arguments.
CRunResult RunCli(const CCliFolders& folders, const std::vector<std::string>& arguments,
                  const CRunOptions& options = {});

}  // namespace testsupport
