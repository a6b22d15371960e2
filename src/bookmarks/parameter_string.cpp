#include "bookmarks/parameter_string.h"

#include <algorithm>
#include <vector>

#include "foundation/command_line.h"
#include "foundation/host_input.h"

namespace {

// Zero is written like any other number, so a reader gets "?Delay=0" and not a missing key.
void AddNumber(std::string& text, std::string_view key, std::int32_t value) {
    text += "?" + std::string(key) + "=" + std::to_string(value);
}

// An empty value still leaves the key in the string, as "?Query=".
void AddText(std::string& text, std::string_view key, std::string_view value) {
    text += "?" + std::string(key) + "=" + std::string(value);
}

std::string Head(std::string_view function, std::string_view host) {
    return std::string(function) + "://" + std::string(host);
}

// A choice by the text of its key: the index of the text in choices, or the
// choice as it was.
template <std::size_t N>
void ReadChoice(std::string_view parameters, std::string_view key,
                const std::array<std::string_view, N>& choices, int& choice) {
    // The match is exact, including case: "TCP" sets the protocol to 1, whereas "tcp" leaves the
    // choice unchanged.
    std::string value;
    if (!FilterCommandLine(parameters, key, value)) return;
    auto found = std::find(choices.begin(), choices.end(), value);
    if (found != choices.end()) choice = static_cast<int>(found - choices.begin());
}

// The position in these arrays is the number held in the fields: UDP is 0 and TCP is 1. Reordering
// them would change the meaning of numbers already held, and renaming an entry would stop existing
// strings from matching.
constexpr std::array<std::string_view, 2> kProtocols = {"UDP", "TCP"};
constexpr std::array<std::string_view, 3> kServices = {"Time", "Daytime", "SNTP"};
constexpr std::array<std::string_view, 3> kScanTypes = {"Scan Ports", "Resolve Addresses",
                                                        "Ping Addresses"};

// Guards the array access in the Build functions. A choice of -1, meaning none was made, fails
// here and its key is left out.
template <std::size_t N>
bool IsChoice(int choice, const std::array<std::string_view, N>&) {
    return choice >= 0 && choice < static_cast<int>(N);
}

}  // namespace

std::string BuildPingString(const CPingParameters& fields) {
    std::string text = Head("Ping", fields.host);
    AddNumber(text, "Timeout", fields.timeout);
    AddNumber(text, "Delay", fields.delay);
    AddNumber(text, "Packets", fields.packets);
    AddNumber(text, "Packet Size", fields.packetSize);
    // Written as a bare switch without a value, and only when set.
    if (fields.keepPinging != 0) text += "?Keep Pinging";
    return text;
}

std::string BuildTraceRouteString(const CTraceRouteParameters& fields) {
    std::string text = Head("TraceRoute", fields.host);
    AddNumber(text, "Timeout", fields.timeout);
    AddNumber(text, "Start From Hop", fields.startHop);
    AddNumber(text, "End With Hop", fields.endHop);
    AddNumber(text, "Packet Size", fields.packetSize);
    // Zero or less means no number was given, so the key is dropped and not written as 0.
    if (fields.probesAtOnce > 0) AddNumber(text, "Probes At Once", fields.probesAtOnce);
    // Delay and Rounds matter only to a trace that is kept going, so they are written only
    // together with the switch.
    if (fields.keepTracing != 0) {
        text += "?Keep Tracing";
        AddNumber(text, "Delay", fields.delay);
        AddNumber(text, "Rounds", fields.rounds);
    }
    return text;
}

// The caller supplies the function name because several functions, such as Finger and WhoIs, share
// this form of host and query.
std::string BuildQueryString(std::string_view function, const CQueryParameters& fields) {
    std::string text = Head(function, fields.host);
    AddText(text, "Query", fields.query);
    return text;
}

std::string BuildNSLookUpString(const CNSLookUpParameters& fields) {
    std::string text = Head("NSLookUp", fields.server);
    AddText(text, "Query", fields.query);
    // Only the short word is stored: "MX - Mail exchange" is written as "Type Of Search=MX", and
    // SelectContaining finds the full entry again.
    AddText(text, "Type Of Search", SearchWord(fields.searchType));
    if (IsChoice(fields.protocol, kProtocols))
        AddText(text, "Protocol", kProtocols[fields.protocol]);
    return text;
}

std::string BuildQuoteOfDayString(const CQuoteOfDayParameters& fields) {
    return Head("Quote Of The Day", fields.host);
}

std::string BuildTimeString(const CTimeParameters& fields) {
    std::string text = Head("Time", fields.server);
    if (IsChoice(fields.service, kServices)) AddText(text, "Service", kServices[fields.service]);
    if (fields.synchronize != 0) text += "?Synchronize Local Clock";
    return text;
}

std::string BuildNetScannerString(const CNetScannerParameters& fields) {
    std::string text = Head("NetScanner", fields.addresses);
    AddText(text, "Port Range", fields.ports);
    if (IsChoice(fields.scanType, kScanTypes)) {
        AddText(text, "Type Of Scan", kScanTypes[fields.scanType]);
    }
    if (fields.probesAtOnce > 0) AddNumber(text, "Probes At Once", fields.probesAtOnce);
    return text;
}

// Text without a blank is returned whole, since find then gives npos. The entry "Use Winsock
// Function GetHostByX" would yield "Use", so it is replaced by its last word, which is still part
// of the entry and so can be found again when read.
std::string SearchWord(std::string_view searchType) {
    const std::string_view word = searchType.substr(0, searchType.find(' '));
    return word == "Use" ? "GetHostByX" : std::string(word);
}

namespace {

// Gives nothing when the key is absent or `names` accepts the value. A key that is present with an
// empty value counts as unknown. The choices serve only to list what would have been allowed,
// joined by ", "; the decision is left to `names`.
template <typename Choices, typename Names>
std::optional<CUnknownChoice> CheckChoice(std::string_view parameters, std::string_view key,
                                          const Choices& choices, Names names) {
    std::string value;
    if (!FilterCommandLine(parameters, key, value)) return std::nullopt;
    if (!value.empty() && names(value)) return std::nullopt;
    CUnknownChoice unknown{std::string(key), value, ""};
    for (std::string_view choice : choices) {
        if (!unknown.choices.empty()) unknown.choices += ", ";
        unknown.choices += choice;
    }
    return unknown;
}

// The strict form of the check, matching what ReadChoice accepts. A Service of "NTP" is reported
// with the choices "Time, Daytime, SNTP".
template <typename Choices>
std::optional<CUnknownChoice> CheckExact(std::string_view parameters, std::string_view key,
                                         const Choices& choices) {
    return CheckChoice(parameters, key, choices, [&](const std::string& value) {
        return std::find(choices.begin(), choices.end(), value) != choices.end();
    });
}

}  // namespace

// Functions without named choices pass at once. At most one problem is reported, so for NSLookUp
// an unknown protocol hides an unknown search type.
std::optional<CUnknownChoice> FindUnknownChoice(std::string_view function,
                                                std::string_view parameters,
                                                std::span<const std::string_view> searchTypes) {
    if (function == "Time") return CheckExact(parameters, "Service", kServices);
    if (function == "WhoIs") return CheckExact(parameters, "Protocol", kWhoIsProtocols);
    if (function == "NetScanner") return CheckExact(parameters, "Type Of Scan", kScanTypes);
    if (function != "NSLookUp") return std::nullopt;
    if (auto unknown = CheckExact(parameters, "Protocol", kProtocols)) return unknown;
    std::vector<std::string> words;
    for (std::string_view type : searchTypes) words.push_back(SearchWord(type));
    // Accepts a value that is contained in an entry, the same test as in SelectContaining, so what
    // passes here is also found when the keys are read. The short words are only for the report.
    return CheckChoice(parameters, "Type Of Search", words, [&](const std::string& value) {
        return std::any_of(searchTypes.begin(), searchTypes.end(), [&](std::string_view type) {
            return type.find(value) != std::string_view::npos;
        });
    });
}

void SelectContaining(std::span<const std::string_view> items, std::string_view value,
                      std::string& selection) {
    // An empty text is contained in any string, so without this test it would select the first
    // item.
    if (value.empty()) return;
    // The first match wins, so the order of items matters. In the Bookmarks window's list "A"
    // selects "A - Host address", although "ALL - All records" further down contains it too.
    auto found = std::find_if(items.begin(), items.end(), [value](std::string_view item) {
        return item.find(value) != std::string_view::npos;
    });
    if (found != items.end()) selection = std::string(*found);
}

void ReadPingKeys(std::string_view parameters, CPingParameters& fields) {
    FilterCommandLine(parameters, "Address", fields.host);
    FilterCommandLine(parameters, "Timeout", fields.timeout);
    FilterCommandLine(parameters, "Delay", fields.delay);
    FilterCommandLine(parameters, "Packets", fields.packets);
    FilterCommandLine(parameters, "Packet Size", fields.packetSize);
    // A kept run is asked for each time: without the switch a run ends as it always did.
    fields.keepPinging = 0;
    FilterCommandLine(parameters, "Keep Pinging", fields.keepPinging);
    fields.keepPinging = fields.keepPinging != 0 ? 1 : 0;  // a switch, as it is written
}

void ReadTraceRouteKeys(std::string_view parameters, CTraceRouteParameters& fields,
                        EReader reader) {
    FilterCommandLine(parameters, "Address", fields.host);
    FilterCommandLine(parameters, "Timeout", fields.timeout);
    std::string startHop;
    // Reads the key as text only to learn whether it is there; the number itself is read in the
    // next step. On a command line "Start With Hop" thus wins over "Start From Hop" when both are
    // given, and any other reader considers only the latter.
    const bool withHop = reader == EReader::kCommandLine &&
                         FilterCommandLine(parameters, "Start With Hop", startHop);
    FilterCommandLine(parameters, withHop ? "Start With Hop" : "Start From Hop", fields.startHop);
    FilterCommandLine(parameters, "End With Hop", fields.endHop);
    FilterCommandLine(parameters, "Packet Size", fields.packetSize);
    FilterCommandLine(parameters, "Probes At Once", fields.probesAtOnce);
    // Cleared first, so that a switch left in the fields by an earlier string does not carry over.
    fields.keepTracing = 0;
    FilterCommandLine(parameters, "Keep Tracing", fields.keepTracing);
    fields.keepTracing = fields.keepTracing != 0 ? 1 : 0;  // a switch, as it is written
    // Read with or without the switch, although BuildTraceRouteString writes both only with it.
    FilterCommandLine(parameters, "Delay", fields.delay);
    FilterCommandLine(parameters, "Rounds", fields.rounds);
}

void ReadQueryKeys(std::string_view parameters, CQueryParameters& fields) {
    FilterCommandLine(parameters, "Address", fields.host);
    FilterCommandLine(parameters, "Query", fields.query);
}

void ReadWhoIsProtocol(std::string_view parameters, int& protocol) {
    ReadChoice(parameters, "Protocol", kWhoIsProtocols, protocol);
}

void ReadNSLookUpKeys(std::string_view parameters, CNSLookUpParameters& fields,
                      std::span<const std::string_view> searchTypes) {
    FilterCommandLine(parameters, "Address", fields.server);
    FilterCommandLine(parameters, "Query", fields.query);
    std::string searchWord;
    FilterCommandLine(parameters, "Type Of Search", searchWord);
    // If no word was given or no entry contains it, the search type already in the fields stays.
    SelectContaining(searchTypes, searchWord, fields.searchType);
    ReadChoice(parameters, "Protocol", kProtocols, fields.protocol);
}

void ReadQuoteOfDayKeys(std::string_view parameters, CQuoteOfDayParameters& fields) {
    FilterCommandLine(parameters, "Address", fields.host);
}

void ReadTimeKeys(std::string_view parameters, CTimeParameters& fields) {
    FilterCommandLine(parameters, "Address", fields.server);
    ReadChoice(parameters, "Service", kServices, fields.service);
    FilterCommandLine(parameters, "Synchronize Local Clock", fields.synchronize);
}

void ReadNetScannerKeys(std::string_view parameters, CNetScannerParameters& fields) {
    FilterCommandLine(parameters, "Address", fields.addresses);
    FilterCommandLine(parameters, "Port Range", fields.ports);
    ReadChoice(parameters, "Type Of Scan", kScanTypes, fields.scanType);
    FilterCommandLine(parameters, "Probes At Once", fields.probesAtOnce);
}

namespace {

// Where the cut at a port may begin in the text after a function name: after the "]" of a
// bracketed host, after the whole of an IPv6 host without brackets, else at the start.
std::size_t IPv6HostEnd(std::string_view rest) {
    const std::size_t start = rest.starts_with("//") ? 2 : 0;
    // Keys are cut off so that a colon in them cannot make the host look like IPv6. Without a "?",
    // find gives npos, and substr limits the oversized length to the end of the text.
    const std::string_view host = rest.substr(start, rest.find('?', start) - start);
    if (host.starts_with('[')) {
        // For "//[::1]:80" this returns 6, the index of "]", so the search for a port starts there
        // and finds the colon at 7. Without a closing bracket it returns 0 and the first colon
        // counts.
        const std::size_t close = host.find(']');
        return close == std::string_view::npos ? 0 : start + close;
    }
    // A bare IPv6 host is skipped whole, as its own colons cannot be told from one before a port.
    return IsIPv6Literal(host) ? start + host.size() : 0;
}

}  // namespace

std::string ApplyUseRewrites(std::string parameters, bool dontCopyParameters,
                             std::string_view useIn) {
    // Without a "?" the find gives npos and the text stays whole. This cut applies even when no
    // function is chosen below.
    if (dontCopyParameters) parameters = parameters.substr(0, parameters.find('?'));
    constexpr std::string_view kPrefix = "Use in ";
    if (useIn.substr(0, kPrefix.size()) != kPrefix) return parameters;
    const std::string target = std::string(useIn.substr(kPrefix.size())) + ":";
    // Text that already names the target is returned as it is, so a port in it survives.
    if (parameters.rfind(target, 0) == 0) return parameters;
    // The text up to the first ":" goes, the rest is cut before its next ":" (a port and what
    // follows it), but not inside an IPv6 host.
    const std::size_t colon = parameters.find(':');
    // Text without a colon is taken as a bare host: "h" with "Use in Finger" becomes "Finger:h".
    std::string rest = colon == std::string::npos ? parameters : parameters.substr(colon + 1);
    rest = rest.substr(0, rest.find(':', IPv6HostEnd(rest)));
    return target + rest;
}
