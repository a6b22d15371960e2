// Bookmarks through tarnwick-cli as a user runs it: a bookmarks file imported,
// exported and compacted in the database of the program folder, stored
// bookmarks that cannot run, a database that another program holds, texts cut
// on import, a database whose bookmark Index is at its limit, and a start that
// finds the backup of a compaction but no database.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "appdb/tarnwick_db.h"
#include "bookmarks/bookmark_test_aids.h"
#include "platform/test_support.h"
#include "recorddb/db_file.h"
#include "support/cli.h"

using namespace testsupport;

namespace {

class BookmarksCli : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(input, std::ios::binary) << bmtest::kSampleBookmarks;
        CRunResult imported = RunCli(folders, {"--import-bookmarks", input});
        ASSERT_EQ(imported.status, 0) << imported.err;
    }
    mode_t Mode(const std::string& name) const {
        struct stat status;
        return stat((folders.Data() + "/" + name).c_str(), &status) == 0 ? status.st_mode & 0777
                                                                         : 0;
    }
    // The bookmarks of the database as an export writes them.
    std::string Exported() {
        const std::string output = files.Path() + "/out.cbm";
        CRunResult exported = RunCli(folders, {"--export-bookmarks", output});
        EXPECT_EQ(exported.status, 0) << exported.err;
        std::ifstream in(output, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    platform::CTempFolder files{"tarnwick-bookmarks-cli-"};
    const std::string input = files.Path() + "/in.cbm";
    CCliFolders folders;
};

TEST_F(BookmarksCli, ImportExportAndCompaction) {
    EXPECT_EQ(Mode("Tarnwick.db"), 0600u);
    EXPECT_EQ(Exported(), bmtest::kSampleImported);
    const std::string before = folders.ReadDataFile("Tarnwick.db");
    CRunResult compacted = RunCli(folders, {"--compact-database"});
    ASSERT_EQ(compacted.status, 0) << compacted.err;
    EXPECT_EQ(folders.ReadDataFile("Tarnwick.db1"), before);
    EXPECT_EQ(Mode("Tarnwick.db1"), 0600u);
    EXPECT_EQ(Mode("Tarnwick.db"), 0600u);
    EXPECT_EQ(Exported(), bmtest::kSampleImported);
}

// A compaction whose steps fail or are cut short by a kill (strace makes the system refuse the
// link or a rename, or ends the program just before it): the database keeps all its data, the
// old backup stays until the previous file can take its place, and no backup is ever a second
// name of the database itself.
TEST_F(BookmarksCli, ACompactionFailingOrKilledAtEachStepKeepsTheBackup) {
    const std::string database = folders.Data() + "/Tarnwick.db";
    const std::string backup = folders.Data() + "/Tarnwick.db1";
    auto inode = [](const std::string& path) {
        struct stat status {};
        return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
    };
    struct CCase {
        const char* fault;
        bool compacted;  // the copy took the database's place
    };
    const CCase cases[] = {
        {"inject=link:error=EIO", false},
        {"inject=rename:error=EIO:when=1", false},
        {"inject=rename:error=EIO:when=2", true},
        {"inject=link:signal=KILL", false},
        {"inject=rename:signal=KILL:when=1", false},
        {"inject=rename:signal=KILL:when=2", true},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.fault);
        ASSERT_EQ(RunCli(folders, {"--compact-database"}).status, 0);  // a backup is there
        const std::string oldBackup = folders.ReadDataFile("Tarnwick.db1");
        const auto before = inode(database);
        // With --defaults no settings file is written: the calls are the compaction's.
        CRunResult run = RunCommand({"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                     "trace=link,rename", "-e", test.fault, TARNWICK_CLI,
                                     "--defaults", "--config-dir", folders.Config(), "--data-dir",
                                     folders.Data(), "--compact-database"});
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(folders.ReadDataFile("Tarnwick.db1"), oldBackup);
        EXPECT_NE(inode(backup), inode(database));
        EXPECT_EQ(inode(database) == before, !test.compacted);  // the copy is a new file
        EXPECT_EQ(Exported(), bmtest::kSampleImported);  // a start finds all the data
        EXPECT_FALSE(std::filesystem::exists(folders.Data() + "/Tarnwick.dbc"));
    }
    // The next compaction clears what a kill left and keeps the file before it as the backup.
    const std::string before = folders.ReadDataFile("Tarnwick.db");
    ASSERT_EQ(RunCli(folders, {"--compact-database"}).status, 0);
    EXPECT_EQ(folders.ReadDataFile("Tarnwick.db1"), before);
    EXPECT_FALSE(std::filesystem::exists(folders.Data() + "/Tarnwick.db1.new"));
    EXPECT_EQ(Exported(), bmtest::kSampleImported);
}

TEST_F(BookmarksCli, BookmarksThatCannotRun) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bookmark", "Imported Bookmarks/Ping"}, "is a folder, not a bookmark"},
        {{"--bookmark", "Imported Bookmarks/Ping/remote"}, "no bookmark"},
        {{"--bookmark", "Imported Bookmarks/Finger", "--use-in", "Nothing"},
         "--use-in needs one of"},
    };
    for (const auto& [arguments, message] : cases) {
        CRunResult run = RunCli(folders, arguments);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

TEST_F(BookmarksCli, TheTreeListedAsTextAndAsADocument) {
    const CRunResult text = RunCli(folders, {"--list-bookmarks"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "Imported Bookmarks/\n"
              "  Finger\tFinger://host?Query=x\n"
              "  Ping/\n"
              "    local\tPing://127.0.0.1?Timeout=5\n");
    for (const char* format : {"json", "jsonl"}) {
        const CRunResult json = RunCli(folders, {"--list-bookmarks", "--format", format});
        EXPECT_EQ(json.status, 0) << json.err;
        const CRunResult checked = CheckMachineOutput(
            json.out,
            {"document", "bookmarks", "--end", "reason=\"finished\"", "--member",
             R"(tree=\[\{"label": "Imported Bookmarks", "folder": true, "parameters": null, )"
             R"("children": \[\{"label": "Finger", "folder": false, "parameters": )"
             R"("Finger://host\?Query=x", "children": \[\]\}, \{"label": "Ping", .*"local".*)"});
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    }
    const CRunResult exported = RunCli(
        folders, {"--export-bookmarks", files.Path() + "/listed.cbm", "--format", "json"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    const CRunResult checked = CheckMachineOutput(
        exported.out, {"document", "bookmarks-export", "--member", "bookmarks=2", "--member",
                       "folders=2", "--end", "status=0"});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
}

// The document is written when the command fails too; the message goes to standard error.
TEST_F(BookmarksCli, ADatabaseHeldByAnotherProgramFailsTheDocument) {
    CDBFile holder;
    ASSERT_EQ(holder.Open(folders.Data() + "/Tarnwick.db", 0), DBOK);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"--list-bookmarks"},
          std::vector<std::string>{"--export-bookmarks", files.Path() + "/x.cbm"}}) {
        std::vector<std::string> arguments = command;
        arguments.insert(arguments.end(), {"--format", "json"});
        const CRunResult run = RunCli(folders, arguments);
        EXPECT_EQ(run.status, 1);
        // The message names the program that holds the file (this test's own process).
        const std::string held = "Cannot open database (DBERROR_CANNOTOPEN): Tarnwick.db is in "
                                 "use by another Tarnwick (process " +
                                 std::to_string(getpid()) + ")";
        EXPECT_EQ(run.err, held + "\n");
        const CRunResult checked = CheckMachineOutput(
            run.out, {"document", command.size() == 1 ? "bookmarks" : "bookmarks-export",
                      "--end", "reason=\"failed\"", "--end", "status=1", "--end",
                      "text=\"Cannot open database \\(DBERROR_CANNOTOPEN\\): Tarnwick.db is in "
                      "use by another Tarnwick \\(process [0-9]+\\)\""});
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    }
    holder.Close();
}

// A FIFO as the file to import is refused at once: opened, it would keep the database held for
// as long as nothing writes to it.
TEST_F(BookmarksCli, AFifoIsNotImported) {
    const std::string fifo = files.Path() + "/pipe.cbm";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CRunOptions quick;
    quick.timeout = std::chrono::seconds(10);
    const auto start = std::chrono::steady_clock::now();
    CRunResult run = RunCli(folders, {"--import-bookmarks", fifo}, quick);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot import " + fifo + ": it is not a file\n");
    EXPECT_EQ(Exported(), bmtest::kSampleImported);
}

TEST_F(BookmarksCli, ADatabaseHeldByAnotherProgramIsNotOpened) {
    CDBFile holder;
    ASSERT_EQ(holder.Open(folders.Data() + "/Tarnwick.db", 0), DBOK);
    CRunResult run = RunCli(folders, {"--export-bookmarks", files.Path() + "/x.cbm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "Cannot open database (DBERROR_CANNOTOPEN): Tarnwick.db is in use by another "
              "Tarnwick (process " + std::to_string(getpid()) + ")\n");
    holder.Close();
    EXPECT_EQ(Exported(), bmtest::kSampleImported);
}

}  // namespace

namespace {

TEST_F(BookmarksCli, AnImportSaysHowManyTextsItCutAndCutsBetweenCharacters) {
    // 127 two-byte characters and one more: the 255-byte label field ends inside it.
    std::string label;
    for (int i = 0; i < 128; ++i) label += "\xC3\xA9";
    std::ofstream(input, std::ios::binary)
        << bmtest::Texts({"Tarnwick Bookmarks", "1", "1", "0", "2", label, "Ping://h", ""});
    CRunResult imported = RunCli(folders, {"--import-bookmarks", input});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "1 text was longer than the database keeps and cut to fit\n");
    EXPECT_NE(Exported().find(std::string(label, 0, 254) + std::string(1, '\0') + "Ping://h"),
              std::string::npos);
}

TEST_F(BookmarksCli, AnImportIntoADatabaseAtTheLastIndexSaysSo) {
    {
        CTarnwickDB database(PosixDBFileSystem(), folders.Data() + "/");
        database.OpenDatabase();
        CDBTable table;
        ASSERT_EQ(table.Open(database, "Bookmark"), DBOK);
        ASSERT_EQ(CTarnwickDB::AppendBookmarkRecord(table, {2147483647, 0, 2, "last", "", ""}),
                  DBOK);
    }
    const std::string book = files.Path() + "/old.pbk";
    std::ofstream(book, std::ios::binary) << std::string(250, '\0');
    for (const std::string& file : {input, book}) {
        SCOPED_TRACE(file);
        CRunResult run = RunCli(folders, {"--import-bookmarks", file});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "Cannot import: the bookmark Index would pass 2147483647 (the database's "
                  "highest Index is 2147483647), aborting import!\n");
    }
}

TEST_F(BookmarksCli, AStartWithTheBackupButNoDatabaseRefusesToBeginEmpty) {
    ASSERT_EQ(RunCli(folders, {"--compact-database"}).status, 0);
    const std::string database = folders.Data() + "/Tarnwick.db";
    const std::string backup = folders.Data() + "/Tarnwick.db1";
    ASSERT_EQ(std::remove(database.c_str()), 0);
    CRunResult run = RunCli(folders, {"--export-bookmarks", files.Path() + "/x.cbm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "Tarnwick.db is missing, but its backup Tarnwick.db1 is there: the database stays "
              "closed. Rename Tarnwick.db1 to Tarnwick.db to use the backup, or remove it to "
              "start with an empty database\n");
    EXPECT_NE(access(database.c_str(), F_OK), 0);  // no empty database was made
    ASSERT_EQ(std::rename(backup.c_str(), database.c_str()), 0);
    EXPECT_EQ(Exported(), bmtest::kSampleImported);
}

}  // namespace
