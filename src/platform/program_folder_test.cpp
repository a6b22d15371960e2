#include "platform/program_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Sets or removes an environment variable for the life of the object.
class CScopedEnv {
  public:
    CScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = getenv(name)) m_old = old;
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    ~CScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class ProgramFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "program-folder-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        SetProgramFolder("");
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    static mode_t Mode(const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    std::string m_folder;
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
