#include "bookmarks/parameter_string.h"

#include <gtest/gtest.h>

#include "bookmarks/bookmark_pane.h"

namespace {

TEST(ParameterString, EachFunctionWritesItsKeysInOrder) {
    const std::pair<std::string, std::string> cases[] = {
        {BuildPingString({"10.0.0.1", 5, 1000, 4, 64}),
         "Ping://10.0.0.1?Timeout=5?Delay=1000?Packets=4?Packet Size=64"},
        {BuildPingString({"", -1, 0, 0, 0}), "Ping://?Timeout=-1?Delay=0?Packets=0?Packet Size=0"},
        {BuildTraceRouteString({"h", 3, 2, 30, 40}),
         "TraceRoute://h?Timeout=3?Start From Hop=2?End With Hop=30?Packet Size=40"},
        {BuildQueryString("Finger", {"host", "user"}), "Finger://host?Query=user"},
        {BuildQueryString("WhoIs", {"host:4343", ""}), "WhoIs://host:4343?Query="},
        {BuildNSLookUpString({"10.0.0.53", "mailhost", "MX - Mail exchange", 0}),
         "NSLookUp://10.0.0.53?Query=mailhost?Type Of Search=MX?Protocol=UDP"},
        {BuildNSLookUpString({"ns", "q", "Use Winsock Function GetHostByX", 1}),
         "NSLookUp://ns?Query=q?Type Of Search=GetHostByX?Protocol=TCP"},
        {BuildNSLookUpString({"ns", "q", "PTR - Domain name pointer", 2}),
         "NSLookUp://ns?Query=q?Type Of Search=PTR"},
        {BuildQuoteOfDayString({"qotd.host"}), "Quote Of The Day://qotd.host"},
        {BuildTimeString({"10.0.0.2", 2, 1}),
         "Time://10.0.0.2?Service=SNTP?Synchronize Local Clock"},
        {BuildTimeString({"t", 0, 0}), "Time://t?Service=Time"},
        {BuildTimeString({"t", -1, 0}), "Time://t"},
        {BuildNetScannerString({"10.0.0.1 - 10.0.0.9", "1 - 1024", 0}),
         "NetScanner://10.0.0.1 - 10.0.0.9?Port Range=1 - 1024?Type Of Scan=Scan Ports"},
        {BuildNetScannerString({"/etc/hosts", "", 1}),
         "NetScanner:///etc/hosts?Port Range=?Type Of Scan=Resolve Addresses"},
        {BuildNetScannerString({"a", "p", 3}), "NetScanner://a?Port Range=p"},
    };
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(ParameterString, WhatIsWrittenReadsBack) {
    CPingParameters ping;
    ReadPingKeys(BuildPingString({"h", 5, 1000, 4, 64}), ping);
    EXPECT_EQ(BuildPingString(ping), BuildPingString({"h", 5, 1000, 4, 64}));
    CNSLookUpParameters lookUp;
    ReadNSLookUpKeys("NSLookUp://ns?Query=q?Type Of Search=GetHostByX?Protocol=TCP", lookUp,
                     kBookmarkSearchTypes);
    EXPECT_EQ(lookUp.server, "ns");
    EXPECT_EQ(lookUp.searchType, "Use Winsock Function GetHostByX");
    EXPECT_EQ(lookUp.protocol, 1);
    CTimeParameters time;
    ReadTimeKeys("Time://10.0.0.2?Service=SNTP?Synchronize Local Clock", time);
    EXPECT_EQ(time.server, "10.0.0.2");
    EXPECT_EQ(time.service, 2);
    EXPECT_EQ(time.synchronize, 1);
    CNetScannerParameters scan;
    ReadNetScannerKeys(
        "NetScanner://1.2.3.4 - 1.2.3.9?Port Range=1 - 80?Type Of Scan=Ping Addresses", scan);
    EXPECT_EQ(scan.addresses, "1.2.3.4 - 1.2.3.9");
    EXPECT_EQ(scan.ports, "1 - 80");
    EXPECT_EQ(scan.scanType, 2);
}

TEST(ParameterString, AbsentOrMalformedKeysLeaveTheirFields) {
    CPingParameters ping{"old", 7, 8, 9, 10};
    ReadPingKeys("Ping://new?Timeout=-5?Delay=?Packets?Packet Size=6x?Packet Size=3", ping);
    EXPECT_EQ(ping.host, "new");
    EXPECT_EQ(ping.timeout, 7);      // a sign is no digit
    EXPECT_EQ(ping.delay, 1);        // an empty value is a switch
    EXPECT_EQ(ping.packets, 1);      // so is a bare key
    EXPECT_EQ(ping.packetSize, 10);  // the first of two counts, malformed as it is
    CQueryParameters query{"h", "q"};
    ReadQueryKeys("Finger://?Query=a=b?c", query);
    EXPECT_EQ(query.host, "");
    EXPECT_EQ(query.query, "a=b");  // a value cut at its "?"
    CTimeParameters time{"s", 1, 0};
    ReadTimeKeys("Time://s?Service=sntp", time);
    EXPECT_EQ(time.service, 1);
    CNSLookUpParameters lookUp{"ns", "q", "A - Host address", 0};
    ReadNSLookUpKeys("NSLookUp://ns?Protocol=udp?Type Of Search=zzz", lookUp, kBookmarkSearchTypes);
    EXPECT_EQ(lookUp.protocol, 0);
    EXPECT_EQ(lookUp.searchType, "A - Host address");
}

TEST(ParameterString, TheSearchTypeIsTheFirstThatContainsTheValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"MX", "MX - Mail exchange"},
        {"M", "CNAME - Canonical name for an alias"},
        {"GetHostByX", "Use Winsock Function GetHostByX"},
        {"PTR", "PTR - Domain name pointer"},
        {"mx", "(unchanged)"},
        {"", "(unchanged)"},
    };
    for (auto [value, selected] : cases) {
        std::string selection = "(unchanged)";
        SelectContaining(kBookmarkSearchTypes, value, selection);
        EXPECT_EQ(selection, selected) << value;
    }
    EXPECT_EQ(SearchWord("MX - Mail exchange"), "MX");
    EXPECT_EQ(SearchWord("Use Winsock Function GetHostByX"), "GetHostByX");
    EXPECT_EQ(SearchWord(""), "");
}

TEST(ParameterString, TheTraceRouteStartHopKeys) {
    const std::string bookmark = "TraceRoute://h?Start From Hop=4";
    CTraceRouteParameters window, commandLine;
    ReadTraceRouteKeys(bookmark, window, EReader::kBookmarksWindow);
    ReadTraceRouteKeys(bookmark, commandLine, EReader::kCommandLine);
    EXPECT_EQ(window.startHop, 4);
    EXPECT_EQ(commandLine.startHop, 4);  // a bookmark used sets the start hop too
    CTraceRouteParameters both;
    ReadTraceRouteKeys("TraceRoute://h?Start From Hop=4?Start With Hop=6", both,
                       EReader::kCommandLine);
    EXPECT_EQ(both.startHop, 6);
    CTraceRouteParameters windowOnly;
    ReadTraceRouteKeys("TraceRoute://h?Start With Hop=6", windowOnly, EReader::kBookmarksWindow);
    EXPECT_EQ(windowOnly.startHop, 0);
}

TEST(ParameterString, TheRewritesOfABookmarkThatIsUsed) {
    struct CCase {
        const char* stored;
        bool dontCopy;
        const char* useIn;
        const char* result;
    };
    const CCase cases[] = {
        {"Finger://host?Query=x", false, "Use in Ping", "Ping://host?Query=x"},
        {"Quote Of The Day://host", false, "Use in Finger", "Finger://host"},
        {"TraceRoute://h?Timeout=3?Start From Hop=2", true, "Use in TraceRoute", "TraceRoute://h"},
        {"Ping://h?Timeout=3", true, "Use in Quote Of The Day", "Quote Of The Day://h"},
        {"Ping://h?Timeout=3", false, "Use in Ping", "Ping://h?Timeout=3"},
        {"", false, "Use in Time", "Time:"},  // a folder: applies nothing
        {"WhoIs://host:4343?Query=x", false, "Use in Finger", "Finger://host"},
        {"PingPong://h", false, "Use in Ping", "Ping://h"},
        // An IPv6 host stays whole; a port after a bracketed one goes as after any host.
        {"Ping://fd00::1?Timeout=3", false, "Use in Finger", "Finger://fd00::1?Timeout=3"},
        {"Ping://fe80::1%eth0", false, "Use in TraceRoute", "TraceRoute://fe80::1%eth0"},
        {"WhoIs://[fd00::43]:4343?Query=x", false, "Use in Finger", "Finger://[fd00::43]"},
        {"Finger://[fd00::79]?Query=x", false, "Use in WhoIs", "WhoIs://[fd00::79]?Query=x"},
        {"Ping://::1?Timeout=3", true, "Use in Time", "Time://::1"},
        {"Finger://[fd00::79", false, "Use in Ping", "Ping://[fd00"},  // no "]": as before
        {"Ping://fd00::zz?Timeout=3", false, "Use in Finger", "Finger://fd00"},  // no address
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(ApplyUseRewrites(c.stored, c.dontCopy, c.useIn), c.result) << c.stored;
    }
}

}  // namespace
