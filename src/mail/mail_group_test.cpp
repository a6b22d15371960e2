/*
 * Drives a mail group that sits in a main window made for the test, with a temporary program
 * folder and a front end that logs its calls as words. The tests run passes, use the new-mail
 * window's commands, then compare the log, the window's rows and the stored settings. No test that
 * adds an account calls CheckForMail: the message counts are put into the database by hand. The
 * order of the log matters, since it shows at which point of a pass a window closes.
 */
#include "mail/mail_group.h"

#include <gtest/gtest.h>

#include "foundation/test_message_box.h"
#include "platform/program_folder.h"
#include "shell/test_dlg_scope.h"

namespace {

// Records what the front end is asked to show, one word per request.
class CRecordingFrontEnd : public CQuietMailFrontEnd {
public:
    void ShowNewMailTrayIcon(bool show, const std::string& tip) override {
        events.push_back(show ? "icon " + tip : "no icon");
    }
    void NewMailWindowOpened(CMailDlg&) override { events.push_back("opened"); }
    void NewMailRowsChanged() override { events.push_back("rows"); }
    void NewMailWindowClosed() override { events.push_back("closed"); }
    void EnableCheckMailCommand(bool enabled) override {
        events.push_back(enabled ? "enabled" : "grayed");
    }
    std::vector<std::string> events;
};

class MailGroupTest : public ::testing::Test {
protected:
    // AddGroup takes the group over, so the plain pointer is fetched before the move and stays
    // good as long as the main window holds the group. The database is opened first, and checking
    // is switched on because its default is off.
    MailGroupTest() {
        scope.dlg.Database().OpenDatabase();
        auto group = std::make_unique<CMailGroup>(scope.dlg);
        mail = group.get();
        scope.dlg.AddGroup(std::move(group));
        mail->SetFrontEnd(&frontEnd);
        mail->Checker().Options().checkForNewMail = true;
    }
    // The body runs before the members are destroyed, so the folder is changed while the temporary
    // folder and the main window still exist.
    ~MailGroupTest() override { platform::SetProgramFolder(""); }

    // An account with 3 messages on the server, none of them seen.
    void AddAccountWithNewMail() {
        CTarnwickDB& database = scope.dlg.Database();
        database.AddMailAccount({.account = "Home", .host = "h", .userName = "u", .password = "p"});
        database.UpdateMailAccountCounters("Home", 3, 4500);
    }
    // Counts through a second window filled afresh from the database. The result shows what is
    // stored as new mail, even when the group's own window is closed or already emptied.
    int NewMailRows() {
        CMailDlg window(scope.dlg.Database(), scope.dlg.Settings(), true);
        window.FillAccountRows();
        return window.Rows().RowCount();
    }

    platform::CTempFolder data{"tarnwick-mailgroup-"};
    // Members are made in the order of their declaration. The comma expression sets the program
    // folder after data exists and before scope builds the main window; moving this line below
    // scope would break that.
    bool folderSet = (platform::SetProgramFolder(data.Path()), true);
    CRecordingFrontEnd frontEnd;  // outlives the main window, which closes the new-mail window
    CDlgTestScope scope;
    CMailGroup* mail = nullptr;
};

// With no account to ask, the pass begins and ends inside CheckForMail: the command is grayed and
// enabled again before the call returns.
TEST_F(MailGroupTest, APassWithoutAccountsEndsAtOnce) {
    mail->CheckForMail();
    EXPECT_FALSE(mail->Checker().IsChecking());
    EXPECT_EQ(frontEnd.events, (std::vector<std::string>{"grayed", "enabled"}));
    EXPECT_EQ(scope.dlg.StatusLights().State(CStatusLights::kMail), CStatusLights::kDark);

    frontEnd.events.clear();
    mail->OnSettingsOpened();
    mail->CheckForMail();  // not while the Settings sheet is open
    EXPECT_TRUE(frontEnd.events.empty());
    mail->OnSettingsClosed();

    mail->Checker().Options().checkForNewMail = false;
    frontEnd.events.clear();
    mail->StartChecking();  // checking off: no pass, the command stays grayed
    EXPECT_EQ(frontEnd.events, (std::vector<std::string>{"grayed"}));
}

// A window opened by a click on the icon goes with the next pass that finds nothing, while one
// opened by OnNewMailDialog stays until it is closed by command.
TEST_F(MailGroupTest, APassWithoutNewMailClosesOnlyAWindowTheCheckerOpened) {
    mail->OnNewMailIconClicked();
    ASSERT_NE(mail->NewMailWindow(), nullptr);
    mail->CheckForMail();
    EXPECT_EQ(mail->NewMailWindow(), nullptr);

    mail->OnNewMailDialog();
    mail->CheckForMail();
    EXPECT_NE(mail->NewMailWindow(), nullptr);
    mail->CloseNewMailDialog();
    EXPECT_EQ(mail->NewMailWindow(), nullptr);
    // The first "closed" falls between "grayed" and "enabled", so the pass itself closed that
    // window. The second follows "enabled" and comes from CloseNewMailDialog.
    EXPECT_EQ(frontEnd.events, (std::vector<std::string>{"opened", "grayed", "closed", "enabled",
                                                         "opened", "grayed", "enabled", "closed"}));
}

TEST_F(MailGroupTest, MarkMailAsReadEmptiesTheWindowAndConfirmsTheCounts) {
    AddAccountWithNewMail();
    mail->OnNewMailDialog();
    ASSERT_EQ(mail->NewMailWindow()->Rows().RowCount(), 1);
    mail->MarkMailAsRead();
    EXPECT_EQ(mail->NewMailWindow()->Rows().RowCount(), 0);
    EXPECT_EQ(NewMailRows(), 0);
    EXPECT_EQ(frontEnd.events.back(), "rows");
}

TEST_F(MailGroupTest, ClearEmptiesTheWindowAndTellsIt) {
    AddAccountWithNewMail();
    // The stored counts stay as they are too: the row is still there in the check that follows.
    mail->ClearNewMailWindow();  // no window: nothing to clear
    EXPECT_EQ(NewMailRows(), 1);
    mail->OnNewMailDialog();
    mail->ClearNewMailWindow();
    EXPECT_EQ(mail->NewMailWindow()->Rows().RowCount(), 0);
    EXPECT_EQ(NewMailRows(), 0);
    EXPECT_EQ(frontEnd.events.back(), "rows");
}

TEST_F(MailGroupTest, StartMailClientMarksTheMailAsReadWhateverHappens) {
    struct CCase {
        const char* program;
        std::vector<std::string> messages;
    };
    const CCase cases[] = {
        {"", {}},
        {"\"/no/such folder/mailer\" -compose", {"Cannot start /no/such folder/mailer (2)"}},
        {"true --quiet", {}},
    };
    AddAccountWithNewMail();
    int more = 0;
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.program);
        ++more;
        // The round before left the mail counted as read, so the counts must grow for a row to
        // come back: 4 messages and 4600 bytes, then 5 and 4700, then 6 and 4800.
        scope.dlg.Database().UpdateMailAccountCounters("Home", 3 + more, 4500 + more * 100);
        ASSERT_EQ(NewMailRows(), 1);
        mail->OnNewMailDialog();
        mail->Checker().Options().program = test.program;
        // Made anew in each round, so texts holds the messages of this case alone.
        CRecordingBox box;
        mail->StartMailClient();
        EXPECT_EQ(box.texts, test.messages);
        EXPECT_EQ(mail->NewMailWindow(), nullptr);
        EXPECT_EQ(NewMailRows(), 0);
    }
}

TEST_F(MailGroupTest, ClosingTheWindowKeepsItsPlaceAndCountsTheMailAsRead) {
    AddAccountWithNewMail();
    mail->OnNewMailDialog();
    mail->OnNewMailWindowClosed({140, 50, 55}, 30, 40);
    EXPECT_EQ(mail->NewMailWindow(), nullptr);
    EXPECT_EQ(frontEnd.events.back(), "closed");
    EXPECT_EQ(NewMailRows(), 0);
    CSettings& settings = scope.dlg.Settings();
    // Three widths are handed over, but the stored list has five places; the two without a width
    // are written as 0.
    EXPECT_EQ(settings.GetText("Mail", "Dialog Columns", ""), "140,50,55,0,0");
    EXPECT_EQ(settings.GetNumber("Mail", "Dialog Window Left", -1), 30);
    EXPECT_EQ(settings.GetNumber("Mail", "Dialog Window Top", -1), 40);
}

}  // namespace
