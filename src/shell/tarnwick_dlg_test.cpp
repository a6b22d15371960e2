#include "shell/tarnwick_dlg.h"

#include <gtest/gtest.h>

#include "foundation/command_line.h"
#include "foundation/memory_outputs.h"
#include "platform/event_loop.h"
#include "platform/settings_store.h"
#include "platform/test_recorder.h"
#include "platform/test_support.h"
#include "shell/main_menu.h"
#include "shell/test_main_view.h"

using namespace platform;

namespace {

// Records the requests a page gets, in order, and reads one key.
class CRecordingPage : public CFunctionPage {
public:
    explicit CRecordingPage(std::vector<std::string>& log) : m_log(log) {}
    void OnStore() override { m_log.push_back("store"); }
    void OnShow() override { m_log.push_back("show"); }
    void OnAfterRun() override { m_log.push_back("after-run"); }
    void Enable(bool enabled) override { this->enabled = enabled; }
    void ReadCommandLine(const std::string& parameters) override {
        m_log.push_back("read");
        FilterCommandLine(parameters, "Address", host);
        FilterCommandLine(parameters, "Timeout", timeout);
    }
    std::string host;
    std::int32_t timeout = 5;
    bool enabled = true;

private:
    std::vector<std::string>& m_log;
};

// The quiet view, with its busy changes and its closing also in the log of page requests.
class CRecordingView : public CQuietView {
public:
    explicit CRecordingView(std::vector<std::string>& log) : m_log(log) {}
    void ShowBusy(bool busy) override {
        CQuietView::ShowBusy(busy);
        m_log.push_back(busy ? "busy" : "idle");
    }
    void DestroyWindow() override {
        CQuietView::DestroyWindow();
        m_log.push_back("destroy");
    }

private:
    std::vector<std::string>& m_log;
};

class TarnwickDlgTest : public ::testing::Test {
protected:
    TarnwickDlgTest() {
        for (int i = 0; i < CTarnwickDlg::kFunctionCount; ++i) {
            pages.push_back(std::make_unique<CRecordingPage>(log));
            dlg.SetFunction(i, {.page = pages.back().get()});
        }
        dlg.SetStatusLine(&status);
    }

    CTempFolder folder{"tarnwick-dlg-"};
    CSettingsStore store{folder.Path() + "/Tarnwick.conf"};
    CSettings settings{store};
    std::vector<std::string> log;
    CRecordingView view{log};
    CEventLoop loop;
    CTarnwickDlg dlg{loop, view, settings};
    CMemoryTextLine status;
    std::vector<std::unique_ptr<CRecordingPage>> pages;
};

TEST_F(TarnwickDlgTest, FunctionTableNamesAndIndices) {
    EXPECT_EQ(CTarnwickDlg::FunctionIndex("Quote Of The Day"), CTarnwickDlg::kQuoteOfDay);
    EXPECT_EQ(CTarnwickDlg::TabText(CTarnwickDlg::kQuoteOfDay), "QoD");
    EXPECT_EQ(CTarnwickDlg::FunctionIndex("DBScanner"), 8);
    EXPECT_EQ(CTarnwickDlg::FunctionIndex("ping"), -1);
    EXPECT_EQ(CTarnwickDlg::FunctionIndex("QoD"), -1);
}

TEST_F(TarnwickDlgTest, StartsOnTheRememberedFunction) {
    const std::pair<int, int> cases[] = {{-1, 0}, {4, 4}, {8, 8}, {9, 0}, {-7, 0}};
    for (auto [stored, shown] : cases) {
        settings.SetNumber("Options", "RememberLastFunction", stored);
        CTarnwickDlg fresh(loop, view, settings);
        for (int i = 0; i < CTarnwickDlg::kFunctionCount; ++i)
            fresh.SetFunction(i, {.page = pages[i].get()});
        fresh.OnInitDialog();
        EXPECT_EQ(fresh.SelectedFunction(), shown) << stored;
        EXPECT_EQ(view.tab, shown);
        for (int i = 0; i < CTarnwickDlg::kFunctionCount; ++i)
            EXPECT_EQ(pages[i]->enabled, i == shown);
    }
}

TEST_F(TarnwickDlgTest, CommandLineFillsThePageBetweenStoreAndShowThenRunsAndQuits) {
    bool launched = false;
    dlg.SetFunction(CTarnwickDlg::kPing, {.page = pages[0].get(), .launch = [&] {
                                              log.push_back("launch");
                                              launched = true;
                                          }});
    EXPECT_TRUE(dlg.ProcessCommandLine("Ping://host.example?Timeout=7?Packets=3?Activate?Quit"));
    EXPECT_TRUE(launched);
    EXPECT_EQ(pages[0]->host, "host.example");
    EXPECT_EQ(pages[0]->timeout, 7);
    std::vector<std::string> expected{"store", "read", "show", "launch"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(dlg.QuitAfterRun());

    log.clear();
    dlg.FinishFunction(CTarnwickDlg::kPing);
    EXPECT_EQ(log, (std::vector<std::string>{"idle", "after-run"}));
    ASSERT_TRUE(RunUntil(loop, [&] { return !log.empty() && log.back() == "destroy"; }));
    EXPECT_FALSE(dlg.QuitAfterRun());  // OnClose clears it
    EXPECT_EQ(status.Text(), "Ready");
}

TEST_F(TarnwickDlgTest, WithoutActivateTheCommandLineFillsThePageAndRunsNothing) {
    bool launched = false;
    dlg.SetFunction(CTarnwickDlg::kPing,
                    {.page = pages[0].get(), .launch = [&] { launched = true; }});
    EXPECT_FALSE(dlg.ProcessCommandLine("Ping://a.example"));
    EXPECT_FALSE(dlg.ProcessCommandLine("Ping://b.example?Activate=0"));
    EXPECT_FALSE(launched);
    EXPECT_EQ(pages[0]->host, "b.example");
}

TEST_F(TarnwickDlgTest, CommandLineWithoutHeadSelectsNothing) {
    EXPECT_FALSE(dlg.ProcessCommandLine("?Minimize To Tray?Don't Open DB"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dlg.SelectedFunction(), CTarnwickDlg::kPing);
    EXPECT_FALSE(dlg.QuitAfterRun());
}

TEST_F(TarnwickDlgTest, UnknownClientChangesNothingButQuitStillCounts) {
    dlg.ProcessCommandLine("Pong://host?Quit");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(dlg.QuitAfterRun());
    dlg.ProcessCommandLine("?Quit=0");
    EXPECT_FALSE(dlg.QuitAfterRun());
}

TEST_F(TarnwickDlgTest, HiddenInTrayFillsThePageWithoutSwitchingTabs) {
    view.hiddenInTray = true;
    dlg.ProcessCommandLine("Finger://?Query=user");
    EXPECT_EQ(dlg.SelectedFunction(), CTarnwickDlg::kPing);
    EXPECT_EQ(log, (std::vector<std::string>{"store", "read", "show"}));
    EXPECT_EQ(pages[CTarnwickDlg::kFinger]->host, "");
}

TEST_F(TarnwickDlgTest, SelectingAFunctionBringsTheWindowBackFromTheTray) {
    // The tray's "Restore to" and "Paste in" select a function: the window comes back too,
    // also when the function is the one shown already.
    for (const int index : {int(CTarnwickDlg::kPing), int(CTarnwickDlg::kWhoIs)}) {
        view.hiddenInTray = true;
        view.restored = 0;
        dlg.SelectFunction(index);
        EXPECT_FALSE(view.hiddenInTray) << index;
        EXPECT_EQ(view.restored, 1) << index;
        EXPECT_EQ(dlg.SelectedFunction(), index);
    }
}

TEST_F(TarnwickDlgTest, AFunctionThatReadsNoCommandLineIsOnlySelected) {
    dlg.SetFunction(CTarnwickDlg::kDBScanner,
                    {.page = pages[CTarnwickDlg::kDBScanner].get(), .readsCommandLine = false});
    dlg.ProcessCommandLine("DBScanner://");
    EXPECT_EQ(dlg.SelectedFunction(), CTarnwickDlg::kDBScanner);
    EXPECT_EQ(view.title, "DBScanner");
    EXPECT_EQ(log, (std::vector<std::string>{"after-run"}));  // the tab change only
}

TEST_F(TarnwickDlgTest, WithoutTheIcmpSocketTheFunctionsThatNeedItStayOff) {
    int launched = 0;
    for (int i : {CTarnwickDlg::kPing, CTarnwickDlg::kFinger}) {
        dlg.SetFunction(i, {.page = pages[i].get(),
                            .launch = [&launched] { ++launched; },
                            .needsIcmp = i == CTarnwickDlg::kPing});
    }
    dlg.SetRawIcmpAvailable(false);
    dlg.Go();  // on the Ping tab
    EXPECT_EQ(launched, 0);
    dlg.SelectFunction(CTarnwickDlg::kFinger);
    dlg.Go();
    EXPECT_EQ(launched, 1);
    dlg.BeginFunction();
    dlg.EndFunction();
    EXPECT_FALSE(pages[CTarnwickDlg::kPing]->enabled);
    EXPECT_TRUE(pages[CTarnwickDlg::kFinger]->enabled);
}

TEST_F(TarnwickDlgTest, StopActsOnTheFunctionLastLaunched) {
    std::vector<int> stopped;
    for (int i = 0; i < CTarnwickDlg::kFunctionCount; ++i) {
        dlg.SetFunction(i,
                        {.page = pages[i].get(), .stop = [&stopped, i] { stopped.push_back(i); }});
    }
    dlg.Stop();  // before any launch: nothing
    EXPECT_TRUE(stopped.empty());
    dlg.SetCurrentFunction(CTarnwickDlg::kNetScanner);
    dlg.SelectFunction(CTarnwickDlg::kTime);
    dlg.Stop();
    EXPECT_EQ(stopped, std::vector<int>{CTarnwickDlg::kNetScanner});
}

TEST_F(TarnwickDlgTest, BusyStateDisablesPagesAndExpandsOnce) {
    dlg.BeginFunction();
    EXPECT_TRUE(dlg.IsBusy());
    EXPECT_TRUE(view.expanded);
    for (auto& page : pages) EXPECT_FALSE(page->enabled);
    dlg.EndFunction();
    EXPECT_FALSE(dlg.IsBusy());
    for (auto& page : pages) EXPECT_TRUE(page->enabled);
    EXPECT_EQ(status.Text(), "Ready");
}

TEST_F(TarnwickDlgTest, TitleCarriesTheLocalHostOnceKnown) {
    dlg.SelectFunction(CTarnwickDlg::kQuoteOfDay);
    EXPECT_EQ(view.title, "QoD");
    dlg.SetLocalInfo("box", "127.0.0.1");
    EXPECT_EQ(view.title, "QoD (box - 127.0.0.1)");
}

// The start-up's Local Info opens no box: what failed is in the title and the status line.
TEST_F(TarnwickDlgTest, ALocalInfoFailureIsToldInTheTitleAndTheStatusLine) {
    const std::string failure = "The function 'WSAAsyncGetHostByName' returned error 11001 (Host not found)";
    dlg.SetLocalInfoFailure("nowhere", failure);
    EXPECT_EQ(view.title, "Ping (nowhere - " + failure + ")");
    EXPECT_EQ(status.Text(), failure);
}

// Light 1 is the client function: on from the busy state to the idle state.
TEST_F(TarnwickDlgTest, TheFirstLightShowsTheClientFunction) {
    const CStatusLights& lights = dlg.StatusLights();
    EXPECT_EQ(lights.State(CStatusLights::kFunction), CStatusLights::kDark);
    dlg.BeginFunction();
    EXPECT_EQ(lights.State(CStatusLights::kFunction), CStatusLights::kActive);
    EXPECT_EQ(lights.Tip(CStatusLights::kFunction), "Client function: running");
    dlg.EndFunction();
    EXPECT_EQ(lights.State(CStatusLights::kFunction), CStatusLights::kDark);
    EXPECT_EQ(lights.Tip(CStatusLights::kFunction), "Client function: idle");
}

// The lists take clicks while idle; Ping's and TraceRoute's only with an ICMP socket.
TEST_F(TarnwickDlgTest, ListsAreEnabledWhileIdleAndWithTheirSocket) {
    dlg.SetFunction(CTarnwickDlg::kPing, {.page = pages[0].get(), .needsIcmp = true});
    EXPECT_TRUE(dlg.ListEnabled(CTarnwickDlg::kPing));
    EXPECT_TRUE(dlg.ListEnabled(CTarnwickDlg::kNetScanner));
    EXPECT_FALSE(dlg.ListEnabled(CTarnwickDlg::kFinger));  // a text pane, no list
    dlg.SetRawIcmpAvailable(false);
    EXPECT_FALSE(dlg.ListEnabled(CTarnwickDlg::kPing));
    EXPECT_TRUE(dlg.ListEnabled(CTarnwickDlg::kNetScanner));
    dlg.BeginFunction();
    EXPECT_FALSE(dlg.ListEnabled(CTarnwickDlg::kNetScanner));
    dlg.EndFunction();
    EXPECT_TRUE(dlg.ListEnabled(CTarnwickDlg::kDBScanner));
}

// A refused launch puts the focus into the control refused, once the box is closed.
TEST_F(TarnwickDlgTest, ARefusedLaunchAsksTheFocusForTheControlRefused) {
    struct CFocusPage : CRecordingPage {
        using CRecordingPage::CRecordingPage;
        void FocusRefused(EFocus control) override { refused = control; }
        EFocus refused = EFocus::kNone;
    };
    CFocusPage page(log);
    dlg.SetFunction(CTarnwickDlg::kNSLookUp, {.page = &page});
    dlg.SetCurrentFunction(CTarnwickDlg::kNSLookUp);
    RefuseLaunch(dlg, "Please, enter a host name or address", CFunctionPage::EFocus::kQuery);
    EXPECT_EQ(page.refused, CFunctionPage::EFocus::kQuery);
}

}  // namespace

TEST_F(TarnwickDlgTest, SettingsCommandHoldsTheFlagsAndClearsTheErrorLights) {
    CStatusLights& lights = dlg.StatusLights();
    lights.UpdateStatusLights(false, CStatusLights::kKeepAlive | CStatusLights::kMail, true);
    lights.UpdateStatusLights(true, CStatusLights::kDialling);
    dlg.OpenSettings();
    EXPECT_TRUE(dlg.SettingsOpen());
    EXPECT_TRUE(dlg.Modal());
    EXPECT_EQ(lights.State(CStatusLights::kKeepAlive), CStatusLights::kDark);
    EXPECT_EQ(lights.State(CStatusLights::kMail), CStatusLights::kDark);
    EXPECT_EQ(lights.State(CStatusLights::kDialling), CStatusLights::kActive);
    dlg.CloseSettings();
    EXPECT_FALSE(dlg.SettingsOpen());
    EXPECT_FALSE(dlg.Modal());
}

namespace {

// One table for both front ends: which functions show a list, and which a statistics line.
TEST(TarnwickDlgFunctions, ListsAndStatisticsLines) {
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        const bool list = index == CTarnwickDlg::kPing || index == CTarnwickDlg::kTraceRoute ||
                          index == CTarnwickDlg::kNetScanner || index == CTarnwickDlg::kDBScanner;
        EXPECT_EQ(CTarnwickDlg::HasList(index), list) << index;
        EXPECT_EQ(CTarnwickDlg::HasList(index), !CMainMenu::IsTextPaneFunction(index)) << index;
        EXPECT_EQ(CTarnwickDlg::HasStatistics(index), index <= CTarnwickDlg::kTraceRoute) << index;
    }
}

}  // namespace
