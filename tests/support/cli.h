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

// Checks what the CLI wrote in a machine format with check_run_output.py (Debian's Python
// with python3-jsonschema), against the package's schemas and the checker's arguments
// ("document", "keep-alive", "--end", "code=0"); the checker's status is 0 when all holds,
// its output says what did not.
CRunResult CheckMachineOutput(const std::string& output, const std::vector<std::string>& check);

}  // namespace testsupport
