/*
 * Runs CTarnwickApp through its start, command line and exit on real files in a temporary folder.
 * The fixture redirects the program folder there before a test calls InitInstance, and tests
 * prepare a settings file first where the start has to find one. What the program saved is checked
 * through a second CSettingsStore on the same path, so a value that stayed in memory would not
 * pass. The window tests use a quiet view and an installer that adds no groups.
 */
#include "app/tarnwick_app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "foundation/version.h"
#include "platform/program_folder.h"
#include "platform/resolver.h"
#include "platform/test_support.h"
#include "shell/test_main_view.h"

namespace {

namespace fs = std::filesystem;

class TarnwickAppTest : public testing::Test {
protected:
    // The folder is kept outside the application object, so it has to be set before InitInstance
    // asks for it.
    void SetUp() override { platform::SetProgramFolder(m_dataFolder); }
    void TearDown() override { platform::SetProgramFolder(""); }

    void WriteFile(const std::string& path, std::string_view text) {
        // The temporary folder starts without "config" or "data", so the parents are made before
        // the file is written.
        fs::create_directories(fs::path(path).parent_path());
        platform::WriteWholeFile(path, text);
    }

    // Declared first because the two paths below are built from it, and members are initialised in
    // order of declaration.
    platform::CTempFolder m_temp{"tarnwick-app-"};
    // Ends with "/", as ProgramFolder() returns it; the tests append file names directly.
    const std::string m_dataFolder = m_temp.Path() + "/data/Tarnwick/";
    const std::string m_settingsPath = m_temp.Path() + "/config/Quorvane/Tarnwick.conf";
};

TEST_F(TarnwickAppTest, FirstStartCreatesTheFolderAndWritesTheVersion) {
    CTarnwickApp app;
    app.InitInstance(m_settingsPath);
    EXPECT_EQ(app.ProgramFolder(), m_dataFolder);
    EXPECT_TRUE(fs::is_directory(m_dataFolder));
    EXPECT_FALSE(app.ProgramTrace());
    EXPECT_EQ(app.Settings().GetText("Version", ""), kTarnwickVersion);
    // Read by a separate store while the application still lives: the version is already in the
    // file by the time InitInstance returns.
    EXPECT_EQ(platform::CSettingsStore(m_settingsPath).GetText("Version", "", ""),
              kTarnwickVersion);
}

TEST_F(TarnwickAppTest, StartReadsTheProgramTraceSwitch) {
    WriteFile(m_settingsPath, "[Diagnostic]\nProgram Trace=dword:1\n");
    CTarnwickApp app;
    app.InitInstance(m_settingsPath);
    EXPECT_TRUE(app.ProgramTrace());
}

TEST_F(TarnwickAppTest, NewVersionMigratesOnceAndRemovesOldFiles) {
    // An older version's file, with the host still under "Host"; the migration is to carry "gw"
    // over to "Ping Host".
    WriteFile(m_settingsPath, "[Version]\n@=sz:2.5 beta 2\n[Keep Alive]\nHost=sz:gw\n");
    WriteFile(m_dataFolder + "Tarnwick.tips", "old");
    WriteFile(m_dataFolder + "Tarnwick.db", "data");
    {
        CTarnwickApp app;
        app.InitInstance(m_settingsPath);
        EXPECT_EQ(app.Settings().GetText("Keep Alive", "Ping Host"), "gw");
        EXPECT_FALSE(fs::exists(m_dataFolder + "Tarnwick.tips"));
        // The clean-up takes the old tips file and must spare the user's database beside it.
        EXPECT_TRUE(fs::exists(m_dataFolder + "Tarnwick.db"));
    }
    // The second start of the same version leaves everything alone.
    WriteFile(m_dataFolder + "Tarnwick.tips", "new");
    // Puts a value back under the old name. A second migration would act on it and on the new tips
    // file, so finding both untouched shows that the stored version held it back.
    platform::CSettingsStore(m_settingsPath).SetText("Keep Alive", "Host", "again");
    CTarnwickApp app;
    app.InitInstance(m_settingsPath);
    EXPECT_TRUE(fs::exists(m_dataFolder + "Tarnwick.tips"));
    EXPECT_EQ(app.Settings().GetText("Keep Alive", "Host"), "again");
}

TEST_F(TarnwickAppTest, StartGoesOnWithoutProgramFolderOrSettingsFile) {
    // /proc takes no new folders, even from root, so both creating the program folder and writing
    // the settings file fail.
    platform::SetProgramFolder("/proc/tarnwick-app-test");
    CTarnwickApp app;
    app.InitInstance("/proc/tarnwick-app-test/Tarnwick.conf");
    // The folder was set without the final "/", which is added.
    EXPECT_EQ(app.ProgramFolder(), "/proc/tarnwick-app-test/");
    EXPECT_FALSE(app.ProgramTrace());
    // 420 is the default passed in, so the settings still answer without a file.
    EXPECT_EQ(app.Settings().GetNumber("Window", "Expanded Height", 420), 420);
}

TEST(TarnwickAppCommandLineTest, UnwrapRemovesQuotesThenWhiteSpaceOnly) {
    // In the row of three quotes the leading pass uses up the whole text and the trailing pass
    // meets an empty one. In the backslash row the text starts with a backslash, so only the last
    // quote goes.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Ping://host?Timeout=5", "Ping://host?Timeout=5"},
        {"\"Ping://host\"", "Ping://host"},
        {"\"\"\"Ping://host\"\"", "Ping://host"},
        {"\"\"\"", ""},
        {"  Ping://host \t", "Ping://host"},
        {"\" Ping://host \"", "Ping://host"},
        {"\t\r\n\v\fWhoIs://h\f\v\n\r\t", "WhoIs://h"},
        // Quotes inside the white space stay: quotes go first, blanks after.
        {" \"Ping://host\" ", "\"Ping://host\""},
        {"Finger://h?Query=a\"b", "Finger://h?Query=a\"b"},
        {"\\\"Ping://host\\\"", "\\\"Ping://host\\"},
        {"\"Time://h?Service=SNTP", "Time://h?Service=SNTP"},
    };
    for (const auto& [raw, unwrapped] : cases) {
        EXPECT_EQ(CTarnwickApp::UnwrapCommandLine(raw), unwrapped) << raw;
    }
}

TEST(TarnwickAppCommandLineTest, SetCommandLineKeepsTheUnwrappedText) {
    CTarnwickApp app;
    EXPECT_EQ(app.CommandLine(), "");
    app.SetCommandLine("\"NSLookUp://ns?Query=x\"");
    EXPECT_EQ(app.CommandLine(), "NSLookUp://ns?Query=x");
}

}  // namespace

// The resolver pool takes the stored family at start-up, and a parameter string's key after it.
TEST_F(TarnwickAppTest, TheAddressFamilyGoesToTheResolverPoolAtStartUp) {
    using platform::EAddressFamily;
    // `stored` is a line of the "Options" section and `commandLine` is processed after the start.
    // With 4 stored, "?IPv6" wins and gives kIPv6; a stored 7 names no family and gives kAny.
    const struct {
        const char* stored;
        const char* commandLine;
        EAddressFamily family;
    } cases[] = {
        {"", "", EAddressFamily::kAny},
        {"Address Family=dword:6\n", "", EAddressFamily::kIPv6},
        {"Address Family=dword:4\n", "Ping://host.test", EAddressFamily::kIPv4},
        {"Address Family=dword:7\n", "", EAddressFamily::kAny},
        {"Address Family=dword:4\n", "Ping://host.test?IPv6", EAddressFamily::kIPv6},
        {"", "Finger://host.test?IPv4", EAddressFamily::kIPv4},
    };
    // Outlives the application of each round, whose window keeps using it.
    CQuietView view;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + c.commandLine);
        WriteFile(m_settingsPath, std::string("[Options]\n") + c.stored);
        CTarnwickApp app;
        app.InitInstance(m_settingsPath);
        CTarnwickDlg& dlg = app.CreateMainWindow({view}, [](CTarnwickDlg&) {});
        // CreateMainWindow has already set the stored family, so a key in this string replaces it
        // and an empty string leaves it.
        dlg.ProcessCommandLine(c.commandLine);
        EXPECT_EQ(app.Loop().Resolver().AddressFamily(), c.family);
    }
}

TEST_F(TarnwickAppTest, TheExitSaveKeepsTheWindowsValuesAndTheTabShown) {
    CQuietView view;
    auto noGroups = [](CTarnwickDlg&) {};
    // 0 lets the exit save the tab shown; -1 has to survive it.
    for (const int remembered : {0, -1}) {
        {
            // Only this value is set anew: the second round starts from the file that the first
            // one saved.
            platform::CSettingsStore(m_settingsPath)
                .SetNumber("Options", "RememberLastFunction", remembered);
            CTarnwickApp app;
            app.InitInstance(m_settingsPath);
            CTarnwickDlg& dlg = app.CreateMainWindow({view}, noGroups);
            EXPECT_EQ(dlg.ProgramSettings().rememberLastFunction, remembered);
            // Changes the window's own settings through the reference, the ones that ExitInstance
            // copies and saves.
            dlg.ProgramSettings().windowPlacement = "0,1,10,20,300,400";
            dlg.ProgramSettings().expandedHeight = 512;
            dlg.SelectFunction(CTarnwickDlg::kTime);
            app.ExitInstance();
            EXPECT_EQ(app.MainWindow(), nullptr);
        }
        // Loaded by a new store once the application is gone, so the values come from the file.
        const CProgramSettings saved = [this] {
            platform::CSettingsStore store(m_settingsPath);
            return Load(CSettings(store));
        }();
        EXPECT_EQ(saved.windowPlacement, "0,1,10,20,300,400");
        EXPECT_EQ(saved.expandedHeight, 512);
        // The same tab was selected in both rounds, yet only the round that began with 0 stores
        // kTime.
        EXPECT_EQ(saved.rememberLastFunction, remembered == -1 ? -1 : CTarnwickDlg::kTime);
    }
}
