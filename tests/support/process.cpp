/*
 * Starts child processes with redirected streams, either collecting their output or leaving them
 * in the background. RunCommand and CBackground both pass their arguments through WrapCommand and
 * then Spawn, which puts the child in a process group of its own. Time-outs and destructors signal
 * that whole group, and then wait for the child so that no zombie stays.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace testsupport {

namespace {

// The pointers borrow the strings' storage, so argv must outlive them unchanged. execvp needs the
// closing null.
std::vector<char*> Pointers(std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Forks and execs; the child's standard streams go to the given descriptors.
pid_t Spawn(std::vector<std::string> argv, int in, int out, int err) {
    // Built before the fork, so the child's branch allocates nothing itself.
    std::vector<char*> pointers = Pointers(argv);
    pid_t pid = fork();
    if (pid != 0) return pid;
    // The copies made by dup2 lose the close-on-exec flag, so 0 to 2 survive the exec while the
    // original descriptors close.
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The group's id equals the child's pid, which is what lets kill(-pid) reach its descendants
    // too.
    setpgid(0, 0);
    execvp(pointers[0], pointers.data());
    // Reached only when the exec failed. _exit keeps the child from flushing the parent's copied
    // stdio buffers or running its exit handlers.
    _exit(127);
}

void ReadAvailable(int fd, std::string& into, bool& open) {
    char buffer[65536];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        open = false;
    }
}

}  // namespace

std::vector<std::string> WrapCommand(const std::vector<std::string>& argv,
                                     const CRunOptions& options) {
    std::vector<std::string> wrapped;
    if (!options.netns.empty()) wrapped = {"ip", "netns", "exec", options.netns};
    // The order matters: entering the namespace needs root, so the user changes only after it, and
    // env comes last, right before the command.
    if (options.asNobody) {
        wrapped.insert(wrapped.end(),
                       {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    if (!options.env.empty()) {
        wrapped.push_back("env");
        wrapped.insert(wrapped.end(), options.env.begin(), options.env.end());
    }
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

CRunResult RunCommand(const std::vector<std::string>& argv, const CRunOptions& options) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return {};
    pid_t pid = Spawn(WrapCommand(argv, options), in[0], out[1], err[1]);
    // The parent must drop its copies of the child's ends, or the output pipes would never report
    // their end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    [[maybe_unused]] ssize_t written = write(in[1], options.input.data(), options.input.size());
    close(in[1]);
    CRunResult result;
    bool outOpen = true, errOpen = true;
    auto deadline = std::chrono::steady_clock::now() + options.timeout;
    bool killed = false;
    while (outOpen || errOpen) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        // Wakes at least every 100 ms, so the deadline is checked even when the child is silent.
        poll(fds, 2, 100);
        if (outOpen && fds[0].revents) ReadAvailable(out[0], result.out, outOpen);
        if (errOpen && fds[1].revents) ReadAvailable(err[0], result.err, errOpen);
        // After the kill the loop goes on until both pipes close, so output written before it is
        // still collected.
        if (!killed && std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            killed = true;
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = !killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

CBackground::CBackground(const std::vector<std::string>& argv, const CRunOptions& options,
                         const std::string& logPath) {
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Both streams share one open file and thus one offset, so neither overwrites the other.
    m_pid = Spawn(WrapCommand(argv, options), null, log, log);
    close(log);
    close(null);
}

CBackground::~CBackground() {
    // Without this, a failed fork's -1 would turn into a signal to process 1.
    if (m_pid <= 0) return;
    kill(-m_pid, SIGTERM);
    // 50 waits of 20 ms make the second of grace.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(-m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

bool CBackground::Running() const {
    return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so it gets at least one try even with a limit of
    // zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool IsRoot() {
    return geteuid() == 0;
}

}  // namespace testsupport
