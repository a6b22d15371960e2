// Files the user keeps, written over when the disk is full or the program is killed: an export of
// the bookmarks and the report of --report go to a small tmpfs of the test's own, and strace makes
// the system refuse a write or ends the program just before the new file takes the old one's
// place. The old file must stay whole and no new file may be left beside it. Needs root (mount).
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>

#include "platform/test_support.h"
#include "support/cli.h"
#include "support/text_files.h"

using namespace testsupport;

namespace {

// A bookmarks file of one folder with `count` bookmarks of about 100 bytes each.
std::string BookmarksFile(int count) {
    std::string file;
    auto add = [&file](const std::string& text) { file += text + '\0'; };
    add("Tarnwick Bookmarks");
    add("1");
    for (const char* text : {"1", "0", "1", "Hosts", "", ""}) add(text);
    for (int n = 0; n < count; ++n) {
        add(std::to_string(n + 2));
        add("1");
        add("2");
        add("host " + std::to_string(n));
        add("Ping://host" + std::to_string(n) + ".example.test?Timeout=5?Packets=3");
        add(std::string(20, 'n'));
    }
    return file;
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!IsRoot()) GTEST_SKIP() << "mounting a tmpfs needs root";
        ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0700"), 0);
        mounted = true;
    }
    void TearDown() override {
        if (mounted) umount2(disk.c_str(), MNT_DETACH);
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(disk)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    platform::CTempFolder temp{"tarnwick-full-disk-"};
    const std::string disk = temp.Path();
    bool mounted = false;
    CCliFolders folders;
};

TEST_F(FullDisk, AnExportThatDoesNotFitKeepsTheEarlierOne) {
    const std::string input = folders.Config() + "-in.cbm";
    WriteFile(input, BookmarksFile(300));  // an export of about 25 KiB: one fits, two do not
    ASSERT_EQ(RunCli(folders, {"--import-bookmarks", input}).status, 0);
    const std::string output = disk + "/Bookmarks.cbm";
    ASSERT_EQ(RunCli(folders, {"--export-bookmarks", output}).status, 0);
    const std::string first = ReadFile(output);
    ASSERT_GT(first.size(), 24u * 1024);

    ASSERT_EQ(RunCli(folders, {"--import-bookmarks", input}).status, 0);
    CRunResult again = RunCli(folders, {"--export-bookmarks", output});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("Cannot export to " + output), std::string::npos) << again.err;
    EXPECT_EQ(ReadFile(output), first);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Bookmarks.cbm"});
}

TEST_F(FullDisk, AReportThatDoesNotFitKeepsTheEarlierOne) {
    const std::string report = disk + "/Report.txt";
    WriteFile(report, "the earlier report");
    WriteFile(disk + "/filler", std::string(58 * 1024, 'f'));  // leaves less than the report
    CRunResult run = RunCli(folders, {"DBScanner://", "--report", report});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(report), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(report), "the earlier report");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Report.txt", "filler"}));
}

// The last sync of an import fails: the records are in the file, and the message says so (a
// "Fatal error" there made people import the file a second time).
TEST_F(FullDisk, AnImportWhoseLastSyncFailsSaysItIsStored) {
    const std::string input = disk + "/in.cbm";
    WriteFile(input, BookmarksFile(3));
    ASSERT_EQ(RunCli(folders, {"--import-bookmarks", input}).status, 0);  // the database is made
    // The import's two syncs: the records, then the table's definition that takes them in.
    CRunResult run = RunCommand({"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                 "trace=fdatasync", "-e", "inject=fdatasync:error=EIO:when=2",
                                 TARNWICK_CLI, "--defaults", "--config-dir", folders.Config(),
                                 "--data-dir", folders.Data(), "--import-bookmarks", input});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Fatal Database Error (10)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("The bookmarks are imported, but the database file could not be "
                           "synced to the disk"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("Fatal error!"), std::string::npos) << run.err;
    const std::string output = disk + "/out.cbm";
    ASSERT_EQ(RunCli(folders, {"--export-bookmarks", output}).status, 0);
    EXPECT_EQ(CountOf(ReadFile(output), "Imported Bookmarks"), 2);
    EXPECT_EQ(CountOf(ReadFile(output), "Ping://host2.example.test"), 2);
}

TEST_F(FullDisk, FailuresAndKillsJustBeforeTheRenameKeepTheOldFile) {
    const std::string input = folders.Config() + "-in.cbm";
    WriteFile(input, BookmarksFile(20));
    ASSERT_EQ(RunCli(folders, {"--import-bookmarks", input}).status, 0);
    const std::string bookmarks = disk + "/Bookmarks.cbm";
    const std::string report = disk + "/Report.txt";
    WriteFile(bookmarks, "the earlier export");
    WriteFile(report, "the earlier report");
    // With --defaults no settings file is written: the calls that fail are those of the file.
    const std::vector<std::string> writes[] = {{"--defaults", "--export-bookmarks", bookmarks},
                                               {"--defaults", "DBScanner://", "--report", report}};
    // (Every write refused stops the event loop's own wake-ups too: the report, which needs the
    // loop, gets the full disk of the tmpfs above instead.)
    const std::vector<std::string> faults[] = {
        {"inject=write:error=ENOSPC", "inject=fsync:error=EIO", "inject=rename:signal=KILL"},
        {"inject=fsync:error=EIO", "inject=rename:signal=KILL"}};
    for (int w = 0; w < 2; ++w) {
        const std::vector<std::string>& write = writes[w];
        for (const std::string& fault : faults[w]) {
            SCOPED_TRACE(write[1] + " " + fault);
            std::vector<std::string> arguments = write;
            CRunResult run = RunCommand([&] {
                std::vector<std::string> argv = {"strace", "-f", "-qq", "-o", "/dev/null",
                                                 "-e", "trace=write,fsync,rename", "-e", fault,
                                                 TARNWICK_CLI, "--config-dir", folders.Config(),
                                                 "--data-dir", folders.Data()};
                argv.insert(argv.end(), arguments.begin(), arguments.end());
                return argv;
            }());
            EXPECT_NE(run.status, 0) << run.err;
            EXPECT_EQ(ReadFile(bookmarks), "the earlier export");
            EXPECT_EQ(ReadFile(report), "the earlier report");
            if (fault.find("KILL") == std::string::npos) {
                EXPECT_EQ(Entries(), (std::vector<std::string>{"Bookmarks.cbm", "Report.txt"}));
            }
            for (const auto& entry : std::filesystem::directory_iterator(disk)) {
                const std::string name = entry.path().filename().string();
                if (name != "Bookmarks.cbm" && name != "Report.txt") std::filesystem::remove(entry);
            }
        }
    }
}

}  // namespace
