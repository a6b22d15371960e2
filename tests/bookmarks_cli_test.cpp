// Bookmarks through tarnwick-cli as a user runs it: a bookmarks file imported,
// exported and compacted in the database of the program folder, stored
// bookmarks that cannot run, and a database that another program holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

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

TEST_F(BookmarksCli, ADatabaseHeldByAnotherProgramIsNotOpened) {
    CDBFile holder;
    ASSERT_EQ(holder.Open(folders.Data() + "/Tarnwick.db", 0), DBOK);
    CRunResult run = RunCli(folders, {"--export-bookmarks", files.Path() + "/x.cbm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot open database (DBERROR_CANNOTOPEN)\n");
    holder.Close();
    EXPECT_EQ(Exported(), bmtest::kSampleImported);
}

}  // namespace
