/*
 * Checks when a keep-alive attempt is held back, when its failure is told, and how the options
 * page and the status lights show the duty. The fixture puts a group into a test main window and
 * plants an old error, so that a tick which wrongly starts an attempt shows up as a changed code
 * or light. Ticks are called directly instead of waiting for the timer. The options page is tested
 * through its lifetime, because it stores its values when it is destroyed.
 */
#include "keepalive/keep_alive_group.h"

#include <gtest/gtest.h>

#include "keepalive/keep_alive_options_page.h"
#include "foundation/test_message_box.h"
#include "shell/desktop_notices.h"
#include "shell/test_dlg_scope.h"

namespace {

// Dial-up state the test sets by hand. Both flags start false, which holds back a duty that waits
// for dial-up.
class CFakeDialUp : public IDialUpBackend {
public:
    std::vector<std::string> Entries() const override { return {"Office"}; }
    bool IsDialling() const override { return dialling; }
    bool IsRequiredConnectionActive(const std::string&) const override { return active; }
    bool dialling = false;
    bool active = false;
};

class KeepAliveGroupTest : public ::testing::Test {
protected:
    KeepAliveGroupTest() {
        auto group = std::make_unique<CKeepAliveGroup>(scope.dlg);
        // The pointer is taken before the move hands the group over; afterwards the local
        // unique_ptr is empty.
        m_group = group.get();
        scope.dlg.AddGroup(std::move(group));
        scope.dlg.SetKeepAliveError(7);  // the result of an earlier attempt
        scope.dlg.StatusLights().UpdateStatusLights(false, CStatusLights::kKeepAlive, true);
        // The members not named keep their defaults: the protocol is ping and the duty waits for
        // dial-up. Tests that want neither condition must change them.
        m_group->Options() = {.keepAlive = true, .pingHost = "127.0.0.1"};
    }
    // A tick that did nothing leaves the last result and the light as they were.
    void ExpectNothingDone() {
        EXPECT_FALSE(m_group->Running());
        EXPECT_EQ(scope.dlg.KeepAliveError(), 7);
        EXPECT_EQ(scope.dlg.StatusLights().State(CStatusLights::kKeepAlive), CStatusLights::kError);
    }

    CDlgTestScope scope;
    CKeepAliveGroup* m_group = nullptr;
};

// Keeps every notice in the order told, so a test can count them and look at the newest.
class CRecordingNotices : public IDesktopNotices {
public:
    void ShowNotice(ENotice notice, const std::string& summary, const std::string& body) override {
        told.push_back({notice, summary, body});
    }
    struct CNotice {
        ENotice notice;
        std::string summary, body;
    };
    std::vector<CNotice> told;
};

// Only a failure after an attempt that worked is told to the desktop: a link that never worked
// is no news, and a link that stays down is told once.
TEST_F(KeepAliveGroupTest, AFailureAfterAWorkingAttemptIsToldOnce) {
    CRecordingNotices notices;
    scope.dlg.SetDesktopNotices(&notices);
    // A record of the test's own, apart from the group's, so it starts with no attempt that worked
    // and the attempts run without any engine.
    CKeepAliveRecord record(scope.dlg);
    struct {
        int errorCode;
        bool told;
        const char* text;
    } const attempts[] = {{10060, false, ""}, {0, false, ""},    {10060, true, ""},
                          {10060, false, ""}, {0, false, ""},    {0, false, ""},
                          {3, true, "The function 'sendto' returned error 10051"}};
    // The rows build on each other, since one record takes them all. Row 1 fails before anything
    // worked and is silent, row 2 works, row 3 is told, row 4 repeats the failure silently, and
    // the two successes before row 7 make its failure news again.
    for (const auto& attempt : attempts) {
        const std::size_t before = notices.told.size();
        record.EndAttempt(attempt.errorCode, attempt.text);
        EXPECT_EQ(scope.dlg.KeepAliveError(), attempt.errorCode);
        // An ASSERT, because back() below needs at least one notice in the list.
        ASSERT_EQ(notices.told.size(), before + (attempt.told ? 1 : 0)) << attempt.errorCode;
        if (!attempt.told) continue;
        EXPECT_EQ(notices.told.back().notice, IDesktopNotices::kKeepAliveFailed);
        EXPECT_EQ(notices.told.back().summary, "KeepAlive");
        // The engine's own message, or the text of the socket error the code is.
        const std::string body = *attempt.text
                                     ? attempt.text
                                     : "returned error " + std::to_string(attempt.errorCode);
        EXPECT_NE(notices.told.back().body.find(body), std::string::npos);
    }
    // The fixture's window outlives the local notices, so it must let go of them before they are
    // destroyed.
    scope.dlg.SetDesktopNotices(nullptr);
}

TEST_F(KeepAliveGroupTest, TicksThatAreHeldBack) {
    m_group->Options().keepAlive = false;
    scope.dlg.KeepAlive();
    ExpectNothingDone();

    m_group->Options().keepAlive = true;
    CFakeDialUp dialUp;
    scope.dlg.SetDialUp(dialUp);
    scope.dlg.KeepAlive();  // no dial-up connection is active
    ExpectNothingDone();
    // With the connection active, dialling is the only thing left that can hold the tick back.
    dialUp.active = dialUp.dialling = true;
    scope.dlg.KeepAlive();
    ExpectNothingDone();
}

TEST_F(KeepAliveGroupTest, NoPingWhileAnotherIcmpFunctionRuns) {
    // Takes the dial-up condition away, so that only the running function can hold the ping back.
    m_group->Options().onlyWhenRasActive = false;
    for (int index : {CTarnwickDlg::kPing, CTarnwickDlg::kTraceRoute}) {
        scope.dlg.SetFunction(index, {.running = [] { return true; }});
        scope.dlg.KeepAlive();
        ExpectNothingDone();
        // Clears the function again, so the next turn tests the other one alone.
        scope.dlg.SetFunction(index, {});
    }
}

// Timer 3 runs every "Keep Alive Timeout" minutes; a time-out of no minutes starts no timer.
TEST_F(KeepAliveGroupTest, ATimeOutOfNoMinutesCannotStartTheTimer) {
    CRecordingBox box;
    for (const std::int32_t minutes : {1, 0, -3}) {
        m_group->Options().timeout = minutes;
        m_group->OnSettingsClosed();
    }
    // Three time-outs but two messages: 1 minute starts the timer, while 0 and -3 are each told.
    EXPECT_EQ(box.texts, (std::vector<std::string>(2, "Cannot start a timer for KeepAlive")));
}

TEST(KeepAliveOptionsPageTest, EnablingFollowsTheCheckBoxAndTheAction) {
    using E = CKeepAliveOptionsPage::CEnabling;
    struct {
        bool on;
        int protocol;
        E expected;
    } cases[] = {
        {false, 0, {}},
        {false, 1, {}},
        {true, 0, {true, true, true, true, false}},
        {true, 1, {true, true, true, false, true}},
    };
    CDlgTestScope scope;
    CKeepAliveOptions running;
    CKeepAliveOptionsPage page(scope.settings, running);
    // One page serves all rows. The values are set directly, not through the setters, so this
    // checks the computed state and not the change signal.
    for (const auto& c : cases) {
        page.Values().keepAlive = c.on;
        page.Values().protocol = c.protocol;
        EXPECT_EQ(page.Enabling(), c.expected) << c.on << c.protocol;
    }
}

// The inner block ends the page's life early, so that what its destructor wrote can be compared
// while the settings and the running options still exist.
TEST(KeepAliveOptionsPageTest, ReadsDefaultsOffersRecentTimeHostsAndWritesOnDestruction) {
    CDlgTestScope scope;
    // The first item loses its blanks, "time.example" is dropped for the same reason as its
    // upper-case twin, and "after" is never reached.
    scope.settings.SetText("Time", "Recent List",
                           " time.example.net ;TIME.example;time.example; ntp.test;;after;");
    CKeepAliveOptions running;
    {
        CKeepAliveOptionsPage page(scope.settings, running);
        EXPECT_EQ(page.Values(), CKeepAliveOptions{});
        EXPECT_EQ(page.Values().timeout, 15);
        EXPECT_TRUE(page.Values().onlyWhenRasActive);
        // "TIME.example" begins "time.example.net" already listed; the empty item ends the list.
        EXPECT_EQ(page.TimeHosts(), (std::vector<std::string>{"time.example.net", "ntp.test"}));
        page.Values() = {.keepAlive = true, .timeout = 30, .protocol = 1, .timeHost = "ntp.test"};
    }
    const CKeepAliveOptions expected{
        .keepAlive = true, .timeout = 30, .protocol = 1, .timeHost = "ntp.test"};
    EXPECT_EQ(running, expected);
    CKeepAliveOptions stored;
    // A fresh object read from the settings proves that the values were stored there too, not just
    // copied into the running options.
    stored.Read(scope.settings);
    EXPECT_EQ(stored, expected);
}

// Several activities can be on at once but only one is shown. The rows fix the rank: dialling
// before mail, keep-alive before a running client function, and idle when nothing is active.
TEST(StatusLightsTest, TrayTipAndPictureShowTheFirstActivity) {
    struct {
        int active;
        bool busy;
        const char* tip;
        CStatusLights::ETrayActivity picture;
    } cases[] = {
        {0, false, "Tarnwick", CStatusLights::kTrayIdle},
        {0, true, "A client function is active!", CStatusLights::kTrayFunction},
        {CStatusLights::kKeepAlive, true, "I'm keeping your connection alive!",
         CStatusLights::kTrayKeepAlive},
        {CStatusLights::kKeepAlive | CStatusLights::kMail, false, "I'm checking for new mail!",
         CStatusLights::kTrayMail},
        {CStatusLights::kDialling | CStatusLights::kMail, false, "I'm dialing your connection!",
         CStatusLights::kTrayDialling},
    };
    for (const auto& c : cases) {
        // New lights for each row, so no activity is left on from the row before.
        CStatusLights lights;
        lights.UpdateStatusLights(true, c.active);
        EXPECT_EQ(lights.TrayTip(c.busy), c.tip) << c.active;
        EXPECT_EQ(lights.TrayActivity(c.busy), c.picture) << c.active;
    }
}

}  // namespace

// Opening the Settings sheet forgets the last attempt's failure: the light goes dark. A timer that
// cannot start (an interval of 0 minutes) is told without an icon when the sheet closes.
TEST_F(KeepAliveGroupTest, TheSettingsSheetClearsTheErrorAndTellsATimerThatCannotStart) {
    m_group->OnSettingsOpened();
    // The fixture had planted error 7 and an error light, so both values checked here are real
    // changes.
    EXPECT_EQ(scope.dlg.KeepAliveError(), 0);
    EXPECT_EQ(scope.dlg.StatusLights().State(CStatusLights::kKeepAlive), CStatusLights::kDark);

    CRecordingBox box;
    m_group->Options().timeout = 0;
    m_group->OnSettingsClosed();
    EXPECT_EQ(box.texts, (std::vector<std::string>{"Cannot start a timer for KeepAlive"}));
    EXPECT_EQ(box.icons, (std::vector<EMessageIcon>{EMessageIcon::None}));
}
