#include "shell/main_commands.h"

#include <gtest/gtest.h>

#include "foundation/memory_outputs.h"
#include "shell/function_groups.h"
#include "shell/test_dlg_scope.h"

namespace {

// The main window with every function group and in-memory outputs, as the front ends make it.
struct CCommandsScope {
    CCommandsScope() {
        for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
            scope.dlg.SetOutputs(index, {&lists[index], &panes[index], &statistics[index]});
        }
        scope.dlg.SetStatusLine(&status);
        InstallFunctionGroups(scope.dlg);
        scope.dlg.OnInitDialog();
    }
    CRecordingBox box;
    CDlgTestScope scope;
    std::array<CMemoryList, CTarnwickDlg::kFunctionCount> lists;
    std::array<CMemoryTextPane, CTarnwickDlg::kFunctionCount> panes;
    std::array<CMemoryTextLine, CTarnwickDlg::kFunctionCount> statistics;
    CMemoryTextLine status;
    CMainCommands commands{scope.dlg};
};

TEST(MainCommands, ClearEmptiesTheHostFieldsAndPanesAndCollapses) {
    CCommandsScope s;
    CTarnwickDlg& dlg = s.scope.dlg;
    for (int index = CTarnwickDlg::kPing; index <= CTarnwickDlg::kTime; ++index) {
        dlg.Page(index)->ReadCommandLine("X://somewhere?Query=someone");
        dlg.Page(index)->OnShow();
    }
    s.panes[CTarnwickDlg::kWhoIs].Append("old answer");
    dlg.BeginFunction();
    dlg.EndFunction();
    ASSERT_TRUE(dlg.IsExpanded());
    dlg.SelectFunction(CTarnwickDlg::kFinger);
    EXPECT_FALSE(s.commands.Clear());
    EXPECT_FALSE(dlg.IsExpanded());
    EXPECT_FALSE(s.scope.view.expanded);
    EXPECT_EQ(s.panes[CTarnwickDlg::kWhoIs].Text(), "");
    for (int index = CTarnwickDlg::kPing; index <= CTarnwickDlg::kTime; ++index) {
        const std::string parameters = dlg.Page(index)->GetParameterString();
        EXPECT_EQ(parameters.find("somewhere"), index == CTarnwickDlg::kNSLookUp ? 11u : std::string::npos)
            << parameters;  // NSLookUp keeps its name server, its query goes
        EXPECT_EQ(parameters.find("someone"), std::string::npos) << parameters;
    }
    dlg.SelectFunction(CTarnwickDlg::kNetScanner);
    EXPECT_TRUE(s.commands.Clear());  // the focus goes to Go there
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
    EXPECT_FALSE(s.commands.OnKeyAction(CKeyMap::kSettings));
    EXPECT_FALSE(s.commands.OnKeyAction(CKeyMap::kNoAction));
    // The switch is not saved.
    EXPECT_EQ(s.scope.settings.GetNumber("Diagnostic", "Trace Files", -5), -5);
}

TEST(MainCommands, GoOnTheIcmpTabsNeedsTheSocket) {
    CCommandsScope s;
    CTarnwickDlg& dlg = s.scope.dlg;
    dlg.SetRawIcmpAvailable(false);
    dlg.SelectFunction(CTarnwickDlg::kPing);
    EXPECT_FALSE(s.commands.GoEnabled());
    dlg.SelectFunction(CTarnwickDlg::kTraceRoute);
    EXPECT_FALSE(s.commands.GoEnabled());
    dlg.SelectFunction(CTarnwickDlg::kFinger);
    EXPECT_TRUE(s.commands.GoEnabled());
    dlg.BeginFunction();
    EXPECT_FALSE(s.commands.GoEnabled());
    dlg.EndFunction();
}

TEST(MainCommands, ExitSavesPlacementHeightTabAndColumns) {
    CCommandsScope s;
    CTarnwickDlg& dlg = s.scope.dlg;
    dlg.SelectFunction(CTarnwickDlg::kWhoIs);
    s.commands.OnExpandedResized(515);
    CWindowPlacement placement;
    placement.showCmd = CWindowPlacement::kMaximized;
    placement.normal = {5, 6, 705, 426};
    std::array<std::vector<int>, CTarnwickDlg::kFunctionCount> widths;
    widths[CTarnwickDlg::kPing] = {1, 2, 3, 4, 5, 6};
    widths[CTarnwickDlg::kDBScanner] = {7, 8, 9};
    s.commands.SaveOnExit(placement, widths);
    CSettings& settings = s.scope.settings;
    EXPECT_EQ(settings.GetText("Window", "Windowplacement"), "2, 3, -1, -1, -1, -1, 5, 6, 705, 426");
    EXPECT_EQ(settings.GetNumber("Window", "Expanded Height", 0), 515);
    EXPECT_EQ(settings.GetNumber("Options", "RememberLastFunction", -9), CTarnwickDlg::kWhoIs);
    EXPECT_EQ(settings.GetText("Ping", "Columns"), "1,2,3,4,5,6");
    EXPECT_EQ(settings.GetText("DBScanner", "Columns"), "7,8,9");
    EXPECT_EQ(settings.GetText("TraceRoute", "Columns"), "");

    // The next start reads them back; -1 stays -1.
    CMainCommands next(dlg);
    EXPECT_EQ(next.StartPlacement({}),
              CWindowPlacement::FromText("2, 3, -1, -1, -1, -1, 5, 6, 705, 426", {}));
    EXPECT_EQ(next.ExpandedHeight(), 515);
    settings.SetNumber("Options", "RememberLastFunction", -1);
    next.SaveOnExit(placement, {});
    EXPECT_EQ(settings.GetNumber("Options", "RememberLastFunction", 0), -1);
    settings.SetSwitch("Window", "RememberPosition", false);
    CMainCommands forgetful(dlg);
    EXPECT_EQ(forgetful.StartPlacement({}), CWindowPlacement{});
    EXPECT_EQ(forgetful.ExpandedHeight(), 420);
}

}  // namespace
