/*
 * Checks the menu's fixed data and its gray rules directly on the static methods, with no tray or
 * window needed.
 */
#include "mail/new_mail_menu.h"

#include <gtest/gtest.h>

namespace {

TEST(NewMailMenuTest, ItemsInOrderWithTheirCommands) {
    const std::vector<CNewMailMenu::CItem>& items = CNewMailMenu::Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "New Mail &Dialog");
    // Compared with the bare number, so a change of the command's value in the enum fails here,
    // which a comparison by name would not notice.
    EXPECT_EQ(items[1].command, 32819);
    EXPECT_EQ(items[2].text, "Start Mail &Client");
    EXPECT_EQ(items[3].command, CNewMailMenu::kMarkMailAsRead);
}

// The window's item follows the window; the dialog item needs the database.
TEST(NewMailMenuTest, GrayRulesFollowTheWindowAndTheDatabase) {
    using M = CNewMailMenu;
    struct {
        M::CState state;
        bool dialog, close;
    } const cases[] = {
        {{.databaseOpen = true, .windowOpen = false}, true, false},
        {{.databaseOpen = true, .windowOpen = true}, true, true},
        {{.databaseOpen = false, .windowOpen = false}, false, false},
    };
    // The last two commands are expected enabled in every state of the table, even with the
    // database closed and no window.
    for (const auto& c : cases) {
        EXPECT_EQ(M::IsEnabled(M::kNewMailDialog, c.state), c.dialog);
        EXPECT_EQ(M::IsEnabled(M::kCloseNewMailDialog, c.state), c.close);
        EXPECT_TRUE(M::IsEnabled(M::kStartMailClient, c.state));
        EXPECT_TRUE(M::IsEnabled(M::kMarkMailAsRead, c.state));
    }
}

}  // namespace
