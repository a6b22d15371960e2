#include "shell/main_menu.h"

#include <gtest/gtest.h>

namespace {

using C = CMainMenu;

TEST(MainMenu, EnableRulesByState) {
    struct CCase {
        C::ECommand command;
        C::CState state;
        bool enabled;
    };
    const C::CState collapsed{};
    const C::CState expandedPing{.expanded = true, .selectedFunction = 0};
    const C::CState expandedFinger{.expanded = true, .selectedFunction = 2};
    const C::CState searched{.expanded = true, .selectedFunction = 6, .hasFindText = true};
    const C::CState noDatabase{.databaseOpen = false, .selectedFunction = 3};
    const C::CState mailOff{.checkForNewMail = false};
    const C::CState mailChecking{.mailCheckable = false};
    const CCase cases[] = {
        {C::kSave, collapsed, false},          {C::kSave, expandedPing, true},
        {C::kPrint, expandedPing, true},       {C::kCopyResults, collapsed, false},
        {C::kFind, expandedPing, false},       {C::kFind, expandedFinger, true},
        {C::kFind, {.selectedFunction = 2}, false},
        {C::kFindNext, expandedFinger, false}, {C::kFindNext, searched, true},
        {C::kOutputFont, {.selectedFunction = 1}, false},
        {C::kOutputFont, {.selectedFunction = 4}, true},
        {C::kOutputFont, {.selectedFunction = 7}, false},
        {C::kAddToBookmarks, {.selectedFunction = 8}, false},
        {C::kAddToBookmarks, {.selectedFunction = 7}, true},
        {C::kAddToBookmarks, noDatabase, false},
        {C::kBookmarks, noDatabase, false},    {C::kCompactDatabase, noDatabase, false},
        {C::kNewMailDialog, noDatabase, false}, {C::kCheckForMail, noDatabase, false},
        {C::kCheckForMail, mailOff, false},    {C::kCheckForMail, collapsed, true},
        {C::kCheckForMail, mailChecking, false}, {C::kNewMailDialog, mailChecking, true},
        {C::kExit, noDatabase, true},          {C::kSettings, collapsed, true},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(C::IsEnabled(c.command, c.state), c.enabled)
            << c.command << " on tab " << c.state.selectedFunction;
    }
}

TEST(MainMenu, EveryCommandOnceAndMnemonicsUniquePerMenu) {
    std::vector<C::ECommand> seen;
    std::string titles;
    for (const C::CMenu& menu : C::Menus()) {
        titles += menu.title.substr(menu.title.find('&') + 1, 1);
        std::string keys;
        for (const C::CItem& item : menu.items) {
            if (item.command == C::kNone) continue;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), item.command), 0) << item.text;
            seen.push_back(item.command);
            const auto amp = item.text.find('&');
            if (amp == std::string_view::npos) continue;
            const char key = static_cast<char>(std::tolower(item.text[amp + 1]));
            // Items of a submenu have keys of their own.
            if (!item.submenu.empty()) continue;
            EXPECT_EQ(keys.find(key), std::string::npos) << item.text;
            keys += key;
        }
    }
    EXPECT_EQ(titles, "FEOVH");
    EXPECT_EQ(seen.size(), 22u);
}

}  // namespace
