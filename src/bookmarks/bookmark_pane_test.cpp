/*
 * Checks the bookmark pane without a window: the layout chosen for a type, the way from a
 * parameter string into the fields and back, and the reading of number texts. The pane struct
 * alone carries data between ShowParametersInPane and BuildPaneString, so a round trip shows that
 * neither loses or renames a key. Several tests fill a field beforehand with a value that no input
 * contains, which tells an untouched field from one that was written.
 */
#include "bookmarks/bookmark_pane.h"

#include <gtest/gtest.h>

#include "bookmarks/parameter_string.h"

namespace {

// Flattens a layout into one line, in a fixed order. A label is added only when the flag of its
// control is set, so a label left behind on a hidden control would not show up here.
std::string Shown(const CPaneLayout& layout) {
    std::string text;
    if (layout.host) text += std::string(layout.hostLabel) + " ";
    if (layout.query) text += std::string(layout.queryLabel) + " ";
    if (layout.numbers) {
        text += "Timeout: " + std::string(layout.secondLabel) + " " +
                std::string(layout.thirdLabel) + " Packet Size: ";
    }
    if (layout.nslookup) text += "[search, protocol] ";
    if (layout.time) text += "[service, clock] ";
    if (layout.netscanner) text += "[scan] ";
    return text + "Notes:";
}

TEST(BookmarkPane, EachTypeShowsItsFields) {
    // Both -1 and 8 lie outside the eight types and must fall back to the notes alone.
    const std::pair<int, const char*> cases[] = {
        {-1, "Notes:"},
        {kPingType, "Host or Address: Timeout: Delay: Packets: Packet Size: Notes:"},
        {kTraceRouteType,
         "Host or Address: Timeout: Start From Hop: End With Hop: Packet Size: Notes:"},
        {kFingerType, "Host or Address: Query: Notes:"},
        {kWhoIsType, "Host or Address: Query: Notes:"},
        {kNSLookUpType, "Server: Query: [search, protocol] Notes:"},
        {kQuoteOfDayType, "Host or Address: Notes:"},
        {kTimeType, "Host or Address: [service, clock] Notes:"},
        {kNetScannerType, "Address Range: Port Range: [scan] Notes:"},
        {8, "Notes:"},
    };
    for (auto [type, shown] : cases) EXPECT_EQ(Shown(PaneLayout(type)), shown) << type;
}

TEST(BookmarkPane, ABookmarkShownAndUpdatedStaysAsItWas) {
    const std::string strings[] = {
        "NetScanner://10.0.0.1 - 10.0.0.9?Port Range=1 - 1024?Type Of Scan=Scan Ports",
        "Ping://10.0.0.1?Timeout=5?Delay=1000?Packets=4?Packet Size=64",
        "TraceRoute://h?Timeout=3?Start From Hop=2?End With Hop=30?Packet Size=40",
        "NSLookUp://10.0.0.53?Query=mailhost?Type Of Search=MX?Protocol=UDP",
        "Quote Of The Day://q",
        "Time://10.0.0.2?Service=SNTP?Synchronize Local Clock",
        "WhoIs://w?Query=x",
    };
    for (const std::string& text : strings) {
        CBookmarkPane pane;
        // None of the strings is a Finger bookmark, so the type has to be taken from the head of
        // each; a type that merely stayed would build a different string.
        int type = kFingerType;
        ShowParametersInPane(text, type, pane);
        EXPECT_EQ(BuildPaneString(type, pane), text);
    }
}

TEST(BookmarkPane, TheTypeFollowsTheFunctionsFirstWord) {
    struct CCase {
        const char* text;
        int typeBefore;
        int typeAfter;
        const char* host;
    };
    // The third case also shows that an empty host after "://" replaces the old one, whereas the
    // last leaves "(old)" because no type is known to read the keys by.
    const CCase cases[] = {
        {"Quote Of The Day://q", kPingType, kQuoteOfDayType, "q"},
        {"Quote://q", kPingType, kQuoteOfDayType, "q"},
        {"DBScanner://", kTimeType, kTimeType, ""},   // no such type: it stays
        {"?Address=h", kWhoIsType, kWhoIsType, "h"},  // no head: the selected type
        {"?Address=h", -1, -1, "(old)"},              // and without one, nothing
    };
    for (const CCase& c : cases) {
        CBookmarkPane pane;
        pane.host = "(old)";
        int type = c.typeBefore;
        ShowParametersInPane(c.text, type, pane);
        EXPECT_EQ(type, c.typeAfter) << c.text;
        EXPECT_EQ(pane.host, c.host) << c.text;
    }
}

TEST(BookmarkPane, FieldsOfOtherTypesKeepTheirValues) {
    CBookmarkPane pane;
    int type = -1;
    ShowParametersInPane("Ping://p?Timeout=9", type, pane);
    // The second string overwrites the host they share but has no timeout, so the Ping string
    // built afterwards mixes "f" from Finger with the 9 from Ping.
    ShowParametersInPane("Finger://f?Query=who", type, pane);
    EXPECT_EQ(type, kFingerType);
    EXPECT_EQ(pane.timeout, 9);
    EXPECT_EQ(BuildPaneString(kPingType, pane),
              "Ping://f?Timeout=9?Delay=0?Packets=0?Packet Size=0");
}

TEST(BookmarkPane, NumberFieldsTakeSignedWholeNumbersOnly) {
    struct CCase {
        std::array<std::string_view, 4> texts;
        int refused;
        std::array<std::int32_t, 4> after;
    };
    // 2147483648 is one above the largest signed 32-bit number and is refused, while -2147483648
    // is the smallest and is accepted. "- 2" fails because blanks may surround the number but not
    // split the sign from it.
    const CCase cases[] = {
        {{"5000", "-1", " 4 ", "+64"}, -1, {5000, -1, 4, 64}},
        {{"5000", "2.5", "4", "64"}, kPaneSecond, {5000, 7, 7, 7}},
        {{"", "1", "1", "1"}, kPaneTimeout, {7, 7, 7, 7}},
        {{"1", "2", "3", "abc"}, kPanePacketSize, {1, 2, 3, 7}},
        {{"1", "2", "2147483648", "4"}, kPaneThird, {1, 2, 7, 7}},
        {{"-2147483648", "2", "3", "4 x"}, kPanePacketSize, {-2147483648, 2, 3, 7}},
        {{"1", "- 2", "3", "4"}, kPaneSecond, {1, 7, 7, 7}},
    };
    for (const CCase& c : cases) {
        CBookmarkPane pane;
        // No text above contains 7, so a 7 afterwards proves that the field was not written.
        pane.timeout = pane.second = pane.third = pane.packetSize = 7;
        EXPECT_EQ(ReadPaneNumbers(c.texts, pane), c.refused) << c.texts[0] << " " << c.texts[1];
        EXPECT_EQ((std::array<std::int32_t, 4>{pane.timeout, pane.second, pane.third,
                                               pane.packetSize}),
                  c.after);
    }
}

}  // namespace
