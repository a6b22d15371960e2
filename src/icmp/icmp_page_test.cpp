/*
 * Runs the Ping and TraceRoute pages against a test dialog and its settings, without a real view.
 * The tests follow a value through its stations: stored setting, controls, fields, parameter
 * string and back to the settings when the page is destroyed. Since that write comes with the
 * destructor, tests that check it close the page in an inner block first. The number vectors
 * follow the field tables: timeout, delay, packets and packet size for Ping; timeout, first hop,
 * last hop, packet size, probes at once, delay and rounds for TraceRoute.
 */
#include <gtest/gtest.h>

#include <memory>

#include "icmp/ping_page.h"
#include "icmp/trace_route_page.h"
#include "platform/event_loop.h"
#include "platform/settings_store.h"
#include "platform/test_support.h"
#include "shell/tarnwick_dlg.h"
#include "shell/test_dlg_scope.h"
#include "shell/test_main_view.h"

namespace {

class IcmpPageTest : public ::testing::Test {
protected:
    // The settings file as a page finds it at its start.
    void Store(const char* section, const char* name, std::int32_t value) {
        settings.SetNumber(section, name, value);
    }

    // Must stay the first member: the references below are bound to its parts, and members are
    // initialized in the order of their declaration.
    CDlgTestScope scope;
    CSettings& settings = scope.settings;
    CQuietView& view = scope.view;
    CTarnwickDlg& dlg = scope.dlg;
};

// The settings hold nothing for the pages yet, so the values are the defaults of the field tables
// and of the check boxes.
TEST_F(IcmpPageTest, DefaultsOfBothPages) {
    CPingPage ping(dlg.Settings(), dlg.HostInput());
    EXPECT_EQ(ping.Controls().host, "");
    EXPECT_EQ(ping.Timeout(), 15);
    EXPECT_EQ(ping.Delay(), 1000);
    EXPECT_EQ(ping.Packets(), 3);
    EXPECT_EQ(ping.PacketSize(), 64);
    EXPECT_TRUE(ping.Fields().resolveAddresses);
    EXPECT_FALSE(ping.Fields().dontFragment);
    CTraceRoutePage trace(dlg.Settings(), dlg.HostInput());
    EXPECT_EQ(trace.Timeout(), 5);
    EXPECT_EQ(trace.FirstHop(), 1);
    EXPECT_EQ(trace.LastHop(), 15);
    EXPECT_EQ(trace.PacketSize(), 64);
    EXPECT_EQ(trace.ProbesAtOnce(), 256);
    EXPECT_EQ(trace.Controls().numbers,
              (std::vector<std::int32_t>{5, 1, 15, 64, 256, 1000, 0}));
    EXPECT_FALSE(trace.KeepTracing());
    EXPECT_FALSE(trace.ShowChart());
    EXPECT_FALSE(ping.KeepPinging());
}

TEST_F(IcmpPageTest, LeavingAFieldClampsIt) {
    struct Case {
        int field;
        std::int32_t typed;
        std::int32_t shown;
    };
    // Values just outside a range go to its nearest end. A packet size of -1 becomes 8 here, since
    // leaving a field compares signed numbers; the store request would make it 8192. The last case
    // lies in range and must stay.
    const Case cases[] = {
        {CPingPage::kTimeout, 0, 1},          {CPingPage::kTimeout, 1000, 999},
        {CPingPage::kDelay, 50, 100},         {CPingPage::kDelay, 10001, 10000},
        {CPingPage::kPackets, 1000, 999},     {CPingPage::kPackets, -3, 1},
        {CPingPage::kPacketSize, 9000, 8192}, {CPingPage::kPacketSize, 7, 8},
        {CPingPage::kPacketSize, -1, 8},      {CPingPage::kPacketSize, 500, 500},
    };
    CPingPage page(dlg.Settings(), dlg.HostInput());
    int shows = 0;
    // Counts the change signals. The direct writes through EditControls give none, so what is
    // counted comes from OnKillFocusNumber.
    page.Changed().Connect([&] { ++shows; });
    int clamped = 0;
    for (const Case& c : cases) {
        page.EditControls().numbers[c.field] = c.typed;
        page.OnKillFocusNumber(c.field);
        EXPECT_EQ(page.Controls().numbers[c.field], c.shown) << c.field << " " << c.typed;
        if (c.typed != c.shown) ++clamped;
    }
    // Nine of the ten cases are clamped. The last one, 500, does change the fields but not the
    // controls, so it must give no signal.
    EXPECT_EQ(shows, clamped);  // a view hears of every clamp that changes what it shows
}

// Store and show are separate steps: the first brings trimmed and clamped values into the fields
// and leaves the widgets alone, the second brings them to the controls.
TEST_F(IcmpPageTest, StoreRequestTrimsTheHostAndClampsEveryField) {
    CTraceRoutePage page(dlg.Settings(), dlg.HostInput());
    page.EditControls().host = "  host.example\t";
    page.EditControls().numbers = {0, 0, 100, -5};
    page.OnStore();
    EXPECT_EQ(page.Fields().host, "host.example");
    // A negative packet size counts as above the range in the store request.
    EXPECT_EQ(page.Fields().numbers, (std::vector<std::int32_t>{1, 1, 99, 8192}));
    EXPECT_EQ(page.Controls().numbers[CTraceRoutePage::kPacketSize], -5);  // not shown yet
    page.OnShow();
    EXPECT_EQ(page.Controls().numbers, (std::vector<std::int32_t>{1, 1, 99, 8192}));
}

// A stored start hop of 0 survives the page's start, as its table entry is not clamped there,
// while the other values out of range go to their nearest end: 0 to 1, 200 to 99, 1 to 8 and 2000
// to 1024. The store request then clamps the hop as well, to 1.
TEST_F(IcmpPageTest, PageStartClampsAllButTheFirstHop) {
    Store("TraceRoute", "Timeout", 0);
    Store("TraceRoute", "Start Hop", 0);
    Store("TraceRoute", "Hops", 200);
    Store("TraceRoute", "Packet Size", 1);
    Store("TraceRoute", "Probes At Once", 2000);
    Store("Ping", "Delay", 20000);
    Store("Ping", "Number of Pings", 0);
    CTraceRoutePage trace(dlg.Settings(), dlg.HostInput());
    EXPECT_EQ(trace.Controls().numbers,
              (std::vector<std::int32_t>{1, 0, 99, 8, 1024, 1000, 0}));
    trace.OnStore();
    EXPECT_EQ(trace.FirstHop(), 1);
    CPingPage ping(dlg.Settings(), dlg.HostInput());
    EXPECT_EQ(ping.Delay(), 10000);
    EXPECT_EQ(ping.Packets(), 1);
}

TEST_F(IcmpPageTest, RecentListLoading) {
    struct Case {
        const char* stored;
        std::vector<std::string> items;
    };
    // Reading ends at the first empty item, so "c" is lost behind ";;". Items are trimmed, a
    // repeat that differs in case alone is dropped, and the list ends after ten entries.
    const Case cases[] = {
        {"a;b;;c;", {"a", "b"}},
        {"host.example;HOST.example;", {"host.example"}},
        {" spaced ;\tnext\t;", {"spaced", "next"}},
        {"", {}},
        {"1;2;3;4;5;6;7;8;9;10;11;", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const Case& c : cases) {
        // Has to be set anew for each case, before the page is made: the page reads the list in
        // its constructor and writes its own version back at the end of the pass.
        settings.SetText("Ping", "Recent List", c.stored);
        CPingPage page(dlg.Settings(), dlg.HostInput());
        EXPECT_EQ(page.RecentList().Items(), c.items) << c.stored;
    }
}

// Values typed but not stored must still reach the settings, because the destructor takes the
// controls.
TEST_F(IcmpPageTest, PageEndWritesEveryValueFromTheControls) {
    {
        CPingPage page(dlg.Settings(), dlg.HostInput());
        page.EditControls().host = "typed";
        page.EditControls().numbers = {20, 500, 7, 128};
        page.EditControls().resolveAddresses = false;
        page.EditControls().dontFragment = true;
        // Added first and with blanks around it, so the stored text "a;b;" shows both that entries
        // are trimmed and that the newest one comes first.
        page.Fields().host = " b ";
        page.RecentList().Add(page.Fields().host);
        page.Fields().host = "a";
        page.RecentList().Add(page.Fields().host);
    }
    EXPECT_EQ(settings.GetNumber("Ping", "Timeout", 0), 20);
    EXPECT_EQ(settings.GetNumber("Ping", "Delay", 0), 500);
    EXPECT_EQ(settings.GetNumber("Ping", "Number of Pings", 0), 7);
    EXPECT_EQ(settings.GetNumber("Ping", "Packet Size", 0), 128);
    // The fallback 9 is a value the page does not write, so a 0 or 1 read here proves that the key
    // is there.
    EXPECT_EQ(settings.GetNumber("Ping", "Resolve IP Addresses", 9), 0);
    EXPECT_EQ(settings.GetNumber("Ping", "Don't Fragment", 9), 1);
    EXPECT_EQ(settings.GetText("Ping", "Recent List"), "a;b;");
    CPingPage again(dlg.Settings(), dlg.HostInput());
    EXPECT_EQ(again.Controls().numbers, (std::vector<std::int32_t>{20, 500, 7, 128}));
    EXPECT_FALSE(again.Fields().resolveAddresses);
    EXPECT_TRUE(again.Fields().dontFragment);
}

TEST_F(IcmpPageTest, CommandLineKeys) {
    struct Case {
        const char* section;
        const char* parameters;
        std::string host;
        std::vector<std::int32_t> numbers;  // after the show request
    };
    // The first of two equal keys wins (Timeout=7 before Timeout=8). An empty value counts as 0
    // and is then clamped to 1, a negative timeout leaves the default 15, and "Packets" without a
    // value ends at 1 instead of the default 3. "Start With Hop" goes before "Start From Hop",
    // wherever it stands in the string.
    const Case cases[] = {
        {"Ping",
         "Ping://host.example?Timeout=5?Packets=3?Delay=200?Packet Size=100",
         "host.example",
         {5, 200, 3, 100}},
        {"Ping", "Ping://h?Timeout=-5?Packets", "h", {15, 1000, 1, 64}},
        {"Ping", "Ping://h?Timeout=?Delay=0?Packet Size=99999", "h", {1, 100, 3, 8192}},
        {"Ping", "Ping://?Timeout=7?Timeout=8", "", {7, 1000, 3, 64}},
        {"TraceRoute", "TraceRoute://t?Start With Hop=3?End With Hop=10", "t", {5, 3, 10, 64, 256, 1000, 0}},
        {"TraceRoute", "TraceRoute://t?Start From Hop=4", "t", {5, 4, 15, 64, 256, 1000, 0}},
        {"TraceRoute", "TraceRoute://t?Start From Hop=4?Start With Hop=6", "t", {5, 6, 15, 64, 256, 1000, 0}},
        // With "Start With Hop" given, "Start From Hop" is not looked at.
        {"TraceRoute", "TraceRoute://t?Start From Hop=4?Start With Hop=x", "t", {5, 1, 15, 64, 256, 1000, 0}},
        {"TraceRoute",
         "TraceRoute://t?Start With Hop=0?End With Hop=100?Timeout=2",
         "t",
         {2, 1, 99, 64, 256, 1000, 0}},
        {"TraceRoute", "TraceRoute://t?Probes At Once=1", "t", {5, 1, 15, 64, 1, 1000, 0}},
        {"TraceRoute", "TraceRoute://t?Probes At Once=0", "t", {5, 1, 15, 64, 1, 1000, 0}},
        {"TraceRoute", "TraceRoute://t?Keep Tracing?Delay=50?Rounds=2000000", "t",
         {5, 1, 15, 64, 256, 100, 1000000}},
        {"TraceRoute", "TraceRoute://t?Delay=20000?Rounds=-1", "t", {5, 1, 15, 64, 256, 10000, 0}},
    };
    for (const Case& c : cases) {
        settings.DeleteSection(c.section);  // what the page before wrote at its end
        std::unique_ptr<CIcmpPage> page;
        if (std::string_view(c.section) == "Ping") {
            page = std::make_unique<CPingPage>(dlg.Settings(), dlg.HostInput());
        } else {
            page = std::make_unique<CTraceRoutePage>(dlg.Settings(), dlg.HostInput());
        }
        // The store request must come before the parameters: it copies the controls over the
        // fields and would wipe out what ReadCommandLine has set. The show request then clamps the
        // result and brings it to the controls.
        page->OnStore();
        page->ReadCommandLine(c.parameters);
        page->OnShow();
        EXPECT_EQ(page->Controls().host, c.host) << c.parameters;
        EXPECT_EQ(page->Controls().numbers, c.numbers) << c.parameters;
    }
}

// A kept run is asked for in each parameter string; the page keeps it, and Show Chart, in its
// section for the next start.
TEST_F(IcmpPageTest, KeptRunSwitchesAndTheChartToggle) {
    {
        CTraceRoutePage trace(dlg.Settings(), dlg.HostInput());
        trace.ReadCommandLine("TraceRoute://t?Keep Tracing?Rounds=5");
        trace.OnShow();
        EXPECT_TRUE(trace.KeepTracing());
        EXPECT_EQ(trace.GetParameterString(),
                  "TraceRoute://t?Timeout=5?Start From Hop=1?End With Hop=15?Packet Size=64"
                  "?Probes At Once=256?Keep Tracing?Delay=1000?Rounds=5");
        int changes = 0;
        // Connected after the parameters are in, so it counts the signals of the toggle alone:
        // one, although both copies change.
        trace.Changed().Connect([&] { ++changes; });
        trace.SetShowChart(true);
        EXPECT_EQ(changes, 1);
        // Neither a store nor a show request ran after the toggle, so it must have set the fields
        // itself.
        EXPECT_TRUE(trace.Fields().chart);
        CPingPage ping(dlg.Settings(), dlg.HostInput());
        ping.ReadCommandLine("Ping://p?Keep Pinging");
        ping.OnShow();
        EXPECT_TRUE(ping.KeepPinging());
        EXPECT_EQ(ping.GetParameterString(),
                  "Ping://p?Timeout=15?Delay=1000?Packets=3?Packet Size=64?Keep Pinging");
    }
    // Both pages are gone by now, and their destructors have written the section. A new page then
    // starts with the kept run and the chart on.
    EXPECT_EQ(settings.GetNumber("TraceRoute", "Keep Tracing", 0), 1);
    EXPECT_EQ(settings.GetNumber("TraceRoute", "Show Chart", 0), 1);
    EXPECT_EQ(settings.GetNumber("Ping", "Keep Pinging", 0), 1);
    CTraceRoutePage trace(dlg.Settings(), dlg.HostInput());
    EXPECT_TRUE(trace.KeepTracing());
    EXPECT_TRUE(trace.ShowChart());
    // Without the switch the string asks for today's trace.
    trace.ReadCommandLine("TraceRoute://t");
    trace.OnShow();
    // The new page had loaded the kept run as on, so reading a string without the switch has to
    // turn it off, not just leave it alone.
    EXPECT_FALSE(trace.KeepTracing());
    EXPECT_EQ(trace.GetParameterString().find("Keep"), std::string::npos);
}

TEST_F(IcmpPageTest, AfterRunFillsAnEmptyHostFromTheRecentList) {
    settings.SetText("TraceRoute", "Recent List", "first.example;second.example;");
    CTraceRoutePage page(dlg.Settings(), dlg.HostInput());
    int focus = 0;
    page.Changed().Connect([&] { ++focus; });
    // The host is empty at this point, so the newest recent entry goes into both copies. In the
    // second run a host is there and must not be replaced.
    page.OnAfterRun();
    EXPECT_EQ(page.Controls().host, "first.example");
    EXPECT_EQ(page.Fields().host, "first.example");
    page.EditControls().host = "typed.example";
    page.OnAfterRun();
    EXPECT_EQ(page.Controls().host, "typed.example");
    EXPECT_EQ(page.Focus(), CFunctionPage::EFocus::kHost);
    // The second run changes neither the host nor the focus value, yet it must signal, or a view
    // would not set the focus again.
    EXPECT_EQ(focus, 2);  // the focus is asked for again after each run
}

// The page is made once and sees the switch go off later, after OnInitDialog has read the settings
// again, so it must look at the dialog's current options and not at a copy from its start.
TEST_F(IcmpPageTest, TypingAnAddressKeepsItsHostWhenSplittingIsOn) {
    settings.SetSwitch("Options", "Smart Address Splitting", true);
    dlg.OnInitDialog();
    CPingPage page(dlg.Settings(), dlg.HostInput());
    page.EditControls().host = "mailto:joe@host.example";
    page.OnHostEditChange();
    EXPECT_EQ(page.Controls().host, "host.example");
    page.EditControls().host = "plain.example";
    page.OnHostEditChange();
    // There is nothing to split in a plain name, but the typed text must still reach the fields.
    EXPECT_EQ(page.Fields().host, "plain.example");

    settings.SetSwitch("Options", "Smart Address Splitting", false);
    dlg.OnInitDialog();
    page.EditControls().host = "joe@host.example";
    page.OnHostEditChange();
    EXPECT_EQ(page.Controls().host, "joe@host.example");
}

}  // namespace
