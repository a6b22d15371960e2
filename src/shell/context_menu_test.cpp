/*
 * Checks the command table and the enable rules of the right-button menu as plain functions, with
 * no window or control. Commands go in as numbers and come back as table rows. Selections and cell
 * positions go in and come back as sets of enabled items, which are compared whole, so an item
 * enabled by mistake fails as well as a missing one.
 */
#include "shell/context_menu.h"

#include <gtest/gtest.h>

#include "shell/tarnwick_dlg.h"

namespace {

using C = CContextMenu;

// The 22 commands are the useIn and pasteIn numbers of the 11 rows. They are listed here a second
// time as plain numbers, so a changed number in the table shows up.
TEST(ContextMenu, TargetTable) {
    const struct {
        int command;
        int function;
        bool asQuery;
    } cases[] = {
        {32780, 0, false}, {32824, 0, false}, {32781, 1, false}, {32825, 1, false},
        {32793, 2, false}, {32826, 2, false}, {32794, 3, false}, {32827, 3, false},
        {32782, 4, false}, {32828, 4, false}, {32795, 5, false}, {32829, 5, false},
        {32796, 6, false}, {32830, 6, false}, {32787, 7, false}, {32831, 7, false},
        {32788, 2, true},  {32832, 2, true},  {32789, 3, true},  {32833, 3, true},
        {32791, 4, true},  {32834, 4, true},
    };
    for (const auto& c : cases) {
        const C::CTarget* target = C::Target(c.command);
        // Stops the test here, because the next lines read through the pointer.
        ASSERT_NE(target, nullptr) << c.command;
        EXPECT_EQ(target->function, c.function) << c.command;
        EXPECT_EQ(target->asQuery, c.asQuery) << c.command;
    }
    EXPECT_EQ(C::Target(C::kCopy), nullptr);
    // 32790 lies between two commands of the table, 32789 and 32791, so a lookup by range would
    // wrongly find something.
    EXPECT_EQ(C::Target(32790), nullptr);
    EXPECT_EQ(C::Targets().size(), 11u);
}

TEST(ContextMenu, ListsWithTheMenu) {
    for (int function = 0; function < CTarnwickDlg::kFunctionCount; ++function) {
        const bool expected = function == CTarnwickDlg::kPing ||
                              function == CTarnwickDlg::kTraceRoute ||
                              function == CTarnwickDlg::kNetScanner;
        EXPECT_EQ(C::HasListMenu(function), expected) << function;
    }
    // The numbers just outside the range of functions must give false too.
    EXPECT_FALSE(C::HasListMenu(-1));
    EXPECT_FALSE(C::HasListMenu(CTarnwickDlg::kFunctionCount));
}

TEST(ContextMenu, EnableRules) {
    // Each selection is tried as an input field and as a text pane. The pane's cut and paste stay
    // false even with text on the clipboard. "host_name" fails for its underscore and "fd00::1::2"
    // for its second "::", so they can be copied but not used, while blanks around a name do no
    // harm.
    const struct {
        const char* selection;
        bool clipboard;
        C::CEnabled field, pane;
    } cases[] = {
        // useIn, cut, copy, paste, selectAll
        {"", false, {false, false, false, false, true}, {false, false, false, false, true}},
        {"", true, {false, false, false, true, true}, {false, false, false, false, true}},
        {"192.0.2.1", false, {true, true, true, false, true}, {true, false, true, false, true}},
        {"host.example", true, {true, true, true, true, true}, {true, false, true, false, true}},
        {"host_name", false, {false, true, true, false, true}, {false, false, true, false, true}},
        {"two words", false, {false, true, true, false, true}, {false, false, true, false, true}},
        {"  padded.example ", false, {true, true, true, false, true}, {true, false, true, false, true}},
        {"fd00:9::1", false, {true, true, true, false, true}, {true, false, true, false, true}},
        {"[fe80::1%lo]", false, {true, true, true, false, true}, {true, false, true, false, true}},
        {"fd00::1::2", false, {false, true, true, false, true}, {false, false, true, false, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(C::ForInputField(c.selection, c.clipboard), c.field) << c.selection;
        EXPECT_EQ(C::ForTextPane(c.selection), c.pane) << c.selection;
    }
}

// With two rows, row 1 is the last that shows the menu and row 2 is refused. Columns 0 and 3 are
// the neighbours of the two allowed ones, and -1 stands for a click on no row or column.
TEST(ContextMenu, ListClicksOnlyInTheAddressAndNameColumns) {
    const struct {
        int row, column, rows;
        bool shown;
    } cases[] = {
        {0, 1, 2, true}, {1, 2, 2, true}, {0, 0, 2, false}, {0, 3, 2, false},
        {2, 1, 2, false}, {-1, 1, 2, false}, {0, -1, 2, false}, {0, 1, 0, false},
    };
    for (const auto& c : cases) {
        const auto enabled = C::ForListCell(c.row, c.column, c.rows);
        EXPECT_EQ(enabled.has_value(), c.shown) << c.row << "," << c.column;
        if (enabled) {
            // In the order useIn, cut, copy, paste, selectAll: a cell can be used and copied,
            // nothing else.
            EXPECT_EQ(*enabled, (C::CEnabled{true, false, true, false, false}));
        }
    }
}

}  // namespace
