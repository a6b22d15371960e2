/*
 * Tests the locked writer on real files in a temporary folder. Several writers live in one
 * process, which works because a flock belongs to the single open of a file and not to the
 * process. Whether a lock is held or released is seen by letting another object try Create on the
 * same path. Contents are read back while the writer is still open, to show that nothing waits in
 * a buffer.
 */
#include "platform/exclusive_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/test_support.h"

namespace {

class ExclusiveFileTest : public testing::Test {
protected:
    // One test leaves the folder without write permission. It is restored here, before m_temp is
    // destroyed, so that the files in it can be removed.
    void TearDown() override { chmod(m_temp.Path().c_str(), 0700); }

    platform::CTempFolder m_temp{"exclusive_file_"};
    // Built from m_temp, and m_path from this, so the three must stay declared in this order.
    const std::string m_folder = m_temp.Path() + "/";
    const std::string m_path = m_folder + "Ping.log";
};

TEST_F(ExclusiveFileTest, WritesGoToTheFileAtOnce) {
    platform::CExclusiveFile file;
    ASSERT_TRUE(file.Create(m_path));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Write("first line\r\n"));
    EXPECT_EQ(platform::ReadWholeFile(m_path),
              "first line\r\n");  // before Close: nothing is held back
    // Nothing to write counts as success on an open file: the write loop is not entered.
    EXPECT_TRUE(file.Write(""));
    EXPECT_TRUE(file.Write("second\r\n"));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(platform::ReadWholeFile(m_path), "first line\r\nsecond\r\n");
}

TEST_F(ExclusiveFileTest, CreateEmptiesAnExistingFile) {
    platform::WriteWholeFile(m_path, "a run from before");
    platform::CExclusiveFile file;
    ASSERT_TRUE(file.Create(m_path));
    EXPECT_EQ(platform::ReadWholeFile(m_path), "");
    file.Write("new");
    EXPECT_EQ(platform::ReadWholeFile(m_path), "new");
}

TEST_F(ExclusiveFileTest, SecondWriterIsRefusedAndLeavesTheFileAlone) {
    platform::CExclusiveFile first;
    ASSERT_TRUE(first.Create(m_path));
    ASSERT_TRUE(first.Write("held by the first writer"));

    platform::CExclusiveFile second;
    // Refused at the lock, before the file is emptied, so the first writer's text must still be
    // there.
    EXPECT_FALSE(second.Create(m_path));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(second.Write("lost"));
    EXPECT_EQ(platform::ReadWholeFile(m_path), "held by the first writer");

    ASSERT_TRUE(first.Write(" and more"));
    EXPECT_EQ(platform::ReadWholeFile(m_path), "held by the first writer and more");

    first.Close();
    // The same object may try again after a refusal, and now that the lock is free the file is
    // emptied.
    ASSERT_TRUE(second.Create(m_path));
    EXPECT_EQ(platform::ReadWholeFile(m_path), "");
}

TEST_F(ExclusiveFileTest, DestructorReleasesTheFile) {
    {
        platform::CExclusiveFile first;
        ASSERT_TRUE(first.Create(m_path));
    }
    platform::CExclusiveFile second;
    EXPECT_TRUE(second.Create(m_path));
}

// The second Create gives up Ping.log although Close was not called, so another writer can take
// it.
TEST_F(ExclusiveFileTest, CreatingAgainClosesTheFileOpenBefore) {
    platform::CExclusiveFile file;
    ASSERT_TRUE(file.Create(m_path));
    ASSERT_TRUE(file.Create(m_folder + "Other.log"));
    platform::CExclusiveFile other;
    EXPECT_TRUE(other.Create(m_path));
}

TEST_F(ExclusiveFileTest, MovingHandsOverTheOpenFile) {
    platform::CExclusiveFile original;
    ASSERT_TRUE(original.Create(m_path));
    platform::CExclusiveFile moved(std::move(original));
    EXPECT_FALSE(original.IsOpen());
    EXPECT_FALSE(original.Write("x"));
    EXPECT_TRUE(moved.Write("moved"));

    platform::CExclusiveFile assigned;
    ASSERT_TRUE(assigned.Create(m_folder + "Other.log"));
    assigned = std::move(moved);  // closes Other.log and takes over Ping.log
    EXPECT_TRUE(assigned.Write(" assigned"));
    EXPECT_EQ(platform::ReadWholeFile(m_path), "moved assigned");

    platform::CExclusiveFile probe;
    EXPECT_TRUE(probe.Create(m_folder + "Other.log"));
    // This call first closes Other.log, which the probe has just taken, and is then refused
    // because assigned still holds Ping.log.
    EXPECT_FALSE(probe.Create(m_path));
}

TEST_F(ExclusiveFileTest, NewFilesGetTheirMode) {
    // The umask can be read only by setting it, so it is set to some value and put back at once.
    const mode_t mask = umask(022);
    umask(mask);
    platform::CExclusiveFile file;
    ASSERT_TRUE(file.Create(m_path));
    ASSERT_TRUE(file.Create(m_folder + "Tarnwick.db", 0600));
    struct stat status {};
    ASSERT_EQ(stat(m_path.c_str(), &status), 0);
    // With a umask of 022 the new file gets 0644, with 077 it gets 0600.
    EXPECT_EQ(status.st_mode & 0777, 0644 & ~mask);
    ASSERT_EQ(stat((m_folder + "Tarnwick.db").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(ExclusiveFileTest, LargeWriteArrivesWhole) {
    // Three mebibytes, 3145728 bytes, give the system a chance to take the data in parts; the size
    // read back shows whether the parts add up.
    const std::string bytes(3 * 1024 * 1024, 'z');
    platform::CExclusiveFile file;
    ASSERT_TRUE(file.Create(m_path));
    EXPECT_TRUE(file.Write(bytes));
    EXPECT_EQ(platform::ReadWholeFile(m_path).size(), bytes.size());
}

TEST_F(ExclusiveFileTest, MissingFolderFailsCleanly) {
    platform::CExclusiveFile file;
    EXPECT_FALSE(file.Create(m_folder + "missing/Ping.log"));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Write("x"));
    file.Close();
}

// Whether Create succeeds on path; as root in a child process that has given up root, since
// root may write into any folder.
bool CreateSucceedsUnprivileged(const std::string& path) {
    if (geteuid() != 0) {
        platform::CExclusiveFile file;
        return file.Create(path);
    }
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user id is given up, the process no longer has the right
        // to change its group.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            // _exit and not exit, so the child runs none of the exit handlers and flushes none of
            // the buffers it inherited from the test program.
            _exit(2);
        }
        platform::CExclusiveFile file;
        // The code is 0 for a refused Create, the outcome the caller hopes for, and 1 for a file
        // that was made.
        _exit(file.Create(path) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only a normal exit with 0 counts as refused. A child that could not give up root (2) or was
    // killed by a signal is reported as a success, so the test fails instead of passing by
    // accident.
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(ExclusiveFileTest, ReadOnlyFolderFailsCleanly) {
    ASSERT_EQ(chmod(m_folder.c_str(), 0555), 0);
    EXPECT_FALSE(CreateSucceedsUnprivileged(m_path));
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

}  // namespace
