#include "shell/tray_menu.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Texts(const std::vector<CTrayMenu::CItem>& items) {
    std::vector<std::string> texts;
    for (const CTrayMenu::CItem& item : items) texts.push_back(item.text);
    return texts;
}

TEST(TrayMenuTest, DialItemsOnlyWithEntriesAndAPopupOfAtMostTen) {
    const std::vector<CTrayMenu::CItem> plain = CTrayMenu::Items({});
    ASSERT_EQ(plain.size(), 12u);
    EXPECT_EQ(plain[0].function, 0);
    EXPECT_EQ(plain[8].text, "Restore to &DBScanner");
    EXPECT_EQ(plain[8].function, 8);
    EXPECT_EQ(Texts({plain.begin() + 9, plain.end()}),
              (std::vector<std::string>{"Check for &Mail", "&Settings", "E&xit"}));

    const std::vector<CTrayMenu::CItem> two = CTrayMenu::Items({.dialEntries = {"Office", "Home"}});
    ASSERT_EQ(two.size(), 13u);
    EXPECT_EQ(two[9].text, "Dial ...");
    EXPECT_EQ(Texts(two[9].popup), (std::vector<std::string>{"Office", "Home"}));
    EXPECT_EQ(two[9].popup[1].command, CTrayMenu::kDialEntry + 1);

    const std::vector<CTrayMenu::CItem> many =
        CTrayMenu::Items({.dialEntries = std::vector<std::string>(11, "Entry")});
    EXPECT_EQ(many[9].command, CTrayMenu::kDial);
    EXPECT_TRUE(many[9].popup.empty());
}

TEST(TrayMenuTest, CheckForMailNeedsCheckingOnTheDatabaseAndNoPassRunning) {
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
    EXPECT_TRUE(CTrayMenu::IsEnabled(CTrayMenu::kSettings, state));
}

TEST(TrayMenuTest, AModalWindowTurnsEveryClickIntoABeep) {
    EXPECT_EQ(CTrayMenu::OnClick(false, false), CTrayMenu::kRestore);
    EXPECT_EQ(CTrayMenu::OnClick(true, false), CTrayMenu::kPopUpMenu);
    EXPECT_EQ(CTrayMenu::OnClick(false, true), CTrayMenu::kBeep);
    EXPECT_EQ(CTrayMenu::OnClick(true, true), CTrayMenu::kBeep);
}

}  // namespace
