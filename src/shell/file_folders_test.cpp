#include "shell/file_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/settings.h"
#include "platform/settings_store.h"
#include "platform/test_support.h"

namespace {

class FileFoldersTest : public ::testing::Test {
protected:
    FileFoldersTest() {
        std::filesystem::create_directories(m_folder.Path() + "/home");
        std::filesystem::create_directories(m_folder.Path() + "/reports");
    }
    platform::CTempFolder m_folder{"file-folders"};
    std::string m_homePath = m_folder.Path() + "/home";
    platform::CScopedEnv home{"HOME", m_homePath.c_str()};
    platform::CSettingsStore store{""};
    CSettings settings{store};
    CFileFolders folders{settings};
};

TEST_F(FileFoldersTest, EachKindOpensWhereItWasLastUsedElseAtHome) {
    const std::string home = m_folder.Path() + "/home/";
    const std::string reports = m_folder.Path() + "/reports";
    EXPECT_EQ(folders.StartPath(CFileFolders::kReports, "Output.txt"), home + "Output.txt");
    folders.Remember(CFileFolders::kReports, reports + "/run.csv");
    EXPECT_EQ(settings.GetText("File Folders", "Reports", ""), reports);
    EXPECT_EQ(folders.StartPath(CFileFolders::kReports, "Output.txt"), reports + "/Output.txt");
    EXPECT_EQ(folders.StartPath(CFileFolders::kReports, ""), reports + "/");
    // Another kind keeps its own folder.
    EXPECT_EQ(folders.StartPath(CFileFolders::kBookmarks, "Bookmark"), home + "Bookmark");
    // A folder that has gone: home again.
    std::filesystem::remove(reports);
    EXPECT_EQ(folders.StartPath(CFileFolders::kReports, "Output.txt"), home + "Output.txt");
}

TEST_F(FileFoldersTest, APathGivenStartsThereAndABareNameIsNotRemembered) {
    EXPECT_EQ(folders.StartPath(CFileFolders::kProgram, "/opt/mail/client"), "/opt/mail/client");
    folders.Remember(CFileFolders::kSound, "ding.wav");
    EXPECT_EQ(settings.GetText("File Folders", "Sound", "none"), "none");
    folders.Remember(CFileFolders::kSound, "/ding.wav");
    EXPECT_EQ(settings.GetText("File Folders", "Sound", ""), "/");
    EXPECT_EQ(CFileFolders::FolderOf("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(CFileFolders::FolderOf("c.txt"), "");
}

}  // namespace
