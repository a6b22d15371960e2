/*
 * Checks the tray menu's data and rules without a desktop: each test fills a state, builds the
 * items or asks about a command, and compares texts, numbers and flags. Many checks address items
 * by position, so they rest on the order Items uses: nine restore items at 0 to 8, the paste
 * popups at 9 and 10, then the dial items when there are entries, then mail, settings and exit. An
 * added or moved item shifts these indexes.
 */
#include "shell/tray_menu.h"

#include <gtest/gtest.h>

#include "shell/context_menu.h"

namespace {

// Reduces items to their labels so that one comparison covers number, order and wording; popups
// inside an item are not followed.
std::vector<std::string> Texts(const std::vector<CTrayMenu::CItem>& items) {
    std::vector<std::string> texts;
    for (const CTrayMenu::CItem& item : items) texts.push_back(item.text);
    return texts;
}

TEST(TrayMenuTest, DialItemsOnlyWithEntriesAndAPopupOfAtMostTen) {
    const std::vector<CTrayMenu::CItem> plain = CTrayMenu::Items({});
    // Nine restore items, two paste popups and the three closing items; no entries means no dial
    // items.
    ASSERT_EQ(plain.size(), 14u);
    EXPECT_EQ(plain[0].function, 0);
    EXPECT_EQ(plain[8].text, "Restore to &DBScanner");
    EXPECT_EQ(plain[8].function, 8);
    EXPECT_EQ(Texts({plain.begin() + 9, plain.end()}),
              (std::vector<std::string>{"&Paste in ...", "Paste as &Query in ...",
                                        "Check for &Mail", "&Settings", "E&xit"}));

    const std::vector<CTrayMenu::CItem> two = CTrayMenu::Items({.dialEntries = {"Office", "Home"}});
    // The 14 items plus the "Dial ..." popup and "&Hang Up", which take positions 11 and 12 and
    // push "Check for &Mail" to 13.
    ASSERT_EQ(two.size(), 16u);
    EXPECT_EQ(two[11].text, "Dial ...");
    EXPECT_EQ(Texts(two[11].popup), (std::vector<std::string>{"Office", "Home"}));
    // "Home" has index 1, so its command is 1001.
    EXPECT_EQ(two[11].popup[1].command, CTrayMenu::kDialEntry + 1);
    EXPECT_EQ(two[12].text, "&Hang Up");
    EXPECT_FALSE(two[13].separatorBefore);  // "Check for &Mail" follows the dial items

    // Eleven is the first count above the limit, so the popup gives way to a plain "&Dial"
    // command; equal names do not matter, as the entries are merely counted here.
    const std::vector<CTrayMenu::CItem> many =
        CTrayMenu::Items({.dialEntries = std::vector<std::string>(11, "Entry")});
    EXPECT_EQ(many[11].command, CTrayMenu::kDial);
    EXPECT_TRUE(many[11].popup.empty());
    EXPECT_EQ(many[12].command, CTrayMenu::kHangUp);
}

TEST(TrayMenuTest, EntriesDialWhileNothingDialsAndHangUpNeedsALinkUp) {
    struct CCase {
        bool dialling, linkUp;
        bool dialEnabled, hangUpEnabled;
    };
    // All four combinations of the two flags: a running dial grays everything, even with a link
    // up, and "&Hang Up" needs the link as well.
    const CCase cases[] = {
        {false, false, true, false},
        {false, true, true, true},
        {true, false, false, false},
        {true, true, false, false},
    };
    for (const CCase& c : cases) {
        const CTrayMenu::CState state{.dialEntries = {"Office"}, .dialling = c.dialling,
                                      .linkUp = c.linkUp};
        EXPECT_EQ(CTrayMenu::IsEnabled(CTrayMenu::kDial, state), c.dialEnabled);
        // kDialEntry itself is the first entry's command, the lower end of the range IsEnabled
        // accepts.
        EXPECT_EQ(CTrayMenu::IsEnabled(CTrayMenu::kDialEntry, state), c.dialEnabled);
        EXPECT_EQ(CTrayMenu::IsEnabled(CTrayMenu::kHangUp, state), c.hangUpEnabled);
    }
}

TEST(TrayMenuTest, PastePopupsHoldTheTargetsAndNeedTextOnTheClipboard) {
    // The default state has no text on the clipboard, yet the popups are filled all the same: the
    // state grays paste items and does not remove them.
    const std::vector<CTrayMenu::CItem> items = CTrayMenu::Items({});
    const CTrayMenu::CItem& pasteIn = items[9];
    const CTrayMenu::CItem& asQuery = items[10];
    EXPECT_TRUE(pasteIn.separatorBefore);
    EXPECT_EQ(Texts(pasteIn.popup),
              (std::vector<std::string>{"&Ping", "Trace&Route", "&Finger", "&WhoIs", "&NSLookUp",
                                        "&Quote Of The Day", "&Time", "Net&Scanner"}));
    EXPECT_EQ(Texts(asQuery.popup), (std::vector<std::string>{"&Finger", "&WhoIs", "&NSLookUp"}));
    // WhoIs stands in both popups under different commands, 32827 for the host and 32833 for the
    // query, so the command alone tells the two ways of pasting apart.
    EXPECT_EQ(pasteIn.popup[3].command, 32827);
    EXPECT_EQ(asQuery.popup[1].command, 32833);
    // Goes back from the command to its target, as IsEnabled does; function 3 is also the index of
    // "Restore to &WhoIs" in the restore table.
    const CContextMenu::CTarget* whoIsQuery = CContextMenu::Target(asQuery.popup[1].command);
    ASSERT_NE(whoIsQuery, nullptr);
    EXPECT_TRUE(whoIsQuery->asQuery);
    EXPECT_EQ(whoIsQuery->function, 3);

    for (const CTrayMenu::CItem* popup : {&pasteIn, &asQuery}) {
        for (const CTrayMenu::CItem& item : popup->popup) {
            // The same command is asked twice with the clipboard flag as the sole difference, so
            // the flag must be what decides.
            EXPECT_FALSE(CTrayMenu::IsEnabled(item.command, {})) << item.text;
            EXPECT_TRUE(CTrayMenu::IsEnabled(item.command, {.clipboardHasText = true})) << item.text;
        }
    }
    // A command that is no paste target does not depend on the clipboard.
    EXPECT_TRUE(CTrayMenu::IsEnabled(CTrayMenu::kSettings, {}));
}

TEST(TrayMenuTest, CheckForMailNeedsCheckingOnTheDatabaseAndNoPassRunning) {
    // The one combination that enables the command; each check below starts again from it and
    // spoils a single field, so a rule that was dropped cannot hide behind another.
    const CTrayMenu::CState ready{.checkForNewMail = true, .databaseOpen = true};
    EXPECT_TRUE(CTrayMenu::IsEnabled(CTrayMenu::kCheckForMail, ready));
    CTrayMenu::CState state = ready;
    state.checking = true;
    EXPECT_FALSE(CTrayMenu::IsEnabled(CTrayMenu::kCheckForMail, state));
    state = ready;
    state.checkForNewMail = false;
    EXPECT_FALSE(CTrayMenu::IsEnabled(CTrayMenu::kCheckForMail, state));
    state = ready;
    state.databaseOpen = false;
    EXPECT_FALSE(CTrayMenu::IsEnabled(CTrayMenu::kCheckForMail, state));
    // The state that grays the mail check leaves the settings enabled.
    EXPECT_TRUE(CTrayMenu::IsEnabled(CTrayMenu::kSettings, state));
}

TEST(TrayMenuTest, AModalWindowTurnsEveryClickIntoABeep) {
    EXPECT_EQ(CTrayMenu::OnClick(false, false), CTrayMenu::kRestore);
    EXPECT_EQ(CTrayMenu::OnClick(true, false), CTrayMenu::kPopUpMenu);
    // With a modal window open, the left and the right button give the same answer.
    EXPECT_EQ(CTrayMenu::OnClick(false, true), CTrayMenu::kBeep);
    EXPECT_EQ(CTrayMenu::OnClick(true, true), CTrayMenu::kBeep);
}

// The menu stays with the tray while a modal window is open: every item is grayed then.
TEST(TrayMenuTest, AModalWindowGraysEveryItem) {
    // Mail and paste items would be enabled by these values, so the modal flag alone has to gray
    // them.
    const CTrayMenu::CState state{.checkForNewMail = true, .databaseOpen = true,
                                  .clipboardHasText = true, .modal = true};
    for (const CTrayMenu::CItem& item : CTrayMenu::Items(state)) {
        // An item with a popup is replaced by its entries, since those carry the commands to
        // check. The conditional makes a copy, which the reference keeps alive through the loop
        // below.
        const std::vector<CTrayMenu::CItem>& entries =
            item.popup.empty() ? std::vector<CTrayMenu::CItem>{item} : item.popup;
        for (const CTrayMenu::CItem& entry : entries) {
            EXPECT_FALSE(CTrayMenu::IsEnabled(entry.command, state)) << entry.text;
        }
    }
}

TEST(TrayMenuTest, TrayCommandsGiveTheMainWindowsCommands) {
    EXPECT_EQ(CTrayMenu::MenuCommand(CTrayMenu::kCheckForMail), CMainMenu::kCheckForMail);
    EXPECT_EQ(CTrayMenu::MenuCommand(CTrayMenu::kSettings), CMainMenu::kSettings);
    EXPECT_EQ(CTrayMenu::MenuCommand(CTrayMenu::kExit), CMainMenu::kExit);
    // Restore and dial commands have no counterpart in the main window, so they fall to the
    // default case.
    EXPECT_EQ(CTrayMenu::MenuCommand(32801), CMainMenu::kNone);  // Restore to Ping
    EXPECT_EQ(CTrayMenu::MenuCommand(CTrayMenu::kDialEntry), CMainMenu::kNone);
}

}  // namespace
