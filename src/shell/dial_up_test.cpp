/*
 * Drives the dialer through a fake service, with a recording progress view and message box, so no
 * network or window is needed. A test starts the dialer, asks it to dial or hang up, and then
 * plays the service by calling the observer by hand. What the dialer asked for is read from the
 * service's request list, and what the user would see from the progress log and the box. The last
 * test covers the sorted entry list on its own.
 */
#include "shell/dial_up.h"

#include <gtest/gtest.h>

#include "appdb/test_database.h"
#include "foundation/test_message_box.h"
#include "platform/exclusive_file.h"
#include "platform/test_support.h"
#include "shell/dial_up_connections.h"
#include "shell/test_dlg_scope.h"

namespace {

// A dial-up service the test drives: it records the requests and tells the observer what the
// test says, as the real one does from the loop.
class CFakeService : public IDialUpService {
public:
    const std::string& Unavailable() const override { return unavailable; }
    const std::vector<std::string>& Entries() const override { return entries; }
    bool IsActive(const std::string& entry) const override {
        return std::find(active.begin(), active.end(), entry) != active.end();
    }
    // Records the request and does not call the observer, so a dial stays open until the test
    // reports a state.
    bool Dial(const std::string& entry) override {
        requests.push_back("dial " + entry);
        return dialAccepted;
    }
    void CancelDial() override { requests.push_back("cancel"); }
    bool HangUp(const std::string& entry) override {
        requests.push_back("hang up " + entry);
        // Accepts when anything at all is active, whatever entry is named. The active list is left
        // alone, so the test has to change it itself.
        return !active.empty();
    }
    void SetObserver(IDialUpServiceObserver* o) override { observer = o; }

    std::string unavailable;
    std::vector<std::string> entries{"Office", "Home"};
    std::vector<std::string> active;
    bool dialAccepted = true;
    std::vector<std::string> requests;
    IDialUpServiceObserver* observer = nullptr;
};

class CRecordingProgress : public IDialProgressView {
public:
    void OpenDialProgress(const std::string& entry) override { log.push_back("open " + entry); }
    void ShowDialStatus(const std::string& text) override { log.push_back(text); }
    void CloseDialProgress() override { log.push_back("close"); }
    std::vector<std::string> log;
};

class DialUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start is left to the tests, because several of them change the service first and Start
        // is where its condition is read.
        dialer.SetService(&service);
        dialer.SetProgressView(&progress);
        dialer.SetModalHandler([this](bool on) { modal.push_back(on); });
        dialer.SetConnectedHandler([this] { ++connected; });
    }

    CDlgTestScope scope;
    CFakeService service;
    CRecordingProgress progress;
    // Declared after the scope and the service because it refers to both: members go in reverse
    // order, and the dialer's destructor still calls the service.
    CDialUp dialer{scope.dlg.Database(), scope.dlg.StatusLights()};
    std::vector<bool> modal;
    int connected = 0;
    CRecordingBox box;
};

TEST_F(DialUpTest, WithoutAServiceOrSwitchedOffNothingIsOfferedAndEveryTestIsTrue) {
    struct CCase {
        bool withService;
        std::string unavailable;
        bool switchedOff;
        std::string notice;
    };
    // The same object goes through all four cases, so a notice left over from the case before
    // would show.
    const CCase cases[] = {
        {false, "", false, ""},  // none looked for
        {true, "NetworkManager is not running", false,
         "Dial-up networking is not offered: NetworkManager is not running"},
        {true, "", true,
         "Dial-up networking is not offered: the dial-up features are disabled (Diagnostics)"},
        {true, "", false, "Dial-up networking is not offered: NetworkManager has no dial-up profiles"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.notice);
        service.unavailable = c.unavailable;
        // The entry list is empty just for the case whose notice speaks of missing profiles. The
        // others have an entry, so something else must be what holds dial-up back.
        service.entries = c.notice.ends_with("profiles") ? std::vector<std::string>{}
                                                         : std::vector<std::string>{"Office"};
        // The entry is up according to the service, so the false from IsActive below comes from
        // dial-up not being offered.
        service.active = {"Office"};
        dialer.SetService(c.withService ? &service : nullptr);
        dialer.Start(c.switchedOff);
        EXPECT_FALSE(dialer.Available());
        EXPECT_EQ(dialer.Notice(), c.notice);
        EXPECT_TRUE(dialer.Entries().empty());
        EXPECT_FALSE(dialer.IsActive("Office"));
        // Nothing can be dialled here, so mail accounts and keep-alive must not be held back
        // waiting for a connection.
        EXPECT_TRUE(dialer.IsRequiredConnectionActive(""));
        EXPECT_TRUE(dialer.IsRequiredConnectionActive("work"));
        dialer.DialByName("Office");
        EXPECT_FALSE(dialer.IsDialling());
        EXPECT_FALSE(dialer.HangUp(""));
    }
    // Neither the dial nor the hang-up may have reached the service in any of the cases.
    EXPECT_TRUE(service.requests.empty());
}

TEST_F(DialUpTest, ADialShowsItsProgressHoldsTheDiallingFlagAndChecksMailWhenConnected) {
    dialer.Start(false);
    ASSERT_TRUE(dialer.Available());
    EXPECT_EQ(dialer.Entries(), service.entries);
    dialer.DialByName("office");  // names are matched exactly
    EXPECT_FALSE(dialer.IsDialling());
    // Index 1 is "Home" in the service's own order.
    dialer.DialEntry(1);
    EXPECT_TRUE(dialer.IsDialling());
    EXPECT_EQ(scope.dlg.StatusLights().TrayActivity(false), CStatusLights::kTrayDialling);
    EXPECT_EQ(service.requests, (std::vector<std::string>{"dial Home"}));
    dialer.DialEntry(0);  // one dial at a time
    EXPECT_EQ(service.requests.size(), 1u);

    // These states carry no error and are not final, so they change the status text and leave the
    // dial running. The connected handler has to wait for the last one.
    service.observer->OnDialState(kDialOpenPort, 0, "");
    service.observer->OnDialState(kDialConnectDevice, 0, "");
    EXPECT_EQ(connected, 0);
    service.observer->OnDialState(kDialConnected, 0, "");
    EXPECT_FALSE(dialer.IsDialling());
    EXPECT_EQ(scope.dlg.StatusLights().TrayActivity(false), CStatusLights::kTrayIdle);
    // "Idle" is put up by the dialer itself before the service has reported anything, and the
    // final state's text still appears before the window closes.
    EXPECT_EQ(progress.log, (std::vector<std::string>{"open Home", "Idle", "Opening Port ...",
                                                      "Dialing ...", "Connected", "close"}));
    EXPECT_EQ(modal, (std::vector<bool>{true, false}));
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(dialer.LastOutcome(), CDialUp::kConnected);
    EXPECT_TRUE(box.texts.empty());
}

TEST_F(DialUpTest, FailuresShowTheServicesReasonOrTheUndefinedTextAndCheckNoMail) {
    struct CCase {
        bool refused;
        int error;
        std::string reason;
        std::string message;
    };
    // A reason from the service is shown as it is and its number is dropped. Without one the
    // number goes into the text, and the wording differs between a refused dial, "RasDial", and
    // one that failed on the way, "RAS Dial".
    const CCase cases[] = {
        {true, 13, "Not authorized to control networking.", "Not authorized to control networking."},
        {true, 5, "", "Undefined RasDial Error (5)"},
        {false, 10, "The login to the server failed.", "The login to the server failed."},
        {false, 1, "", "Undefined RAS Dial Error (1)"},
    };
    dialer.Start(false);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.message);
        box.texts.clear();
        dialer.DialEntry(0);
        // Every round dials again on the same dialer, so a failure that left the dialling flag set
        // would stop the test at the next case.
        ASSERT_TRUE(dialer.IsDialling());
        if (c.refused) {
            service.observer->OnDialRefused(c.error, c.reason);
        } else {
            service.observer->OnDialState(kDialDisconnected, c.error, c.reason);
        }
        EXPECT_FALSE(dialer.IsDialling());
        EXPECT_EQ(box.texts, (std::vector<std::string>{c.message}));
        EXPECT_EQ(box.icons.back(), EMessageIcon::Stop);
        EXPECT_EQ(dialer.LastOutcome(), CDialUp::kFailed);
        EXPECT_EQ(dialer.LastFailure(), c.message);
        EXPECT_EQ(progress.log.back(), "close");
    }
    EXPECT_EQ(connected, 0);
}

TEST_F(DialUpTest, TheRestOfTheStartFollowsTheDialOfTheDialKey) {
    dialer.Start(false);
    int rest = 0;
    // No entry has an empty name, so nothing is dialled and the rest of the start runs before the
    // call returns. An unknown name ends the same way, which makes two.
    dialer.DialByNameThen("", [&] { ++rest; });  // no key: at once
    dialer.DialByNameThen("Nowhere", [&] { ++rest; });
    EXPECT_EQ(rest, 2);
    dialer.DialByNameThen("Office", [&] { ++rest; });
    // Still two: this dial is running, and the rest waits for its end.
    EXPECT_EQ(rest, 2);
    service.observer->OnDialState(kDialDisconnected, 10, "The login to the server failed.");
    EXPECT_EQ(rest, 3);  // after a failed dial too, once
    // A later dial started by hand must not run the rest again, so the count stays at three even
    // though this one connects.
    dialer.DialEntry(0);
    service.observer->OnDialState(kDialConnected, 0, "");
    EXPECT_EQ(rest, 3);
}

TEST_F(DialUpTest, CancelHangsUpWhatWasStartedAndLateStatesAreDropped) {
    dialer.Start(false);
    dialer.DialEntry(0);
    dialer.CancelDial();
    EXPECT_FALSE(dialer.IsDialling());
    EXPECT_EQ(service.requests, (std::vector<std::string>{"dial Office", "cancel"}));
    // The service may still report a state that was on its way when Cancel was pressed. It must
    // not turn the cancelled dial into a connected one or set off the mail check.
    service.observer->OnDialState(kDialConnected, 0, "");
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(dialer.LastOutcome(), CDialUp::kCancelled);
    EXPECT_TRUE(box.texts.empty());
}

TEST_F(DialUpTest, HangUpWaitsForTheServiceAndShowsItsFailure) {
    dialer.Start(false);
    // The service turns this down, and the refusal must not leave the hanging-up flag set, or the
    // accepted request further down would fail.
    EXPECT_FALSE(dialer.HangUp("Office"));  // nothing is up
    service.active = {"Office"};
    EXPECT_TRUE(dialer.AnyActive());
    ASSERT_TRUE(dialer.HangUp(""));
    EXPECT_TRUE(dialer.HangingUp());
    EXPECT_FALSE(dialer.HangUp(""));  // one at a time
    // The flag is cleared although the hang-up failed, so the user can try again. The reason
    // appears in a message box.
    service.observer->OnHangUpEnded("Not authorized to control networking.");
    EXPECT_FALSE(dialer.HangingUp());
    EXPECT_EQ(box.texts, (std::vector<std::string>{"Not authorized to control networking."}));
}

TEST_F(DialUpTest, AnAccountIsCheckedWhenOneOfItsConnectionsIsUpWithTheMailLogLines) {
    platform::CTempFolder folder("tarnwick-dialup-log-");
    bmtest::CMemoryDatabase memory;
    CTarnwickDB& db = memory.db;
    // Hides the fixture's dialer, because this test needs one on its own database. Setting the
    // service hands the observer over to it.
    CDialUp dialer{db, scope.dlg.StatusLights()};
    dialer.SetService(&service);
    db.OpenDatabase();
    ASSERT_TRUE(db.IsDatabaseOpen());
    db.AddRASConnection("work", "Office");
    // "Home" is added second, so the log shows whether the search goes on after "Office" is found
    // down.
    db.AddRASConnection("work", "Home");
    db.AddRASConnection("always", "Permanent Connection");
    platform::CExclusiveFile log;
    ASSERT_TRUE(log.Create(folder.Path() + "/CheckForMail.log"));
    db.SetMailLog(&log);
    dialer.Start(false);

    EXPECT_FALSE(dialer.IsRequiredConnectionActive(""));
    EXPECT_FALSE(dialer.IsRequiredConnectionActive("work"));
    EXPECT_FALSE(dialer.IsRequiredConnectionActive("nobody"));  // no connection: never checked
    EXPECT_TRUE(dialer.IsRequiredConnectionActive("always"));
    service.active = {"Home"};
    EXPECT_TRUE(dialer.IsRequiredConnectionActive(""));
    EXPECT_TRUE(dialer.IsRequiredConnectionActive("work"));
    service.active.clear();
    // The service was usable at Start and fails later. The dialer still counts as available, so
    // this reaches the separate check for a service that can no longer tell.
    service.unavailable = "the connection to the system bus was lost";  // it cannot tell
    EXPECT_TRUE(dialer.IsRequiredConnectionActive(""));
    EXPECT_TRUE(dialer.IsRequiredConnectionActive("work"));
    // The database lets go of the log before it is closed, and the file is read after that.
    db.SetMailLog(nullptr);
    log.Close();
    // Four searches are logged. The calls without an account write nothing, nor do the two made
    // after the service was lost. The second heading has no lines under it because "nobody" has no
    // connections.
    const std::string expected =
        "Looking for Active RAS Connection\r\n"
        "  - Office: Not Active\r\n  - Home: Not Active\r\n"
        "Looking for Active RAS Connection\r\n"
        "Looking for Active RAS Connection\r\n  - Permanent Connection\r\n"
        "Looking for Active RAS Connection\r\n  - Office: Not Active\r\n  - Home: Active\r\n";
    EXPECT_EQ(platform::ReadWholeFile(folder.Path() + "/CheckForMail.log"), expected);
}

TEST(DialUpConnectionsTest, SortedRowsTheLastUsedSelectedAndDialRemembersTheChoice) {
    CDlgTestScope scope;
    const std::vector<std::string> entries{"Office", "Backup", "Home"};
    CDialUpConnections first(scope.settings, entries);
    EXPECT_EQ(first.Rows(), (std::vector<std::string>{"Backup", "Home", "Office"}));
    EXPECT_EQ(first.InitialRow(), 0);
    // No row selected: nothing is dialled and no choice is remembered.
    EXPECT_EQ(first.Dial(-1), std::nullopt);
    EXPECT_EQ(first.Dial(2), 0);  // "Office", entry 0
    EXPECT_EQ(scope.settings.GetText("RAS", "Last Used Connection", ""), "Office");

    // A second model on the same settings stands for opening the window again: "Office" was
    // remembered by name and is found at sorted row 2.
    CDialUpConnections again(scope.settings, entries);
    EXPECT_EQ(again.InitialRow(), 2);
    // A remembered entry that no longer exists falls back to the first row. With no entries there
    // is no row to select, hence -1.
    scope.settings.SetText("RAS", "Last Used Connection", "Gone");
    EXPECT_EQ(CDialUpConnections(scope.settings, entries).InitialRow(), 0);
    EXPECT_EQ(CDialUpConnections(scope.settings, {}).InitialRow(), -1);
}

}  // namespace
