// What a view bound to a page model hears: every page emits Changed() once after a request
// that changes what its controls show, their enabling or the focus, and nothing for a request
// that changes none of them or for an edit the view wrote itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "dbscan/db_scanner_page.h"
#include "dns/ns_lookup_page.h"
#include "icmp/ping_page.h"
#include "icmp/trace_route_page.h"
#include "netscan/net_scanner_page.h"
#include "shell/test_dlg_scope.h"
#include "tcpquery/finger_page.h"
#include "tcpquery/quote_of_day_page.h"
#include "tcpquery/whois_page.h"
#include "timesync/time_page.h"

namespace {

struct CPageCase {
    const char* name;
    std::function<std::unique_ptr<CFunctionPage>(CDlgTestScope&)> make;
    // A command line that changes the page's fields (none for DBScanner, which reads none).
    const char* parameters;
};

template <typename TPage>
CPageCase Page(const char* name, const char* parameters) {
    return {name,
            [](CDlgTestScope& scope) {
                return std::make_unique<TPage>(scope.settings, scope.dlg.HostInput());
            },
            parameters};
}

const CPageCase kPages[] = {
    Page<CPingPage>("Ping", "Ping://changed.example?Timeout=7"),
    Page<CTraceRoutePage>("TraceRoute", "TraceRoute://changed.example"),
    Page<CFingerPage>("Finger", "Finger://changed.example?Query=u"),
    Page<CWhoIsPage>("WhoIs", "WhoIs://changed.example"),
    Page<CNSLookUpPage>("NSLookUp", "NSLookUp://10.0.0.53?Query=changed.example"),
    Page<CQuoteOfDayPage>("QoD", "Quote Of The Day://changed.example"),
    Page<CTimePage>("Time", "Time://changed.example"),
    Page<CNetScannerPage>("NetScanner", "NetScanner://10.0.0.1 - 10.0.0.2"),
    Page<CDBScannerPage>("DBScanner", nullptr),
};

// Counts the emissions of one page.
struct CHeard {
    explicit CHeard(CFunctionPage& page) {
        page.Changed().Connect([this] { ++count; });
    }
    int Take() { return std::exchange(count, 0); }
    int count = 0;
};

TEST(PageChangeTest, EveryPageTellsWhatItsRequestsChange) {
    for (const CPageCase& c : kPages) {
        CDlgTestScope scope;
        std::unique_ptr<CFunctionPage> page = c.make(scope);
        CHeard heard(*page);

        page->OnStore();
        page->OnShow();  // the fields are shown already
        EXPECT_EQ(heard.Take(), 0) << c.name;

        page->Enable(false);
        EXPECT_EQ(heard.Take(), 1) << c.name;
        page->Enable(false);
        EXPECT_EQ(heard.Take(), 0) << c.name;
        page->Enable(true);
        EXPECT_EQ(heard.Take(), 1) << c.name;

        if (c.parameters) {
            page->ReadCommandLine(c.parameters);  // the fields, not yet the controls
            EXPECT_EQ(heard.Take(), 0) << c.name;
            page->OnShow();
            EXPECT_EQ(heard.Take(), 1) << c.name;
        }
        // After a run the page asks for the focus, also when it has it.
        page->OnAfterRun();
        page->OnAfterRun();
        EXPECT_EQ(heard.Take(), 2) << c.name;
    }
}

TEST(PageChangeTest, AnEditTheViewWroteIsNotToldBackUnlessThePageChangesIt) {
    CDlgTestScope scope;
    CFingerPage finger(scope.settings, scope.dlg.HostInput());
    CHeard heard(finger);
    finger.EditControls().query = "typed";
    finger.OnHostEdited("plain.example");
    EXPECT_EQ(heard.Take(), 0);
    finger.OnQueryEdited("joe@host.example");  // split into query and host, focus on the host
    EXPECT_EQ(heard.Take(), 1);
    EXPECT_EQ(finger.Controls().host, "host.example");
    EXPECT_EQ(finger.Focus(), CFunctionPage::EFocus::kHost);

    CPingPage ping(scope.settings, scope.dlg.HostInput());
    CHeard pingHeard(ping);
    ping.EditControls().host = "mailto:joe@ping.example";
    ping.OnHostEditChange();
    EXPECT_EQ(pingHeard.Take(), 1);
    EXPECT_EQ(ping.Controls().host, "ping.example");
}

TEST(PageChangeTest, ChoicesThatChangeWhichControlsAreEnabledAreTold) {
    CDlgTestScope scope;
    CNSLookUpPage lookUp(scope.settings, scope.dlg.HostInput());
    CHeard lookUpHeard(lookUp);
    lookUp.OnTypeSelected("AXFR - Transfer of an entire zone");  // TCP forced, protocol off
    EXPECT_EQ(lookUpHeard.Take(), 1);
    EXPECT_FALSE(lookUp.ControlStates().protocol.enabled);

    CTimePage time(scope.settings, scope.dlg.HostInput());
    CHeard timeHeard(time);
    time.OnServiceClicked(CTimePage::kDaytime);
    EXPECT_EQ(timeHeard.Take(), 1);
    EXPECT_FALSE(time.SynchronizeEnabled());

    CNetScannerPage scanner(scope.settings, scope.dlg.HostInput());
    CHeard scannerHeard(scanner);
    scanner.EditControls().typeOfScan = CNetScannerPage::kPingAddresses;
    scanner.OnScanTypeChanged();
    EXPECT_EQ(scannerHeard.Take(), 1);
    EXPECT_FALSE(scanner.ControlStates().portCombo.enabled);

    CDBScannerPage db(scope.settings, scope.dlg.HostInput());
    CHeard dbHeard(db);
    db.OnScanServices();
    db.Spin(CDBScannerPage::kEndWithService, -1);
    EXPECT_EQ(dbHeard.Take(), 2);
    EXPECT_EQ(db.Focus(), CFunctionPage::EFocus::kEndWithService);
}

TEST(PageChangeTest, ANetScannerChoiceFromADialogIsTold) {
    CDlgTestScope scope;
    CNetScannerPage scanner(scope.settings, scope.dlg.HostInput());
    CHeard heard(scanner);
    scanner.OnTextChosen(&CNetScannerValues::addressText, "10.0.0.1 - 10.0.0.9");
    EXPECT_EQ(heard.Take(), 1);
    EXPECT_EQ(scanner.Controls().addressText, "10.0.0.1 - 10.0.0.9");
    scanner.OnTextChosen(&CNetScannerValues::addressText, "10.0.0.1 - 10.0.0.9");
    EXPECT_EQ(heard.Take(), 0);
    scanner.OnTextChosen(&CNetScannerValues::hostsFile, "/tmp/hosts");
    EXPECT_EQ(scanner.Controls().hostsFile, "/tmp/hosts");
    EXPECT_EQ(heard.Take(), 1);
}

// The probes field, shown in both views, is enabled with the page.
TEST(PageChangeTest, TheNetScannerProbesFieldFollowsThePage) {
    CDlgTestScope scope;
    CNetScannerPage scanner(scope.settings, scope.dlg.HostInput());
    for (bool options : {false, true}) {
        scanner.EditControls().optionsView = options;
        scanner.OnOptionsChanged();
        scanner.Enable(false);
        EXPECT_EQ(scanner.ControlStates().probesAtOnce,
                  (CFunctionPage::CControlState{true, false}));
        scanner.Enable(true);
        EXPECT_EQ(scanner.ControlStates().probesAtOnce, (CFunctionPage::CControlState{true, true}));
    }
}

TEST(PageChangeTest, TheTimeClockHasASignalOfItsOwn) {
    CDlgTestScope scope;
    CTimePage time(scope.settings, scope.dlg.HostInput());
    CHeard heard(time);
    int ticks = 0;
    time.ClockChanged().Connect([&] { ++ticks; });
    time.SetClockText("1:02:03");
    time.SetClockText("1:02:03");
    time.SetClockText("1:02:04");
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(heard.Take(), 0);
}

}  // namespace
