/*
 * Checks the start-up keys from the parsing to their effect. The first two tests read command
 * lines and compare the flags, including the one that holds the start-up tip back. The last runs
 * the main window's logic against a quiet view and a temporary program folder, and looks at the
 * database file on disk to see whether it was opened.
 */
#include "shell/startup_keys.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/memory_outputs.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/test_support.h"
#include "shell/tarnwick_dlg.h"
#include "shell/test_main_view.h"
#include "shell/tip_of_the_day.h"

namespace {

TEST(StartupKeys, AreReadFromTheWholeCommandLine) {
    struct CCase {
        const char* commandLine;
        bool dontOpen, minimize;
        const char* dial;
    };
    const CCase cases[] = {
        {"", false, false, ""},
        {"?Minimize To Tray?Don't Open DB", true, true, ""},
        {"Ping://h?Don't Open DB=0?Minimize To Tray=2", false, true, ""},
        {"?Don't Open DB=-1", false, false, ""},  // a sign is no number: the default stays
        {"?Dial=My Provider?Dial=Other", false, false, "My Provider"},
        {"Dial://x", false, false, ""},
    };
    for (const CCase& c : cases) {
        const CStartupKeys keys = ReadStartupKeys(c.commandLine);
        EXPECT_EQ(keys.dontOpenDatabase, c.dontOpen) << c.commandLine;
        EXPECT_EQ(keys.minimizeToTray, c.minimize) << c.commandLine;
        EXPECT_EQ(keys.dial, c.dial) << c.commandLine;
    }
}

// A string that presses Go or ends the program runs the window unattended: the start-up tip
// waits for the next start.
TEST(StartupKeys, ActivateOrQuitRunUnattendedAndHoldTheTipBack) {
    struct CCase {
        const char* commandLine;
        bool unattended;
    };
    // "Activate=0?Quit=0" names both keys but switches them off, so the presence of a key alone
    // does not make a run unattended.
    const CCase cases[] = {{"", false},
                           {"Ping://h", false},
                           {"Ping://h?Activate", true},
                           {"Ping://h?Quit", true},
                           {"Ping://h?Activate=0?Quit=0", false},
                           {"Ping://h?Activate?Quit", true}};
    // The folder is declared before the store that keeps its file in it, so it is destroyed after
    // the store.
    platform::CTempFolder folder("tarnwick-startup-");
    platform::CSettingsStore store(folder.Path() + "/Tarnwick.conf");
    CSettings settings(store);
    for (const CCase& c : cases) {
        const CStartupKeys keys = ReadStartupKeys(c.commandLine);
        EXPECT_EQ(keys.unattended, c.unattended) << c.commandLine;
        EXPECT_EQ(CTipOfTheDay::ShowAtStartup(settings, keys), !c.unattended) << c.commandLine;
    }
    // The stored switch alone also holds the tip back: the keys passed here are the defaults, with
    // unattended false.
    settings.SetNumber("Tip Of The Day", "Show At StartUp", 0);
    EXPECT_FALSE(CTipOfTheDay::ShowAtStartup(settings, {}));
}

TEST(StartupKeys, TheMainWindowOpensTheDatabaseUnlessTold) {
    platform::CTempFolder folder("tarnwick-startup-");
    // This must come before the window is built, because its constructor hands the program folder
    // to the database.
    platform::SetProgramFolder(folder.Path() + "/");
    platform::CSettingsStore store(folder.Path() + "/Tarnwick.conf");
    CSettings settings(store);
    platform::CEventLoop loop;
    const std::string database = folder.Path() + "/Tarnwick.db";
    {
        CQuietView view;
        CTarnwickDlg dlg(loop, view, settings);
        dlg.ApplyStartupKeys(ReadStartupKeys("?Minimize To Tray?Don't Open DB"));
        EXPECT_TRUE(view.minimized);
        EXPECT_FALSE(dlg.Database().IsDatabaseOpen());
        // No file may exist yet: the second window uses the same folder, and only then does
        // finding the file there prove that this window created it.
        EXPECT_FALSE(std::filesystem::exists(database));
    }
    {
        CQuietView view;
        CTarnwickDlg dlg(loop, view, settings);
        dlg.ApplyStartupKeys(ReadStartupKeys("Ping://host"));
        EXPECT_FALSE(view.minimized);
        EXPECT_TRUE(dlg.Database().IsDatabaseOpen());  // a fresh start creates it
        EXPECT_TRUE(std::filesystem::exists(database));
        dlg.OnClose();
        EXPECT_FALSE(dlg.Database().IsDatabaseOpen());
    }
    // The program folder is shared by the whole process, so the path of this test's temporary
    // folder must not stay behind for later tests.
    platform::SetProgramFolder("");
}

}  // namespace
