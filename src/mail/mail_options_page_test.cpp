/*
 * Checks the options page without widgets: which controls it enables, when it signals a change,
 * what it leaves behind when it is destroyed, and how it cuts a program text to its path. Where
 * settings are needed, they lie in a store inside a temporary folder, so a test starts without
 * values from another one.
 */
#include "mail/mail_options_page.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "platform/test_support.h"
#include "foundation/settings.h"

namespace {

TEST(MailOptionsPage, Enabling) {
    platform::CTempFolder folder("mail-options-");
    platform::CSettingsStore store(folder.Path() + "/Tarnwick.conf");
    CSettings settings(store);
    CMailOptions running;
    using E = CMailOptionsPage::CEnabling;
    struct Case {
        bool check;
        bool sound;
        bool hasTray;
        E enabling;
    };
    // The flags of E stand for others, sound and tray. The first case has sound and tray on, yet
    // expects all three off, because the heading switch overrules them.
    const Case cases[] = {{false, true, true, E{}},
                          {true, false, true, E{true, false, true}},
                          {true, true, true, E{true, true, true}},
                          {true, true, false, E{true, true, false}}};
    for (const Case& c : cases) {
        // The page writes its values at the end of each round and the next page reads them, so
        // both switches that matter are set again every time.
        CMailOptionsPage page(settings, running, c.hasTray);
        page.Values().checkForNewMail = c.check;
        page.Values().playASound = c.sound;
        EXPECT_EQ(page.Enabling(), c.enabling);
    }
}

// A switch is told to the view only when the enabling of the other controls changed with it.
TEST(MailOptionsPage, ASwitchThatChangesTheEnablingIsTold) {
    platform::CTempFolder folder("mail-options-");
    platform::CSettingsStore store(folder.Path() + "/Tarnwick.conf");
    CSettings settings(store);
    CMailOptions running;
    CMailOptionsPage page(settings, running, true);
    // Set through Values(), which emits nothing, to give a known start whatever the defaults are.
    page.Values().checkForNewMail = false;
    page.Values().playASound = false;
    int told = 0;
    page.Changed().Connect([&told] { ++told; });
    page.SetSwitch(&CMailOptions::playASound, true);  // all is off while checking is off
    EXPECT_EQ(told, 0);
    // Others, sound and tray all turn on at once here, since sound was already chosen, but one
    // call gives one signal.
    page.SetSwitch(&CMailOptions::checkForNewMail, true);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(page.Enabling().sound);
    // This option plays no part in Enabling, so the value is kept without a signal.
    page.SetSwitch(&CMailOptions::onlyNotifyOnce, true);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(page.Values().onlyNotifyOnce);
    page.SetSwitch(&CMailOptions::playASound, false);
    EXPECT_EQ(told, 2);
}

TEST(MailOptionsPage, WritesTheValuesAndTheRunningOptionsWhenItGoes) {
    platform::CTempFolder folder("mail-options-");
    platform::CSettingsStore store(folder.Path() + "/Tarnwick.conf");
    CSettings settings(store);
    settings.SetNumber("Mail", "Add An Icon To The Tray", 1);
    CMailOptions running;
    {
        // The inner block ends the page's life, and its destructor does the writing that is
        // checked below. With no tray, the stored 1 for the icon must come up as off.
        CMailOptionsPage page(settings, running, false);
        EXPECT_FALSE(page.Values().addIconToTray);
        page.Values().checkForNewMail = true;
        page.Values().timeout = 7;
        page.Values().program = "  \"/usr/bin/mutt\" -y ";
    }
    EXPECT_TRUE(running.checkForNewMail);
    EXPECT_EQ(running.timeout, 7);
    // A second object read from the settings shows what was really stored, apart from what running
    // was given.
    CMailOptions stored;
    stored.Read(settings);
    EXPECT_TRUE(stored.checkForNewMail);
    EXPECT_EQ(stored.program, "\"/usr/bin/mutt\" -y");
}

// Blank text gives no path, an unquoted path ends at its first space, and a quoted one keeps its
// spaces even if the closing quote is missing.
TEST(MailOptionsPage, ProgramBrowseStartsAtThePathAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"   ", ""},
        {"  /usr/bin/mutt -y", "/usr/bin/mutt"},
        {"\"/opt/my mail/run\" --new", "/opt/my mail/run"},
        {"\"/opt/unclosed path", "/opt/unclosed path"},
    };
    for (const auto& [program, path] : cases) {
        EXPECT_EQ(CMailOptionsPage::ProgramPath(program), path) << program;
    }
    EXPECT_EQ(CMailOptionsPage::QuotedProgram("/opt/my mail/run"), "\"/opt/my mail/run\"");
}

}  // namespace
