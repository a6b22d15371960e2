/*
 * Runs COutputCommands against a dialog without widgets, with a WhoIs tab made of a counting page,
 * a launcher and a fixed report. The commands read their state from the dialog: the selected tab
 * decides whose report or recent lists they use, and a run expands the output area. Find Next also
 * needs accepted find values, so its test goes from Go() to AcceptFind() to FindNext().
 */
#include "shell/output_commands.h"

#include <gtest/gtest.h>

#include "shell/test_dlg_scope.h"

namespace {

// A page that counts the Clear Recent List requests.
class CRecentPage : public CFunctionPage {
public:
    void OnStore() override {}
    void OnShow() override {}
    void OnAfterRun() override {}
    void Enable(bool) override {}
    void ReadCommandLine(const std::string&) override {}
    void ClearRecentLists() override { ++clears; }
    int clears = 0;
};

struct COutputScope {
    // The launcher captures this, so the scope must stay where it was built.
    COutputScope() {
        scope.dlg.SetFunction(CTarnwickDlg::kWhoIs,
                              {.page = &whois,
                               .launch =
                                   [this] {
                                       scope.dlg.SetCurrentFunction(CTarnwickDlg::kWhoIs);
                                       scope.dlg.BeginFunction();
                                   },
                               .report = [] { return std::string("WhoIs report\r\n"); }});
        scope.dlg.SelectFunction(CTarnwickDlg::kWhoIs);
    }
    // Declared before commands, which binds to scope.dlg as it is built.
    CDlgTestScope scope;
    CRecentPage whois;
    COutputCommands commands{scope.dlg};
};

// A tab that never ran has no report (its engine would give one of empty fields).
TEST(OutputCommands, ReportTextOfTheSelectedTab) {
    COutputScope s;
    EXPECT_EQ(s.commands.GetCurrentReportText(), "");
    s.scope.dlg.Go();
    EXPECT_EQ(s.commands.GetCurrentReportText(), "WhoIs report\r\n");
    s.scope.dlg.SelectFunction(CTarnwickDlg::kPing);  // no report function: empty
    EXPECT_EQ(s.commands.GetCurrentReportText(), "");
}

TEST(OutputCommands, ClearRecentListGoesToThePageOfTheSelectedTab) {
    COutputScope s;
    int changes = 0;
    // The test page only counts and emits nothing, so the signal comes from the command.
    s.whois.Changed().Connect([&changes] { ++changes; });
    s.commands.ClearRecentList();
    EXPECT_EQ(s.whois.clears, 1);
    EXPECT_EQ(changes, 1);  // the page's view shows the emptied lists
    s.scope.dlg.SelectFunction(CTarnwickDlg::kDBScanner);
    s.commands.ClearRecentList();  // no page there: nothing happens
    EXPECT_EQ(s.whois.clears, 1);
}

TEST(OutputCommands, FindNextRunsOnlyWithOutputAFindTextAndDirectionDown) {
    COutputScope s;
    const std::u16string text = u"one\ntwo\none";
    using R = COutputCommands;
    EXPECT_EQ(s.commands.FindNext(text, 0, 0, u"one").result, R::kNotRun);  // not expanded
    s.scope.dlg.Go();
    ASSERT_TRUE(s.scope.dlg.IsExpanded());
    // The argument holds "one", but the stored find values are still empty, and that alone stops
    // the search.
    EXPECT_EQ(s.commands.FindNext(text, 0, 0, u"one").result, R::kNotRun);  // no find text
    s.commands.AcceptFind("one", false, false);
    // The selection 0 to 3 covers the first "one", so the match is the one at 8, after
    // "one\ntwo\n".
    R::CFindResult found = s.commands.FindNext(text, 0, 3, u"one");
    EXPECT_EQ(found.result, R::kFound);
    EXPECT_EQ(found.position, 8u);
    EXPECT_EQ(found.length, 3u);
    EXPECT_EQ(s.commands.FindNext(text, 8, 11, u"one").result, R::kNotFound);
    EXPECT_EQ(s.commands.FindNext(text, 8, 11, u"one").position, 0u);  // round to the top
    // FindValues() refers to the live values, so the new direction counts without another
    // AcceptFind().
    s.commands.FindValues().direction = 0;
    EXPECT_EQ(s.commands.FindNext(text, 0, 0, u"one").result, R::kNotRun);
    EXPECT_EQ(COutputCommands::ScrollLines(40, 10), 28);
}

}  // namespace
