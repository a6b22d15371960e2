#include "shell/main_commands.h"

#include <gtest/gtest.h>

#include "foundation/memory_outputs.h"
#include "shell/test_dlg_scope.h"

namespace {

// A page that keeps its host and records the requests it gets.
class CHostPage : public CFunctionPage {
public:
    void OnStore() override { log += "store;"; }
    void OnShow() override { log += "show;"; }
    void OnAfterRun() override { log += "after-run;"; }
    void Enable(bool) override {}
    void ReadCommandLine(const std::string&) override {}
    void ClearHostFields() override {
        host.clear();
        log += "clear;";
    }
    std::string host = "somewhere";
    std::string log;
};

// The main window with nine such pages and in-memory outputs.
struct CCommandsScope {
    CCommandsScope() {
        for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
            scope.dlg.SetOutputs(index, {&lists[index], &panes[index], &statistics[index]});
            scope.dlg.SetFunction(index, {.page = &pages[index], .stop = [this] { ++stops; }});
        }
        scope.dlg.SetStatusLine(&status);
        scope.dlg.OnInitDialog();
        for (CHostPage& page : pages) page.log.clear();
    }
    CDlgTestScope scope;
    std::array<CHostPage, CTarnwickDlg::kFunctionCount> pages;
    std::array<CMemoryList, CTarnwickDlg::kFunctionCount> lists;
    std::array<CMemoryTextPane, CTarnwickDlg::kFunctionCount> panes;
    std::array<CMemoryTextLine, CTarnwickDlg::kFunctionCount> statistics;
    CMemoryTextLine status;
    int stops = 0;
    CMainCommands commands{scope.dlg};
};

TEST(MainCommands, ClearEmptiesTheHostFieldsAndPanesAndCollapses) {
    CCommandsScope s;
    CTarnwickDlg& dlg = s.scope.dlg;
    for (CMemoryTextPane& pane : s.panes) pane.Append("old answer");
    dlg.SetCurrentFunction(CTarnwickDlg::kWhoIs);
    dlg.BeginFunction();
    dlg.EndFunction();
    ASSERT_TRUE(dlg.IsExpanded());
    dlg.SelectFunction(CTarnwickDlg::kFinger);
    for (CHostPage& page : s.pages) page.log.clear();
    EXPECT_FALSE(s.commands.Clear());
    EXPECT_EQ(s.stops, 1);
    EXPECT_FALSE(dlg.IsExpanded());
    EXPECT_FALSE(s.scope.view.expanded);
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        const bool hostPage = index <= CTarnwickDlg::kTime;
        const bool pane = index >= CTarnwickDlg::kFinger && index <= CTarnwickDlg::kTime;
        EXPECT_EQ(s.pages[index].host.empty(), hostPage) << index;
        EXPECT_EQ(s.panes[index].Text().empty(), pane) << index;
        const std::string expected = std::string(hostPage ? "clear;show;" : "") +
                                     (index == CTarnwickDlg::kFinger ? "after-run;" : "");
        EXPECT_EQ(s.pages[index].log, expected) << index;
    }
    // Collapsed already: no Stop; on NetScanner and DBScanner the focus goes to Go.
    dlg.SelectFunction(CTarnwickDlg::kNetScanner);
    EXPECT_TRUE(s.commands.Clear());
    EXPECT_EQ(s.stops, 1);
}

TEST(MainCommands, KeysTheWindowAnswersItself) {
    CCommandsScope s;
    CTarnwickDlg& dlg = s.scope.dlg;
    dlg.SelectFunction(CTarnwickDlg::kDBScanner);
    EXPECT_TRUE(s.commands.OnKeyAction(CKeyMap::kNextFunction));
    EXPECT_EQ(dlg.SelectedFunction(), CTarnwickDlg::kPing);
    EXPECT_TRUE(s.commands.OnKeyAction(CKeyMap::kPreviousFunction));
    EXPECT_EQ(dlg.SelectedFunction(), CTarnwickDlg::kDBScanner);
    EXPECT_EQ(s.scope.view.tab, CTarnwickDlg::kDBScanner);
    const bool trace = dlg.TraceFiles();
    EXPECT_TRUE(s.commands.OnKeyAction(CKeyMap::kToggleTraceFiles));
    EXPECT_EQ(dlg.TraceFiles(), !trace);
    EXPECT_EQ(s.status.Text(), trace ? "Trace OFF" : "Trace ON");
    EXPECT_TRUE(s.commands.OnKeyAction(CKeyMap::kToggleTraceFiles));
    EXPECT_EQ(dlg.TraceFiles(), trace);
    dlg.SetCurrentFunction(CTarnwickDlg::kTime);
    EXPECT_TRUE(s.commands.OnKeyAction(CKeyMap::kStop));
    EXPECT_EQ(s.stops, 1);
    EXPECT_FALSE(s.commands.OnKeyAction(CKeyMap::kSettings));
    EXPECT_FALSE(s.commands.OnKeyAction(CKeyMap::kNoAction));
    // The switch is not saved.
    EXPECT_EQ(s.scope.settings.GetNumber("Diagnostic", "Trace Files", -5), -5);
}

TEST(MainCommands, GoOnTheIcmpTabsNeedsTheSocket) {
    CCommandsScope s;
    CTarnwickDlg& dlg = s.scope.dlg;
    dlg.SetRawIcmpAvailable(false);
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        dlg.SelectFunction(index);
        EXPECT_EQ(s.commands.GoEnabled(), index > CTarnwickDlg::kTraceRoute) << index;
    }
    dlg.BeginFunction();
    EXPECT_FALSE(s.commands.GoEnabled());
    dlg.EndFunction();
}

// The mail checker's say on "Check for Mail" (off while a pass runs) is kept for the menu rule.
TEST(MainCommands, CheckForMailFollowsTheMailChecker) {
    CCommandsScope s;
    EXPECT_TRUE(s.commands.MenuState(false).mailCheckable);
    s.commands.EnableCheckMail(false);
    EXPECT_FALSE(s.commands.MenuState(false).mailCheckable);
    s.commands.EnableCheckMail(true);
    EXPECT_TRUE(s.commands.MenuState(false).mailCheckable);
}

TEST(MainCommands, TheListsWhoseColumnWidthsTheWindowKeeps) {
    for (int function = 0; function < CTarnwickDlg::kFunctionCount; ++function) {
        const bool expected = function == CTarnwickDlg::kPing ||
                              function == CTarnwickDlg::kTraceRoute ||
                              function == CTarnwickDlg::kDBScanner;
        EXPECT_EQ(CMainCommands::KeepsColumnWidths(function), expected) << function;
    }
}

TEST(MainCommands, TheWindowKeepsPlacementHeightAndColumns) {
    CCommandsScope s;
    CTarnwickDlg& dlg = s.scope.dlg;
    s.commands.OnExpandedResized(515);
    CWindowPlacement placement;
    placement.showCmd = CWindowPlacement::kMaximized;
    placement.normal = {5, 6, 705, 426};
    std::array<std::vector<int>, CTarnwickDlg::kFunctionCount> widths;
    widths[CTarnwickDlg::kPing] = {1, 2, 3, 4, 5, 6};
    widths[CTarnwickDlg::kDBScanner] = {7, 8, 9};
    s.commands.SaveOnExit(placement, widths);
    EXPECT_EQ(dlg.ProgramSettings().windowPlacement, "2, 3, -1, -1, -1, -1, 5, 6, 705, 426");
    EXPECT_EQ(dlg.ProgramSettings().expandedHeight, 515);
    CSettings& settings = s.scope.settings;
    EXPECT_EQ(settings.GetText("Ping", "Columns"), "1,2,3,4,5,6");
    EXPECT_EQ(settings.GetText("DBScanner", "Columns"), "7,8,9");
    EXPECT_EQ(settings.GetText("TraceRoute", "Columns"), "");

    // A start reads them from the program settings, unless the position is not remembered.
    CMainCommands next(dlg);
    EXPECT_EQ(next.StartPlacement({}),
              CWindowPlacement::FromText("2, 3, -1, -1, -1, -1, 5, 6, 705, 426", {}));
    EXPECT_EQ(next.ExpandedHeight(), 515);
    dlg.ProgramSettings().rememberPosition = false;
    CMainCommands forgetful(dlg);
    EXPECT_EQ(forgetful.StartPlacement({}), CWindowPlacement{});
    EXPECT_EQ(forgetful.ExpandedHeight(), 420);
}

}  // namespace
