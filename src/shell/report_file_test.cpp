/*
 * Saves into temporary folders and compares the files byte for byte, then checks the
 * comma-separated text on a list in memory. Besides the content, the tests look at what surrounds
 * the file: its mode, a link in its place, the number of entries in the folder, and what remains
 * after a failure.
 */
#include "shell/report_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/memory_outputs.h"
#include "foundation/result_columns.h"
#include "platform/test_support.h"

namespace {

TEST(ReportFile, WritesTheTextByteForByteAndReplacesAnOldFile) {
    platform::CTempFolder folder("tarnwick-report-");
    const std::string path = folder.Path() + "/Output.txt";
    // The old text is longer than the new one, so a write over it without cutting would leave a
    // tail.
    platform::WriteWholeFile(path, "an older and longer text\r\n");
    std::string failure;
    ASSERT_TRUE(CReportFile::Save(path, "a\tb\r\n\xc3\xa4\r\n", failure));
    EXPECT_EQ(platform::ReadWholeFile(path), "a\tb\r\n\xc3\xa4\r\n");
    // One entry means that the replacement left no helper file beside the report.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()), 1);
}

TEST(ReportFile, AnOldFileKeepsItsModeAndALinkStaysALink) {
    platform::CTempFolder folder("tarnwick-report-mode-");
    const std::string path = folder.Path() + "/Output.txt";
    const std::string real = folder.Path() + "/real.txt";
    platform::WriteWholeFile(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    std::string failure;
    ASSERT_TRUE(CReportFile::Save(path, "new", failure));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions, which must still be the old
    // file's 0600.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    ASSERT_EQ(unlink(path.c_str()), 0);
    platform::WriteWholeFile(real, "old");
    // The target is relative and is resolved from the link's folder, not from the working
    // directory.
    ASSERT_EQ(symlink("real.txt", path.c_str()), 0);
    ASSERT_TRUE(CReportFile::Save(path, "through the link", failure));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(platform::ReadWholeFile(real), "through the link");
    // The two entries are the link and its target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(ReportFile, AFolderThatCannotBeWrittenLeavesNothing) {
    // Permission bits do not stop root, so the save would succeed and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    platform::CTempFolder folder("tarnwick-report-");
    const std::string locked = folder.Path() + "/locked";
    // 0500 lets the owner list and enter the folder but create nothing in it.
    ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
    std::string failure;
    EXPECT_FALSE(CReportFile::Save(locked + "/Output.txt", "text", failure));
    EXPECT_EQ(failure, "Cannot create " + locked + "/Output.txt");
    EXPECT_TRUE(std::filesystem::is_empty(locked));
    chmod(locked.c_str(), 0700);
}

TEST(ReportFile, MissingFolderAndFolderPath) {
    platform::CTempFolder folder("tarnwick-report-");
    std::string failure;
    EXPECT_FALSE(CReportFile::Save(folder.Path() + "/none/Output.txt", "x", failure));
    EXPECT_EQ(failure, "Cannot create " + folder.Path() + "/none/Output.txt");
    platform::WriteWholeFile(folder.Path() + "/plain", "kept");
    // Here a plain file stands where the path needs a folder; the save must fail and leave that
    // file's content alone.
    EXPECT_FALSE(CReportFile::Save(folder.Path() + "/plain/Output.txt", "x", failure));
    EXPECT_EQ(platform::ReadWholeFile(folder.Path() + "/plain"), "kept");
    EXPECT_FALSE(CReportFile::Save(folder.Path(), "x", failure));  // a folder is no file
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path()));
}

TEST(ReportFile, ListAsCommaSeparatedValues) {
    CMemoryList list;
    const std::vector<std::string>& headings = kResolveHeadings;
    list.SetColumns(headings);
    list.InsertRow(0, "1");
    list.SetCell(0, kResolveAddress, "192.0.2.1");
    list.SetCell(0, kResolveHostName, "a, \"b\"");
    // The second row gets no other cells, so it comes out as "2,,": empty cells keep their commas.
    list.InsertRow(1, "2");
    EXPECT_EQ(CReportFile::ListCsv(list, headings),
              "#,Address,Host Name\r\n1,192.0.2.1,\"a, \"\"b\"\"\"\r\n2,,\r\n");
    EXPECT_TRUE(CReportFile::IsCsvPath("/a/ping.csv"));
    EXPECT_FALSE(CReportFile::IsCsvPath("/a/ping.csv.txt"));
    // Three characters are shorter than ".csv" and take the length test's way out.
    EXPECT_FALSE(CReportFile::IsCsvPath("csv"));
}

}  // namespace
