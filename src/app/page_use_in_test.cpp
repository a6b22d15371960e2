// "Use in" and "Paste in" on the real page models: every target's field takes the text in place
// of what it held, as typed there (a "user@host" is split), the page's view is told, the target's
// tab is shown, and the page's other field keeps its text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dns/ns_lookup_page.h"
#include "icmp/ping_page.h"
#include "icmp/trace_route_page.h"
#include "netscan/net_scanner_page.h"
#include "shell/context_menu.h"
#include "shell/output_commands.h"
#include "shell/test_dlg_scope.h"
#include "tcpquery/finger_page.h"
#include "tcpquery/quote_of_day_page.h"
#include "tcpquery/whois_page.h"
#include "timesync/time_page.h"

namespace {

struct CPages {
    explicit CPages(CDlgTestScope& scope)
        : ping(scope.settings, scope.dlg.HostInput()),
          traceRoute(scope.settings, scope.dlg.HostInput()),
          finger(scope.settings, scope.dlg.HostInput()),
          whois(scope.settings, scope.dlg.HostInput()),
          lookUp(scope.settings, scope.dlg.HostInput()),
          quote(scope.settings, scope.dlg.HostInput()),
          time(scope.settings, scope.dlg.HostInput()),
          scanner(scope.settings, scope.dlg.HostInput()) {
        CFunctionPage* pages[] = {&ping,   &traceRoute, &finger, &whois,
                                  &lookUp, &quote,      &time,   &scanner};
        for (int index = 0; index < 8; ++index) {
            scope.dlg.SetFunction(index, {.page = pages[index]});
        }
        scope.dlg.SelectFunction(CTarnwickDlg::kDBScanner);
    }
    CPingPage ping;
    CTraceRoutePage traceRoute;
    CFingerPage finger;
    CWhoIsPage whois;
    CNSLookUpPage lookUp;
    CQuoteOfDayPage quote;
    CTimePage time;
    CNetScannerPage scanner;
};

struct CUseCase {
    int command;  // a "Use in" command; the "Paste in" command of the same target does the same
    int function;
    // The target field and the page's other field (empty for a page with one field).
    std::function<std::string(const CPages&)> field;
    std::function<std::string(const CPages&)> other;
};

const CUseCase kCases[] = {
    {32780, CTarnwickDlg::kPing, [](const CPages& p) { return p.ping.Controls().host; }, {}},
    {32781,
     CTarnwickDlg::kTraceRoute,
     [](const CPages& p) { return p.traceRoute.Controls().host; },
     {}},
    {32793, CTarnwickDlg::kFinger, [](const CPages& p) { return p.finger.Controls().host; },
     [](const CPages& p) { return p.finger.Controls().query; }},
    {32794, CTarnwickDlg::kWhoIs, [](const CPages& p) { return p.whois.Controls().host; },
     [](const CPages& p) { return p.whois.Controls().query; }},
    {32782, CTarnwickDlg::kNSLookUp, [](const CPages& p) { return p.lookUp.Controls().nameServer; },
     [](const CPages& p) { return p.lookUp.Controls().query; }},
    {32795, CTarnwickDlg::kQuoteOfDay, [](const CPages& p) { return p.quote.Controls().host; }, {}},
    {32796, CTarnwickDlg::kTime, [](const CPages& p) { return p.time.Controls().server; }, {}},
    {32787,
     CTarnwickDlg::kNetScanner,
     [](const CPages& p) { return p.scanner.Controls().addressText; },
     {}},
    {32788, CTarnwickDlg::kFinger, [](const CPages& p) { return p.finger.Controls().query; },
     [](const CPages& p) { return p.finger.Controls().host; }},
    {32789, CTarnwickDlg::kWhoIs, [](const CPages& p) { return p.whois.Controls().query; },
     [](const CPages& p) { return p.whois.Controls().host; }},
    {32791, CTarnwickDlg::kNSLookUp, [](const CPages& p) { return p.lookUp.Controls().query; },
     [](const CPages& p) { return p.lookUp.Controls().nameServer; }},
};

// The field of each page as the user left it before the command.
void FillFields(CPages& p) {
    p.ping.EditControls().host = p.traceRoute.EditControls().host = "old.example";
    p.finger.EditControls() = {.host = "old.example", .query = "old"};
    p.whois.EditControls().host = "old.example";
    p.whois.EditControls().query = "old";
    p.lookUp.EditControls().nameServer = "old.example";
    p.lookUp.EditControls().query = "old";
    p.quote.EditControls().host = "old.example";
    p.time.EditControls().server = "old.example";
    p.scanner.EditControls().addressText = "old.example";
    for (CFunctionPage* page :
         std::initializer_list<CFunctionPage*>{&p.ping, &p.traceRoute, &p.finger, &p.whois,
                                               &p.lookUp, &p.quote, &p.time, &p.scanner}) {
        page->OnStore();
    }
}

TEST(PageUseIn, EveryTargetFieldTakesTheTextAndItsTabIsShown) {
    for (const CUseCase& c : kCases) {
        const CContextMenu::CTarget* target = CContextMenu::Target(c.command);
        ASSERT_NE(target, nullptr);
        for (int command : {target->useIn, target->pasteIn}) {
            CDlgTestScope scope;
            CPages pages(scope);
            FillFields(pages);
            COutputCommands commands(scope.dlg);
            CFunctionPage* page = scope.dlg.Page(c.function);
            int told = 0;
            page->Changed().Connect([&told] { ++told; });

            EXPECT_TRUE(commands.UseIn(command, "10.20.30.40"));
            EXPECT_EQ(c.field(pages), "10.20.30.40") << command;
            EXPECT_GE(told, 1) << command;
            EXPECT_EQ(scope.dlg.SelectedFunction(), c.function) << command;
        }
    }
}

TEST(PageUseIn, TheOtherFieldKeepsItsText) {
    for (const CUseCase& c : kCases) {
        if (!c.other) continue;
        CDlgTestScope scope;
        CPages pages(scope);
        FillFields(pages);
        COutputCommands commands(scope.dlg);
        const std::string before = c.other(pages);
        commands.UseIn(c.command, "10.20.30.40");
        EXPECT_EQ(c.other(pages), before) << c.command;
    }
}

TEST(PageUseIn, TheTextIsTakenAsTypedThere) {
    CDlgTestScope scope;
    CPages pages(scope);
    FillFields(pages);
    COutputCommands commands(scope.dlg);
    // Smart address splitting (on by default) takes "user@host" apart in the Finger host.
    commands.UseIn(32793, "joe@host.example");
    EXPECT_EQ(pages.finger.Controls().host, "host.example");
    EXPECT_EQ(pages.finger.Controls().query, "joe");
    EXPECT_EQ(pages.finger.Fields().host, "host.example");
    // A mail address in the Ping host is cut down to its host.
    commands.UseIn(32780, "mailto:joe@ping.example");
    EXPECT_EQ(pages.ping.Controls().host, "ping.example");
}

TEST(PageUseIn, AnotherCommandIsNotAUseIn) {
    CDlgTestScope scope;
    CPages pages(scope);
    COutputCommands commands(scope.dlg);
    EXPECT_FALSE(commands.UseIn(CContextMenu::kCopy, "10.20.30.40"));
    EXPECT_EQ(scope.dlg.SelectedFunction(), CTarnwickDlg::kDBScanner);
}

}  // namespace
