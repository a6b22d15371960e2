/*
 * Checks the three lookups of CKeyMap: key press to action, action to menu item with its enabled
 * state, and the neighbouring tab. The key table also holds presses that must do nothing, since a
 * key with an action is taken away from the window's default handling.
 */
#include "shell/key_map.h"

#include <gtest/gtest.h>

namespace {

using K = CKeyMap;

TEST(KeyMap, KeysAndTheirActions) {
    struct CCase {
        // Filled in the order key, ctrl, shift, so {kTab, true, true} is Ctrl+Shift+Tab.
        K::CKeyPress press;
        int tab;
        K::EAction action;
    };
    // F10 depends on the tab: it acts on the text tabs 2 and 6 and does nothing on 0, 1, 7 and 8.
    const CCase cases[] = {
        {{K::kEscape}, 0, K::kStop},
        {{K::kF3}, 2, K::kFindNext},
        {{K::kF9}, 0, K::kSettings},
        {{K::kF10}, 2, K::kOutputFont},
        {{K::kF10}, 6, K::kOutputFont},
        {{K::kF10}, 0, K::kNoAction},
        {{K::kF10}, 1, K::kNoAction},
        {{K::kF10}, 7, K::kNoAction},
        {{K::kF10}, 8, K::kNoAction},
        {{K::kF11}, 0, K::kWinsockInformation},
        {{K::kF1}, 0, K::kHelpContents},
        {{K::kF1, true}, 0, K::kNoAction},
        {{K::kF12}, 0, K::kBookmarks},
        {{K::kS, true}, 0, K::kSave},
        {{K::kP, true}, 0, K::kPrint},
        {{K::kF, true}, 0, K::kFind},
        {{K::kM, true}, 0, K::kNewMailDialog},
        {{K::kTab, true}, 0, K::kNextFunction},
        {{K::kTab, true, true}, 0, K::kPreviousFunction},
        {{K::kD, true, true}, 0, K::kDiagnostics},
        {{K::kT, true, true}, 0, K::kToggleTraceFiles},
        {{K::kT, true}, 0, K::kNoAction},
        {{K::kS}, 0, K::kNoAction},
        {{K::kTab}, 0, K::kNoAction},
        {{K::kEscape, false, true}, 0, K::kNoAction},
        {{K::kOther, true}, 0, K::kNoAction},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(K::Action(c.press, c.tab), c.action)
            << "key " << c.press.key << " ctrl " << c.press.ctrl << " shift " << c.press.shift;
    }
}

// A key opens its menu item only while the item is enabled: Ctrl+S before any run saves nothing.
TEST(KeyMap, AKeyActsAsItsMenuItemOnlyWhileTheItemIsEnabled) {
    CMainMenu::CState state;
    // An open database alone does not enable Save; the expanded flag set below does.
    state.databaseOpen = true;
    EXPECT_EQ(CKeyMap::MenuCommand(CKeyMap::kSave), CMainMenu::kSave);
    EXPECT_EQ(CKeyMap::MenuCommand(CKeyMap::kStop), CMainMenu::kNone);
    EXPECT_EQ(CKeyMap::MenuCommandIfEnabled(CKeyMap::kSave, state), CMainMenu::kNone);
    state.expanded = true;
    EXPECT_EQ(CKeyMap::MenuCommandIfEnabled(CKeyMap::kSave, state), CMainMenu::kSave);
    EXPECT_EQ(CKeyMap::MenuCommandIfEnabled(CKeyMap::kSettings, state), CMainMenu::kSettings);
    // Switching tabs has no menu item, so the result is kNone whatever the state.
    EXPECT_EQ(CKeyMap::MenuCommandIfEnabled(CKeyMap::kNextFunction, state), CMainMenu::kNone);
}

TEST(KeyMap, TabSwitchWrapsAtBothEnds) {
    // Tabs run from 0 to 8, so these two steps cross the ends and the next two stay inside.
    EXPECT_EQ(K::NeighbourFunction(8, true), 0);
    EXPECT_EQ(K::NeighbourFunction(0, false), 8);
    EXPECT_EQ(K::NeighbourFunction(3, true), 4);
    EXPECT_EQ(K::NeighbourFunction(4, false), 3);
}

}  // namespace
