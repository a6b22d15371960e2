#include "shell/bookmarks_command.h"

#include <gtest/gtest.h>

#include "foundation/memory_outputs.h"
#include "platform/event_loop.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/test_support.h"
#include "shell/test_main_view.h"

using namespace platform;

namespace {

// A page that gives its parameter string and keeps the one applied to it.
class CBookmarkPage : public CFunctionPage {
public:
    // The parameters are what GetParameterString will give, fixed for the page's life.
    explicit CBookmarkPage(std::string parameters) : m_parameters(std::move(parameters)) {}
    void OnStore() override {}
    void OnShow() override {}
    void OnAfterRun() override {}
    void Enable(bool) override {}
    void ReadCommandLine(const std::string& parameters) override { applied = parameters; }
    std::string GetParameterString() override { return m_parameters; }
    std::string applied;

private:
    std::string m_parameters;
};

class BookmarksCommandTest : public ::testing::Test {
protected:
    BookmarksCommandTest() {
        for (int i = 0; i < CTarnwickDlg::kFunctionCount; ++i) {
            const std::string name(CTarnwickDlg::ClientName(i));
            // Each page's string starts with its client's name, so a string taken from the wrong
            // tab shows. The DBScanner page has none.
            pages.push_back(std::make_unique<CBookmarkPage>(
                i == CTarnwickDlg::kDBScanner ? "" : name + "://from-the-page"));
            dlg.SetFunction(i, {.page = pages.back().get()});
        }
        dlg.SetStatusLine(&status);
    }
    // Runs before the members are destroyed, so the program folder no longer points to the
    // temporary folder when that goes.
    ~BookmarksCommandTest() override { SetProgramFolder(""); }

    CTempFolder folder{"tarnwick-bookmarks-command-"};
    // Members are built in the order declared. The comma expression sets the program folder here,
    // after the temporary folder exists and before the settings and the main window are made.
    bool programFolder = (SetProgramFolder(folder.Path() + "/"), true);
    CSettingsStore store{folder.Path() + "/Tarnwick.conf"};
    CSettings settings{store};
    CQuietView view;
    CEventLoop loop;
    CTarnwickDlg dlg{loop, view, settings};
    CMemoryTextLine status;
    std::vector<std::unique_ptr<CBookmarkPage>> pages;
};

TEST_F(BookmarksCommandTest, WhatEachTabOpensTheWindowWith) {
    // Has to come before OpenDatabase: both commands give nothing while it is closed.
    EXPECT_FALSE(BookmarksCommand(dlg, false));  // the database is closed
    EXPECT_FALSE(BookmarksCommand(dlg, true));
    dlg.Database().OpenDatabase();
    ASSERT_TRUE(dlg.Database().IsDatabaseOpen());

    dlg.SelectFunction(CTarnwickDlg::kTime);
    auto command = BookmarksCommand(dlg, false);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->functionName, "Time");
    EXPECT_EQ(command->newBookmark, "");
    EXPECT_TRUE(command->applyResult);
    command = BookmarksCommand(dlg, true);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->newBookmark, "Time://from-the-page");

    dlg.SelectFunction(CTarnwickDlg::kDBScanner);
    // Adding is refused on this tab, while plain opening below falls back to "Ping".
    EXPECT_FALSE(BookmarksCommand(dlg, true));
    command = BookmarksCommand(dlg, false);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->functionName, "Ping");
    EXPECT_FALSE(command->applyResult);
}

TEST_F(BookmarksCommandTest, OnlyAUsedWindowIsApplied) {
    dlg.Database().OpenDatabase();
    struct CCase {
        int tab;
        bool use;
        int appliedTo;  // -1: nothing applied
    };
    // The first case expects the Ping page although the WhoIs tab is selected: the prefix of the
    // result string picks the page. The second closes the window without using it, the third uses
    // it from the tab that applies nothing.
    for (const CCase c : {CCase{CTarnwickDlg::kWhoIs, true, CTarnwickDlg::kPing},
                          CCase{CTarnwickDlg::kWhoIs, false, -1},
                          CCase{CTarnwickDlg::kDBScanner, true, -1}}) {
        // The pages are shared by the cases, so what an earlier one applied must go first.
        for (auto& page : pages) page->applied.clear();
        dlg.SelectFunction(c.tab);
        const auto command = BookmarksCommand(dlg, false);
        ASSERT_TRUE(command);
        // Opened with a new bookmark, the root selected: Use gives the string it was opened with.
        CBookmarksDlg window(dlg.Database(), command->functionName, "Ping://used.example");
        window.OnInitDialog();
        window.Tree().Select(window.Tree().Root());
        c.use ? window.OnUse() : window.OnClose();
        ApplyBookmarksResult(dlg, *command, window);
        // Looks at every page, so a string that also reached a wrong one fails the test.
        for (int i = 0; i < CTarnwickDlg::kFunctionCount; ++i) {
            EXPECT_EQ(pages[i]->applied, i == c.appliedTo ? "Ping://used.example" : "")
                << c.tab << " " << c.use << " page " << i;
        }
    }
}

}  // namespace
