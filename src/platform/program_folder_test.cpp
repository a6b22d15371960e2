#include "platform/program_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/test_support.h"

namespace platform {
namespace {

class ProgramFolderTest : public testing::Test {
protected:
    void TearDown() override { SetProgramFolder(""); }

    static mode_t Mode(const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    CTempFolder m_temp{"program-folder-"};
    const std::string m_folder = m_temp.Path();
};

TEST_F(ProgramFolderTest, DefaultFollowsXdgDataHome) {
    CScopedEnv home("HOME", "/home/someone");
    struct Case {
        const char* dataHome;
        const char* folder;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/Tarnwick/"},
        {"/xdg/data/", "/xdg/data/Tarnwick/"},
        {"/", "/Tarnwick/"},
        {nullptr, "/home/someone/.local/share/Tarnwick/"},
        {"", "/home/someone/.local/share/Tarnwick/"},
        {"relative/data", "/home/someone/.local/share/Tarnwick/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome == nullptr ? "(unset)" : c.dataHome);
        CScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(ProgramFolder(), c.folder);
    }
}

TEST_F(ProgramFolderTest, OverrideWinsAndAlwaysEndsWithSlash) {
    CScopedEnv dataHome("XDG_DATA_HOME", "/xdg/data");
    SetProgramFolder("/given/folder");
    EXPECT_EQ(ProgramFolder(), "/given/folder/");
    SetProgramFolder("/given/folder/");
    EXPECT_EQ(ProgramFolder(), "/given/folder/");
    SetProgramFolder("relative");
    EXPECT_EQ(ProgramFolder(), "relative/");
    SetProgramFolder("");
    EXPECT_EQ(ProgramFolder(), "/xdg/data/Tarnwick/");
}

TEST_F(ProgramFolderTest, EnsureCreatesPrivateFoldersWithParents) {
    CScopedEnv dataHome("XDG_DATA_HOME", (m_folder + "/data").c_str());
    const mode_t oldMask = umask(022);
    const bool created = EnsureProgramFolder();
    umask(oldMask);
    ASSERT_TRUE(created);
    EXPECT_EQ(Mode(m_folder + "/data"), 0700u);
    EXPECT_EQ(Mode(m_folder + "/data/Tarnwick"), 0700u);
    // A second call finds it and changes nothing.
    ASSERT_EQ(chmod((m_folder + "/data/Tarnwick").c_str(), 0750), 0);
    EXPECT_TRUE(EnsureProgramFolder());
    EXPECT_EQ(Mode(m_folder + "/data/Tarnwick"), 0750u);
}

TEST_F(ProgramFolderTest, EnsureFailsWhereAFileStands) {
    std::ofstream(m_folder + "/file") << "x";
    SetProgramFolder(m_folder + "/file");
    EXPECT_FALSE(EnsureProgramFolder());
    SetProgramFolder(m_folder + "/file/below");
    EXPECT_FALSE(EnsureProgramFolder());
    EXPECT_FALSE(CreateFolders(""));
}

}  // namespace
}  // namespace platform
