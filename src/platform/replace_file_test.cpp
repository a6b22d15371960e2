/*
 * Checks file replacement on real files in a temporary folder: contents, permission bits, links
 * and what is left beside the target. Listing the folder after a write shows whether a temporary
 * file stayed behind, which the contents alone would not tell.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/test_support.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Members are initialised in the order declared: the folder must exist before its path is taken,
// and m_path is built from m_folder.
class ReplaceFileTest : public testing::Test {
protected:
    CTempFolder m_temp{"replace-file-"};
    const std::string m_folder = m_temp.Path();
    const std::string m_path = m_folder + "/report.txt";
};

TEST_F(ReplaceFileTest, ANewFileGetsTheModeAskedForAndAnOldOneKeepsItsOwn) {
    CReplacingFile file;
    ASSERT_TRUE(file.Open(m_path, 0600));
    ASSERT_TRUE(file.Write("first\r\n") && file.Write("second\r\n"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadWholeFile(m_path), "first\r\nsecond\r\n");
    EXPECT_EQ(ModeOf(m_path), 0600u);

    // 0640 differs from the 0600 set above, so the check below shows that the bits come from the
    // file being replaced.
    ASSERT_EQ(chmod(m_path.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceFile(m_path, "again"));
    EXPECT_EQ(ReadWholeFile(m_path), "again");
    EXPECT_EQ(ModeOf(m_path), 0640u);
    EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"report.txt"});
}

// The inner scope runs the destructor without a Commit, which must remove the temporary file. The
// refused paths are a folder, an empty path and one whose folder does not exist; an unopened
// object refuses both Write and Commit.
TEST_F(ReplaceFileTest, UncommittedOrRefusedWritesLeaveTheOldFile) {
    WriteWholeFile(m_path, "old");
    {
        CReplacingFile file;
        ASSERT_TRUE(file.Open(m_path));
        ASSERT_TRUE(file.Write("new"));
    }  // never committed
    EXPECT_EQ(ReadWholeFile(m_path), "old");
    EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"report.txt"});
    EXPECT_FALSE(ReplaceFile(m_folder + "/", "x"));
    EXPECT_FALSE(ReplaceFile("", "x"));
    EXPECT_FALSE(ReplaceFile(m_folder + "/missing/report.txt", "x"));
    CReplacingFile unopened;
    EXPECT_FALSE(unopened.Write("x"));
    EXPECT_FALSE(unopened.Commit());
}

TEST_F(ReplaceFileTest, ASymbolicLinkStaysAndItsFileIsReplaced) {
    WriteWholeFile(m_folder + "/real.txt", "old");
    // The link is relative, so Target must come back as the resolved path in the folder, not as
    // the link's text.
    ASSERT_EQ(symlink("real.txt", m_path.c_str()), 0);
    CReplacingFile file;
    ASSERT_TRUE(file.Open(m_path));
    EXPECT_EQ(file.Target(), m_folder + "/real.txt");
    ASSERT_TRUE(file.Write("new") && file.Commit());
    EXPECT_TRUE(fs::is_symlink(m_path));
    EXPECT_EQ(ReadWholeFile(m_folder + "/real.txt"), "new");
}

// The prefix "report.txt.new-" has 15 bytes, so a leftover's name has 21. The endings "keep" (19
// bytes in all) and "1234567" (22) miss that length, and the other.txt name misses the prefix.
TEST_F(ReplaceFileTest, LeftoversAreTheNewFilesOfThatFileOnly) {
    for (const char* name : {"report.txt.new-Ab12Cd", "report.txt.new-keep",
                             "report.txt.new-1234567", "other.txt.new-Ab12Cd", "report.txt"}) {
        WriteWholeFile(m_folder + "/" + name, "x");
    }
    CReplacingFile::RemoveLeftovers(m_path);
    EXPECT_EQ(FolderEntries(m_folder),
              (std::vector<std::string>{"other.txt.new-Ab12Cd", "report.txt",
                                        "report.txt.new-1234567", "report.txt.new-keep"}));
    CReplacingFile::RemoveLeftovers(m_folder + "/none/report.txt");  // no folder: nothing
}

TEST(FolderOfTest, FolderPartOfAPath) {
    EXPECT_EQ(FolderOf("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(FolderOf("/c.txt"), "/");
    EXPECT_EQ(FolderOf("c.txt"), ".");
}

}  // namespace
}  // namespace platform
