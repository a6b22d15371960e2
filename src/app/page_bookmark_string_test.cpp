// The bookmark string of every function page, from what its controls hold, and the same
// string read back into a fresh page through its command-line keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dns/ns_lookup_page.h"
#include "dns/search_types.h"
#include "icmp/ping_page.h"
#include "icmp/trace_route_page.h"
#include "netscan/net_scanner_page.h"
#include "shell/test_dlg_scope.h"
#include "tcpquery/finger_page.h"
#include "tcpquery/quote_of_day_page.h"
#include "tcpquery/whois_page.h"
#include "timesync/time_page.h"

namespace {

struct Case {
    const char* expected;
    std::function<std::unique_ptr<CFunctionPage>(CDlgTestScope&)> make;
    std::function<void(CFunctionPage&)> fill;  // sets the page's controls
};

template <typename TPage>
std::unique_ptr<CFunctionPage> Make(CDlgTestScope& scope) {
    return std::make_unique<TPage>(scope.settings, scope.dlg.HostInput());
}

template <typename TPage>
Case On(const char* expected, std::function<void(TPage&)> fill) {
    return {expected, &Make<TPage>,
            [fill](CFunctionPage& page) { fill(static_cast<TPage&>(page)); }};
}

void SetLookUp(CNSLookUpPage& page, std::string_view type, int protocol) {
    CNSLookUpPage::CFields& values = page.EditControls();
    values.nameServer = " 10.0.0.53";
    values.query = "mailhost ";
    values.typeOfSearch = type;
    values.protocol = protocol;
}

const Case kCases[] = {
    On<CPingPage>("Ping://10.0.0.1?Timeout=5?Delay=1000?Packets=4?Packet Size=64",
                  [](CPingPage& page) {
                      page.EditControls().host = " 10.0.0.1 ";
                      page.EditControls().numbers = {5, 1000, 4, 64};
                  }),
    // The store request clamps the fields to their ranges.
    On<CPingPage>("Ping://h?Timeout=1?Delay=10000?Packets=999?Packet Size=8",
                  [](CPingPage& page) {
                      page.EditControls().host = "h";
                      page.EditControls().numbers = {0, 20000, 1000, 7};
                  }),
    On<CTraceRoutePage>(
        "TraceRoute://t.example?Timeout=2?Start From Hop=3?End With Hop=20?Packet Size=100"
        "?Probes At Once=16",
        [](CTraceRoutePage& page) {
            page.EditControls().host = "t.example";
            page.EditControls().numbers = {2, 3, 20, 100, 16, 500, 0};
        }),
    // A kept trace writes its delay and rounds with its switch.
    On<CTraceRoutePage>(
        "TraceRoute://t.example?Timeout=2?Start From Hop=3?End With Hop=20?Packet Size=100"
        "?Probes At Once=16?Keep Tracing?Delay=500?Rounds=60",
        [](CTraceRoutePage& page) {
            page.EditControls().host = "t.example";
            page.EditControls().numbers = {2, 3, 20, 100, 16, 500, 60};
            page.EditControls().keep = true;
        }),
    On<CFingerPage>("Finger://h.example?Query=user",
                    [](CFingerPage& page) {
                        page.OnHostEdited(" h.example ");
                        page.OnQueryEdited("user");
                    }),
    On<CFingerPage>("Finger://?Query=user", [](CFingerPage& page) { page.OnQueryEdited("user"); }),
    On<CWhoIsPage>("WhoIs://whois.example?Query=example.net",
                   [](CWhoIsPage& page) {
                       page.OnHostEdited("whois.example");
                       page.OnQueryEdited("example.net");
                   }),
    On<CNSLookUpPage>("NSLookUp://10.0.0.53?Query=mailhost?Type Of Search=MX?Protocol=UDP",
                      [](CNSLookUpPage& page) { SetLookUp(page, "MX - Mail exchange", 0); }),
    On<CNSLookUpPage>("NSLookUp://10.0.0.53?Query=mailhost?Type Of Search=GetHostByX?Protocol=UDP",
                      [](CNSLookUpPage& page) { SetLookUp(page, kGetHostByX, 0); }),
    On<CNSLookUpPage>(
        "NSLookUp://10.0.0.53?Query=mailhost?Type Of Search=AXFR?Protocol=TCP",
        [](CNSLookUpPage& page) { SetLookUp(page, "AXFR - Transfer of an entire zone", 1); }),
    On<CQuoteOfDayPage>("Quote Of The Day://q.example",
                        [](CQuoteOfDayPage& page) { page.OnHostEdited("q.example "); }),
    On<CTimePage>("Time://10.0.0.2?Service=SNTP?Synchronize Local Clock",
                  [](CTimePage& page) {
                      page.OnServerEdited("10.0.0.2");
                      page.OnServiceClicked(CTimePage::kSntp);
                      page.OnSynchronizeClicked(true);
                  }),
    On<CTimePage>("Time://time.example?Service=Daytime",
                  [](CTimePage& page) {
                      page.OnServerEdited("time.example");
                      page.OnServiceClicked(CTimePage::kDaytime);
                  }),
    On<CNetScannerPage>(
        "NetScanner://10.0.0.1 - 10.0.0.9?Port Range=1 - 1024?Type Of Scan=Scan Ports"
        "?Probes At Once=1",
        [](CNetScannerPage& page) {
            page.EditControls().addressText = "10.0.0.1 - 10.0.0.9";
            page.EditControls().portText = " 1 - 1024";
            page.EditControls().typeOfScan = CNetScannerPage::kScanPorts;
            page.EditControls().probesAtOnce = 1;
        }),
    // The number of probes at once is kept within 1 to 1024.
    On<CNetScannerPage>("NetScanner://hosts.txt?Port Range=?Type Of Scan=Ping Addresses"
                        "?Probes At Once=1024",
                        [](CNetScannerPage& page) {
                            page.EditControls().addressText = "hosts.txt";
                            page.EditControls().portText = "";
                            page.EditControls().typeOfScan = CNetScannerPage::kPingAddresses;
                            page.EditControls().probesAtOnce = 5000;
                        }),
};

TEST(PageBookmarkString, EveryPageWritesItsStoredFields) {
    for (const Case& c : kCases) {
        CDlgTestScope scope;
        auto page = c.make(scope);
        c.fill(*page);
        EXPECT_EQ(page->GetParameterString(), c.expected);
    }
}

// A fresh page (with its defaults) given the string as a command line writes the same
// string again: every key a page writes is one its command line reads.
TEST(PageBookmarkString, AFreshPageReadsBackWhatAPageWrote) {
    for (const Case& c : kCases) {
        CDlgTestScope scope;
        auto fresh = c.make(scope);
        fresh->OnStore();
        fresh->ReadCommandLine(c.expected);
        fresh->OnShow();
        EXPECT_EQ(fresh->GetParameterString(), c.expected) << "read back";
    }
}

}  // namespace
