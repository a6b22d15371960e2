// The command-line front end as a user meets it, inside a namespace of its own.
#include "support/cli.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/netns.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

// Whether the process of that /proc folder runs the program (not the wrappers before it).
bool Runs(const std::string& proc, const std::string& program) {
    std::error_code none;
    return std::filesystem::read_symlink(proc + "/exe", none) ==
           std::filesystem::weakly_canonical(program, none);
}

// The owner of a file; -1 when it cannot be told.
long OwnerOf(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_uid) : -1;
}

TEST(Cli, RunsForAnUnprivilegedUserInANamespace) {
    if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
    CNetns host("cli");
    ASSERT_TRUE(host.Ok());
    CCliFolders folders;
    CRunOptions options = host.Options();
    options.asNobody = true;
    CRunResult version = RunCli(folders, {"--version"}, options);
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "2.5 beta 3\n");

    CRunResult unknown = RunCli(folders, {"Pong://host"}, options);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("names no function"), std::string::npos) << unknown.err;
    // The first start wrote the version into the settings, made by nobody.
    CRunResult settings = RunCommand({"cat", folders.Config() + "/Tarnwick.conf"});
    EXPECT_NE(settings.out.find("@=sz:2.5 beta 3"), std::string::npos) << settings.out;
}

}  // namespace

namespace {

// While it waits for a mail password the program's memory is closed to the user's other
// processes: another process of the same user cannot read even its environment.
TEST(Cli, AnotherProcessOfTheUserCannotReadTheProgramsMemory) {
    if (!IsRoot()) GTEST_SKIP() << "running as another user needs root";
    CCliFolders folders;
    const std::string fifo = folders.Config() + "-password";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    CRunOptions nobody;
    nobody.asNobody = true;
    CBackground cli({"sh", "-c",
                     std::string("exec ") + TARNWICK_CLI + " --config-dir " + folders.Config() +
                         " --data-dir " + folders.Data() +
                         " --add-mail-account home pop.test 110 joe < " + fifo},
                    nobody, folders.Config() + "-cli.log");
    const int writer = open(fifo.c_str(), O_WRONLY);  // the program has its standard input
    ASSERT_GE(writer, 0);
    // The shell has made way for the program, which waits for the password; its files under
    // /proc belong to root once it is no longer dumpable.
    const std::string proc = "/proc/" + std::to_string(cli.Pid());
    ASSERT_TRUE(WaitFor([&] {
        return Runs(proc, TARNWICK_CLI) && OwnerOf(proc + "/environ") == 0;
    }));
    CRunResult peek = RunCommand({"cat", proc + "/environ"}, nobody);
    EXPECT_NE(peek.status, 0);
    EXPECT_NE(peek.err.find("Permission denied"), std::string::npos) << peek.err;
    ASSERT_EQ(write(writer, "Secret\n", 7), 7);
    close(writer);
    EXPECT_TRUE(WaitFor([&] { return !cli.Running(); }));
}

// The same for the window, which may hold mail passwords as long as it is open.
TEST(Cli, AnotherProcessOfTheUserCannotReadTheWindowsMemory) {
    if (!IsRoot()) GTEST_SKIP() << "running as another user needs root";
    CCliFolders folders;
    const std::string root = folders.Config() + "-window";
    ASSERT_EQ(mkdir(root.c_str(), 0777), 0);
    ASSERT_EQ(chmod(root.c_str(), 0777), 0);
    CRunOptions nobody;
    nobody.asNobody = true;
    CRunOptions window = nobody;
    window.env = {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + root,
                  "XDG_DATA_HOME=" + root, "XDG_RUNTIME_DIR=" + root, "HOME=" + root};
    CBackground shown({TARNWICK_WINDOW}, window, root + "/window.log");
    const std::string proc = "/proc/" + std::to_string(shown.Pid());
    ASSERT_TRUE(WaitFor([&] {
        return Runs(proc, TARNWICK_WINDOW) && OwnerOf(proc + "/environ") == 0;
    })) << ReadFile(root + "/window.log");
    CRunResult peek = RunCommand({"cat", proc + "/environ"}, nobody);
    EXPECT_NE(peek.status, 0);
    EXPECT_NE(peek.err.find("Permission denied"), std::string::npos) << peek.err;
    ASSERT_EQ(kill(shown.Pid(), SIGTERM), 0);
    EXPECT_TRUE(WaitFor([&] { return !shown.Running(); }));
}

TEST(Cli, AMailProfileThatDiffersOnlyInCaseIsRefused) {
    CCliFolders folders;
    CRunOptions options;
    options.input = "secret\n";
    CRunResult added = RunCli(folders, {"--add-mail-account", "Work", "pop.example.test", "110", "me"},
                              options);
    ASSERT_EQ(added.status, 0) << added.err;
    CRunResult again = RunCli(folders, {"--add-mail-account", "work", "other.example.test", "110",
                                        "you"},
                              options);
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("\"Work\" differs from \"work\" only in letter case"),
              std::string::npos)
        << again.err;
    // The stored account is the first one still.
    CRunResult update = RunCli(folders, {"--add-mail-account", "Work", "pop2.example.test", "110",
                                         "me"},
                               options);
    EXPECT_EQ(update.status, 0) << update.err;
}

}  // namespace

namespace {

// The name server of the namespace takes the query and never answers: the system look-up runs
// for its whole time-out (10 s) unless the run is stopped.
TEST(Cli, StopDuringANameLookUpEndsTheRunAtOnce) {
    if (!IsRoot()) GTEST_SKIP() << "namespaces need root";
    CNetns ns("stop");
    ASSERT_TRUE(ns.Ok());
    ASSERT_TRUE(ns.WriteEtcFile("resolv.conf", "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n"));
    ASSERT_TRUE(ns.WriteEtcFile("nsswitch.conf", "hosts: dns\n"));
    CCliFolders folders;
    CBackground silent({"python3", "-c",
                        "import socket, time\n"
                        "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                        "s.bind(('127.0.0.1', 53))\n"
                        "time.sleep(60)\n"},
                       ns.Options(), folders.Data() + "-silent.log");
    ASSERT_TRUE(WaitFor([&] { return ns.Exec("ss -lun | grep -q '127.0.0.1:53 '"); }));
    // SIGTERM acts as Ctrl+C does (a shell's background job ignores SIGINT).
    const std::string script =
        "\"$0\" --config-dir \"$1\" --data-dir \"$2\" 'Finger://slow.example?Query=x' & pid=$!; "
        "sleep 1; kill -TERM $pid; wait $pid";
    const auto start = std::chrono::steady_clock::now();
    CRunResult run = RunCommand(
        {"bash", "-c", script, TARNWICK_CLI, folders.Config(), folders.Data()}, ns.Options());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");  // stopped, not failed: a failed look-up shows its message
    EXPECT_GE(took, std::chrono::seconds(1));
    EXPECT_LT(took, std::chrono::seconds(4));
}

}  // namespace
