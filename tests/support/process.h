// Running programs from the tests: a command to its end with its output, or a
// server in the background that is ended (by its id) when the object goes.
// Either may run inside a network namespace and as another user.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct CRunOptions {
    std::string netns;             // run inside this namespace ("ip netns exec")
    bool asNobody = false;         // run as uid and gid 65534 without extra groups
    std::string input;             // written to standard input
    std::vector<std::string> env;  // NAME=VALUE settings added to the environment
    std::chrono::milliseconds timeout{std::chrono::seconds(60)};
};

struct CRunResult {
    int status = -1;  // exit status; -1 when killed or not started
    std::string out;
    std::string err;
};

// The argument list with the namespace and user wrappers in front.
std::vector<std::string> WrapCommand(const std::vector<std::string>& argv,
                                     const CRunOptions& options);

// Runs a command to its end (killed at the time-out) and returns its output.
CRunResult RunCommand(const std::vector<std::string>& argv, const CRunOptions& options = {});
// Runs a shell command line, for fixture set-up; true when it exits 0.
bool Shell(const std::string& command);

// A server in the background; its output goes to a log file. The destructor
// ends it: SIGTERM, then SIGKILL after a second.
class CBackground {
public:
    CBackground(const std::vector<std::string>& argv, const CRunOptions& options,
                const std::string& logPath);
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;
    bool Running() const;
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

// Polls the condition every 20 ms until it holds or the time is up.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(10));

bool IsRoot();

}  // namespace testsupport
