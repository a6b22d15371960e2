// Bookmarks through tarnwick-cli as a user runs it: a bookmarks file imported,
// exported and compacted in the database of the program folder, stored
// bookmarks that cannot run, and a database that another program holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/test_support.h"
#include "recorddb/db_file.h"
#include "support/cli.h"

using namespace testsupport;
using namespace std::string_literals;

namespace {

const std::string kBookmarks =
    "Tarnwick Bookmarks\0"
    "1\0"s
    "1\0"
    "0\0"
    "1\0"
    "Ping\0"
    "\0"
    "\0"s
    "2\0"
    "1\0"
    "2\0"
    "local\0"
    "Ping://127.0.0.1?Timeout=1\0"
    "\0"s
    "3\0"
    "0\0"
    "2\0"
    "odd\0"
    "Pong://h\0"
    "notes\0"s;

class BookmarksCli : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(input, std::ios::binary) << kBookmarks;
        CRunResult imported = RunCli(folders, {"--import-bookmarks", input});
        ASSERT_EQ(imported.status, 0) << imported.err;
    }
    mode_t Mode(const std::string& name) const {
        struct stat status;
        return stat((folders.Data() + "/" + name).c_str(), &status) == 0 ? status.st_mode & 0777
                                                                         : 0;
    }

    platform::CTempFolder files{"tarnwick-bookmarks-cli-"};
    const std::string input = files.Path() + "/in.cbm";
    CCliFolders folders;
};

TEST_F(BookmarksCli, ImportExportAndCompaction) {
    EXPECT_EQ(Mode("Tarnwick.db"), 0600u);
    const std::string output = files.Path() + "/out.cbm";
    CRunResult exported = RunCli(folders, {"--export-bookmarks", output});
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::ifstream in(output, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes,
              "Tarnwick Bookmarks\0"
              "1\0"s
              "1\0"
              "0\0"
              "1\0"
              "Imported Bookmarks\0"
              "\0"
              "\0"s
              "4\0"
              "1\0"
              "2\0"
              "odd\0"
              "Pong://h\0"
              "notes\0"s
              "2\0"
              "1\0"
              "1\0"
              "Ping\0"
              "\0"
              "\0"s
              "3\0"
              "2\0"
              "2\0"
              "local\0"
              "Ping://127.0.0.1?Timeout=1\0"
              "\0"s);

    const std::string before = folders.ReadDataFile("Tarnwick.db");
    CRunResult compacted = RunCli(folders, {"--compact-database"});
    ASSERT_EQ(compacted.status, 0) << compacted.err;
    EXPECT_EQ(folders.ReadDataFile("Tarnwick.db1"), before);
    EXPECT_EQ(Mode("Tarnwick.db1"), 0600u);
    EXPECT_EQ(Mode("Tarnwick.db"), 0600u);
    CRunResult again = RunCli(folders, {"--export-bookmarks", output + "2"});
    ASSERT_EQ(again.status, 0) << again.err;
    std::ifstream in2(output + "2", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>()),
              bytes);
}

TEST_F(BookmarksCli, BookmarksThatCannotRun) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bookmark", "Imported Bookmarks/Ping"}, "is a folder, not a bookmark"},
        {{"--bookmark", "Imported Bookmarks/Ping/remote"}, "no bookmark"},
        {{"--bookmark", "Imported Bookmarks/odd"}, "names no function: Pong://h"},
        {{"--bookmark", "Imported Bookmarks/odd", "--dont-copy-parameters", "--use-in", "Nothing"},
         "--use-in needs one of"},
    };
    for (const auto& [arguments, message] : cases) {
        CRunResult run = RunCli(folders, arguments);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

TEST_F(BookmarksCli, ADatabaseHeldByAnotherProgramIsNotOpened) {
    CDBFile holder;
    ASSERT_EQ(holder.Open(folders.Data() + "/Tarnwick.db", 0), DBOK);
    CRunResult run = RunCli(folders, {"--export-bookmarks", files.Path() + "/x.cbm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot open database (DBERROR_CANNOTOPEN)\n");
    holder.Close();
    EXPECT_EQ(RunCli(folders, {"--export-bookmarks", files.Path() + "/x.cbm"}).status, 0);
}

}  // namespace
