/*
 * Runs the new-mail window's model on a test database and a settings file in a temporary folder.
 * The tests cover reading the placement, the default widths, which accounts get a row under either
 * counting rule, and what clearing and closing leave behind. Several create a second window on the
 * same database and settings, to show what outlasts the first.
 */
#include "mail/mail_dlg.h"

#include <gtest/gtest.h>

#include "appdb/test_database.h"
#include "foundation/settings.h"
#include "platform/settings_store.h"
#include "platform/test_support.h"

using namespace bmtest;

namespace {

class MailDlgTest : public ::testing::Test, public CMemoryDatabase {
protected:
    void SetUp() override {
        db.OpenDatabase();
        ASSERT_TRUE(db.IsDatabaseOpen());
    }
    // An account with its counts on the server and, confirmed, the counts the user has seen.
    void AddAccount(const std::string& name, int messages, int size, int seenMessages,
                    int seenSize) {
        // The order matters: the seen counts are entered first and confirmed by the reset, and
        // only then do the current counts go on top. With 4 messages seen 2 and 5000 bytes seen
        // 3000, 2 messages and 2000 bytes are left as new.
        db.AddMailAccount({.account = name, .host = "h", .userName = "u", .password = "p"});
        db.UpdateMailAccountCounters(name, seenMessages, seenSize);
        db.ResetMailAccountCounters(name);
        db.UpdateMailAccountCounters(name, messages, size);
    }
    std::vector<std::vector<std::string>> Rows(const CMailDlg& window) {
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < window.Rows().RowCount(); ++row) {
            rows.push_back(window.Rows().Row(row));
        }
        return rows;
    }

    // Each of these three is built from the one before, so their order must stay; they are
    // destroyed in reverse, the folder last.
    platform::CTempFolder folder{"tarnwick-maildlg-"};
    platform::CSettingsStore store{folder.Path() + "/Tarnwick.conf"};
    CSettings settings{store};
};

using CRows = std::vector<std::vector<std::string>>;

TEST_F(MailDlgTest, PlacementFromTheSettings) {
    struct CCase {
        const char* columns;  // nullptr: absent
        int left, top;
        std::array<int, 3> widths;
        bool move;
    };
    // The absent case must come first: the settings live through the whole loop, and a null text
    // does not clear what an earlier case stored. A left of 0 with a top of -1 does not move the
    // window, but 0 and 0 does.
    const CCase cases[] = {
        {nullptr, -1, -1, {0, 0, 0}, false},       {"120,60,70,0,0", 10, 20, {120, 60, 70}, true},
        {"120,0,70,0,0", 0, -1, {0, 0, 0}, false},  // a width of 0: all defaults
        {"120,60", -1, 5, {0, 0, 0}, false},       {"wide", 0, 0, {0, 0, 0}, true},
        {"120,-5,70", 0, 0, {0, 0, 0}, true},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.columns ? test.columns : "absent");
        if (test.columns) settings.SetText("Mail", "Dialog Columns", test.columns);
        settings.SetNumber("Mail", "Dialog Window Left", test.left);
        settings.SetNumber("Mail", "Dialog Window Top", test.top);
        CMailDlg window(db, settings, false);
        const CMailDlg::CPlacement placement = window.OnInitDialog();
        EXPECT_EQ(placement.columnWidths, test.widths);
        EXPECT_EQ(placement.move, test.move);
        // No case stores the switch, so this is its default.
        EXPECT_TRUE(placement.alwaysOnTop);
        EXPECT_EQ(window.Rows().Headings(),
                  (std::vector<std::string>{"Mail Account", "# Msgs", "# Bytes"}));
    }
}

// Without kept widths every column opens as wide as its sample and 15 pixels; kept widths stay.
TEST(MailDlgColumns, OpeningWidthsFromTheSamplesOrAsKept) {
    const auto eightEach = [](std::string_view text) { return static_cast<int>(text.size()) * 8; };
    CMailDlg::CPlacement placement;
    // At 8 pixels a character, 17 characters give 136 + 15 = 151, and 7 give 56 + 15 = 71.
    EXPECT_EQ(CMailDlg::OpeningWidths(placement, eightEach), (std::array<int, 3>{151, 71, 71}));
    placement.columnWidths = {120, 40, 90};
    EXPECT_EQ(CMailDlg::OpeningWidths(placement, eightEach), (std::array<int, 3>{120, 40, 90}));
    std::vector<std::string> headings;
    for (const CMailDlg::CColumn& column : CMailDlg::Columns())
        headings.emplace_back(column.heading);
    EXPECT_EQ(headings, (std::vector<std::string>{"Mail Account", "# Msgs", "# Bytes"}));
}

TEST_F(MailDlgTest, RowsFollowTheNewMailRule) {
    AddAccount("Home", 4, 5000, 2, 3000);
    AddAccount("Work", 4, 2500, 2, 3000);  // more messages, fewer bytes
    AddAccount("Empty", 0, 0, 0, 0);
    {
        CMailDlg window(db, settings, true);
        window.OnInitDialog();
        // With mail left on the server only the growth counts: 4 - 2 messages and 5000 - 3000
        // bytes. "Work" has more messages, but its 2500 bytes are below the 3000 seen, so it gets
        // no row.
        EXPECT_EQ(Rows(window), (CRows{{"Home", "2", "2000"}}));
    }
    CMailDlg window(db, settings, false);
    window.OnInitDialog();
    // Under the other rule the seen counts play no part and the full counts are shown; "Empty" has
    // nothing on the server and stays out.
    EXPECT_EQ(Rows(window), (CRows{{"Home", "4", "5000"}, {"Work", "4", "2500"}}));

    db.UpdateMailAccountCounters("Empty", 1, 300);
    // "Empty" had no row yet, so this call adds one, while the call for "Home" rewrites the row it
    // has.
    window.UpdateAccountRow("Empty");
    db.UpdateMailAccountCounters("Home", 5, 6000);
    window.UpdateAccountRow("Home");
    db.UpdateMailAccountCounters("Work", 0, 0);
    window.UpdateAccountRow("Work");  // without new mail a row stays as it was
    EXPECT_EQ(Rows(window),
              (CRows{{"Home", "5", "6000"}, {"Work", "4", "2500"}, {"Empty", "1", "300"}}));
    // The name is matched without regard to case, so this removes "Work"; the unknown name after
    // it changes nothing.
    window.RemoveAccountRow("WORK");
    window.RemoveAccountRow("Nobody");
    EXPECT_EQ(Rows(window), (CRows{{"Home", "5", "6000"}, {"Empty", "1", "300"}}));
}

TEST_F(MailDlgTest, ClearAndClosingCountAllMailAsRead) {
    AddAccount("Home", 4, 5000, 2, 3000);
    CMailDlg window(db, settings, true);
    window.OnInitDialog();
    window.OnClear();
    EXPECT_TRUE(Rows(window).empty());
    // Filling again tells a real reset of the counters from rows that were merely deleted.
    window.FillAccountRows();
    EXPECT_TRUE(Rows(window).empty());  // the confirmed counts caught up

    db.UpdateMailAccountCounters("Home", 6, 7000);
    window.FillAccountRows();
    // OnClear confirmed 4 messages and 5000 bytes, so 6 and 7000 leave 2 and 2000 as new.
    EXPECT_EQ(Rows(window), (CRows{{"Home", "2", "2000"}}));
    window.SetAlwaysOnTop(false);
    window.OnDestroy({150, 40, 45}, 300, 200);
    EXPECT_EQ(settings.GetText("Mail", "Dialog Columns", ""), "150,40,45,0,0");
    EXPECT_EQ(settings.GetNumber("Mail", "Dialog Window Left", -1), 300);
    EXPECT_EQ(settings.GetNumber("Mail", "Dialog Window Top", -1), 200);

    // A second window on the same settings and database reads back what OnDestroy wrote.
    CMailDlg again(db, settings, true);
    const CMailDlg::CPlacement placement = again.OnInitDialog();
    EXPECT_FALSE(placement.alwaysOnTop);
    EXPECT_EQ(placement.columnWidths, (std::array<int, 3>{150, 40, 45}));
    EXPECT_TRUE(Rows(again).empty());  // closing was having seen the mail
}

}  // namespace
