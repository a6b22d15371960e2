/*
 * Translates between a bookmark's parameter string and the shared set of input fields that edits
 * it. One set serves every type, so a field changes meaning with the type: second is a delay for
 * ping but the first hop for trace route, and query holds the ports for the net scanner.
 * PaneLayout's labels, BuildPaneString and ReadPaneKeys each carry this mapping and have to agree.
 * ShowParametersInPane settles the type before any key is read, and ReadPaneNumbers turns typed
 * text into the numeric fields.
 */
#include "bookmarks/bookmark_pane.h"

#include <charconv>

#include "bookmarks/parameter_string.h"

CPaneLayout PaneLayout(int type) {
    CPaneLayout layout;
    // A type outside the table gets the default layout; past this check the host field is shown
    // for each type.
    if (type < 0 || type >= static_cast<int>(kBookmarkTypes.size())) return layout;
    layout.host = true;
    layout.hostLabel = type == kNSLookUpType     ? "Server:"
                       : type == kNetScannerType ? "Address Range:"
                                                 : "Host or Address:";
    layout.query = type == kFingerType || type == kWhoIsType || type == kNSLookUpType ||
                   type == kNetScannerType;
    if (layout.query) layout.queryLabel = type == kNetScannerType ? "Port Range:" : "Query:";
    layout.numbers = type == kPingType || type == kTraceRouteType;
    if (layout.numbers) {
        layout.secondLabel = type == kPingType ? "Delay:" : "Start From Hop:";
        layout.thirdLabel = type == kPingType ? "Packets:" : "End With Hop:";
    }
    layout.nslookup = type == kNSLookUpType;
    layout.time = type == kTimeType;
    layout.netscanner = type == kNetScannerType;
    return layout;
}

std::string BuildPaneString(int type, const CBookmarkPane& pane) {
    switch (type) {
        case kPingType:
            return BuildPingString(
                {pane.host, pane.timeout, pane.second, pane.third, pane.packetSize});
        case kTraceRouteType:
            return BuildTraceRouteString(
                {pane.host, pane.timeout, pane.second, pane.third, pane.packetSize});
        case kFingerType:
        case kWhoIsType:
            // Both types share one string form, so the type's name from the table is passed along
            // to tell them apart.
            return BuildQueryString(kBookmarkTypes[type], {pane.host, pane.query});
        case kNSLookUpType:
            return BuildNSLookUpString({pane.host, pane.query, pane.searchType, pane.protocol});
        case kQuoteOfDayType:
            return BuildQuoteOfDayString({pane.host});
        case kTimeType:
            return BuildTimeString({pane.host, pane.service, pane.synchronize});
        case kNetScannerType:
            return BuildNetScannerString({pane.host, pane.query, pane.scanType});
        default:
            return {};
    }
}

namespace {

// Each case fills the type's own structure from the pane, lets the reader change it and copies it
// back, so a value the reader leaves alone stays as it was in the pane. The initializers are
// positional: their order must follow the structure's members.
void ReadPaneKeys(std::string_view parameters, int type, CBookmarkPane& pane) {
    switch (type) {
        case kPingType: {
            CPingParameters ping{pane.host, pane.timeout, pane.second, pane.third, pane.packetSize};
            ReadPingKeys(parameters, ping);
            pane.host = ping.host, pane.timeout = ping.timeout, pane.second = ping.delay;
            pane.third = ping.packets, pane.packetSize = ping.packetSize;
            break;
        }
        case kTraceRouteType: {
            CTraceRouteParameters trace{pane.host, pane.timeout, pane.second, pane.third,
                                        pane.packetSize};
            ReadTraceRouteKeys(parameters, trace, EReader::kBookmarksWindow);
            pane.host = trace.host, pane.timeout = trace.timeout, pane.second = trace.startHop;
            pane.third = trace.endHop, pane.packetSize = trace.packetSize;
            break;
        }
        case kFingerType:
        case kWhoIsType: {
            CQueryParameters query{pane.host, pane.query};
            ReadQueryKeys(parameters, query);
            pane.host = query.host, pane.query = query.query;
            break;
        }
        case kNSLookUpType: {
            CNSLookUpParameters lookUp{pane.host, pane.query, pane.searchType, pane.protocol};
            ReadNSLookUpKeys(parameters, lookUp, kBookmarkSearchTypes);
            pane.host = lookUp.server, pane.query = lookUp.query;
            pane.searchType = lookUp.searchType, pane.protocol = lookUp.protocol;
            break;
        }
        case kQuoteOfDayType: {
            CQuoteOfDayParameters quote{pane.host};
            ReadQuoteOfDayKeys(parameters, quote);
            pane.host = quote.host;
            break;
        }
        case kTimeType: {
            CTimeParameters time{pane.host, pane.service, pane.synchronize};
            ReadTimeKeys(parameters, time);
            pane.host = time.server, pane.service = time.service;
            pane.synchronize = time.synchronize;
            break;
        }
        case kNetScannerType: {
            CNetScannerParameters scan{pane.host, pane.query, pane.scanType};
            ReadNetScannerKeys(parameters, scan);
            pane.host = scan.addresses, pane.query = scan.ports, pane.scanType = scan.scanType;
            break;
        }
        default:
            break;
    }
}

}  // namespace

void ShowParametersInPane(std::string_view parameters, int& type, CBookmarkPane& pane) {
    const std::size_t scheme = parameters.find("://");
    std::string_view function;
    if (scheme != std::string_view::npos) {
        function = parameters.substr(0, scheme);
    } else if (type >= 0 && type < static_cast<int>(kBookmarkTypes.size())) {
        function = kBookmarkTypes[type];
    } else {
        return;
    }
    const std::string_view word = function.substr(0, function.find(' '));
    // Only the first word of the name is compared, case-sensitively and anywhere inside a table
    // entry, and the first entry that contains it wins, so the table's order matters. Without a
    // match the type stays as passed in and the keys are read for it.
    for (std::size_t i = 0; i < kBookmarkTypes.size(); ++i) {
        if (kBookmarkTypes[i].find(word) != std::string_view::npos) {
            type = static_cast<int>(i);
            break;
        }
    }
    ReadPaneKeys(parameters, type, pane);
}

// Returns the position of the first text that is not a whole 32-bit number, or -1 when all four
// are. Fields are written as the loop goes: "32", " +5 ", "x", "64" sets timeout to 32 and second
// to 5, then returns 2 with the last two fields untouched.
int ReadPaneNumbers(const std::array<std::string_view, 4>& texts, CBookmarkPane& pane) {
    std::int32_t* fields[] = {&pane.timeout, &pane.second, &pane.third, &pane.packetSize};
    for (int index = 0; index < 4; ++index) {
        std::string_view text = texts[index];
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        // from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        std::int32_t value = 0;
        const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Comparing next with the end rejects trailing characters, as in "12a"; a number too large
        // for 32 bits is reported through error.
        if (text.empty() || error != std::errc() || next != text.data() + text.size()) return index;
        *fields[index] = value;
    }
    return -1;
}
