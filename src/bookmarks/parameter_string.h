// Parameter strings: the settings of one function as one line of text, as
// bookmarks store them and the command line gives them:
//
//   string = function "://" host { "?" key [ "=" value ] }
//
// Nothing is escaped: a value cannot hold "?", and only the first "=" of a pair
// separates key and value. Each function's string is built from a small plain
// struct of that function's fields, which its page (or the Bookmarks window's
// pane) fills; the readers put the keys of a string back into such a struct,
// leaving the fields of absent keys (and of malformed numbers) as they were.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The bookmark types, in the order of the Bookmarks window's type list.
inline constexpr std::array<std::string_view, 8> kBookmarkTypes = {
    "Ping", "TraceRoute", "Finger", "WhoIs", "NSLookUp", "Quote Of The Day", "Time", "NetScanner"};
enum EBookmarkType {
    kPingType,
    kTraceRouteType,
    kFingerType,
    kWhoIsType,
    kNSLookUpType,
    kQuoteOfDayType,
    kTimeType,
    kNetScannerType,
};

struct CPingParameters {
    std::string host;
    std::int32_t timeout = 0;
    std::int32_t delay = 0;
    std::int32_t packets = 0;
    std::int32_t packetSize = 0;
    std::int32_t keepPinging = 0;  // the switch "Keep Pinging": requests until Stop
    bool operator==(const CPingParameters&) const = default;
};

struct CTraceRouteParameters {
    std::string host;
    std::int32_t timeout = 0;
    std::int32_t startHop = 0;
    std::int32_t endHop = 0;
    std::int32_t packetSize = 0;
    std::int32_t probesAtOnce = 0;  // 0: not given
    // The switch "Keep Tracing" (rounds every "Delay" ms until Stop, or "Rounds" of them); the
    // two numbers go with it only.
    std::int32_t keepTracing = 0;
    std::int32_t delay = 0;
    std::int32_t rounds = 0;
    bool operator==(const CTraceRouteParameters&) const = default;
};

// The protocols WhoIs asks with, by the index stored as its "Protocol": whois over port 43,
// RDAP (falling back to whois when no RDAP service is known for the query), or RDAP and then
// whois.
inline constexpr std::array<std::string_view, 3> kWhoIsProtocols = {"WhoIs", "RDAP", "Both"};

// Finger and WhoIs.
struct CQueryParameters {
    std::string host;
    std::string query;
    bool operator==(const CQueryParameters&) const = default;
};

struct CNSLookUpParameters {
    std::string server;
    std::string query;
    std::string searchType;  // the text of the selected search type, "MX - Mail exchange"
    int protocol = -1;       // 0 UDP, 1 TCP; any other: none
    bool operator==(const CNSLookUpParameters&) const = default;
};

struct CQuoteOfDayParameters {
    std::string host;
    bool operator==(const CQuoteOfDayParameters&) const = default;
};

struct CTimeParameters {
    std::string server;
    int service = -1;  // 0 Time, 1 Daytime, 2 SNTP; any other: none
    std::int32_t synchronize = 0;
    bool operator==(const CTimeParameters&) const = default;
};

struct CNetScannerParameters {
    std::string addresses;  // a range or an address file, as typed
    std::string ports;
    int scanType = -1;  // 0 Scan Ports, 1 Resolve Addresses, 2 Ping Addresses; any other: none
    std::int32_t probesAtOnce = 0;  // 0: not given
    bool operator==(const CNetScannerParameters&) const = default;
};

std::string BuildPingString(const CPingParameters& fields);
std::string BuildTraceRouteString(const CTraceRouteParameters& fields);
// function: "Finger" or "WhoIs".
std::string BuildQueryString(std::string_view function, const CQueryParameters& fields);
std::string BuildNSLookUpString(const CNSLookUpParameters& fields);
std::string BuildQuoteOfDayString(const CQuoteOfDayParameters& fields);
std::string BuildTimeString(const CTimeParameters& fields);
std::string BuildNetScannerString(const CNetScannerParameters& fields);

// The word a search type is written as: its text up to the first blank
// ("MX" of "MX - Mail exchange"), "GetHostByX" for "Use Winsock Function GetHostByX".
std::string SearchWord(std::string_view searchType);

// Who reads a string: the command line (and bookmarks used through it) reads the
// TraceRoute start hop as "Start With Hop", or "Start From Hop" when that is
// absent; the Bookmarks window reads "Start From Hop", as bookmarks write it.
enum class EReader { kCommandLine, kBookmarksWindow };

void ReadPingKeys(std::string_view parameters, CPingParameters& fields);
void ReadTraceRouteKeys(std::string_view parameters, CTraceRouteParameters& fields, EReader reader);
void ReadQueryKeys(std::string_view parameters, CQueryParameters& fields);
// "Protocol" of WhoIs by its text; the protocol as it was when the key is absent or names none.
void ReadWhoIsProtocol(std::string_view parameters, int& protocol);
// "Type Of Search" selects the first of searchTypes that contains its value.
void ReadNSLookUpKeys(std::string_view parameters, CNSLookUpParameters& fields,
                      std::span<const std::string_view> searchTypes);
void ReadQuoteOfDayKeys(std::string_view parameters, CQuoteOfDayParameters& fields);
void ReadTimeKeys(std::string_view parameters, CTimeParameters& fields);
void ReadNetScannerKeys(std::string_view parameters, CNetScannerParameters& fields);

// For the command line, which refuses a choice it cannot make: a key of `function` whose value
// names none of the key's choices ("Protocol" of NSLookUp, "Service" of Time, "Type Of Scan" of
// NetScanner, "Type Of Search" of NSLookUp, which names a choice when one of searchTypes
// contains it), with the choices joined by ", " (the words of the search types). Nothing when
// every such key that is given names a choice.
struct CUnknownChoice {
    std::string key;
    std::string value;
    std::string choices;
};
std::optional<CUnknownChoice> FindUnknownChoice(std::string_view function,
                                                std::string_view parameters,
                                                std::span<const std::string_view> searchTypes);

// The first item that contains value (case-sensitive), when value is not empty;
// otherwise, or when none does, the selection stays.
void SelectContaining(std::span<const std::string_view> items, std::string_view value,
                      std::string& selection);

// The two rewrites of a bookmark that is used: with dontCopyParameters only the
// head before the first "?" is kept; then, for the choice "Use in F" (F a
// function name), a string that does not begin with "F:" gets F in place of its
// own function name.
std::string ApplyUseRewrites(std::string parameters, bool dontCopyParameters,
                             std::string_view useIn);
