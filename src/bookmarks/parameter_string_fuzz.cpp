// Fuzz target: a parameter string of any content is read by every function's
// reader and by the Bookmarks window's display rules, and rewritten as a used
// bookmark. What a reader takes from a string must come back unchanged from
// the string built of it, field by field, and a bookmark used in a function
// always names that function.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "bookmarks/bookmark_pane.h"
#include "bookmarks/parameter_string.h"

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// What a built string carries of the fields: a trace's delay and rounds go with "Keep Tracing"
// only.
template <typename Fields>
Fields Carried(Fields fields) {
    if constexpr (std::is_same_v<Fields, CTraceRouteParameters>) {
        if (fields.keepTracing == 0) fields.delay = fields.rounds = 0;
    }
    return fields;
}

template <typename Fields, typename Read, typename Build>
void RoundTrip(const std::string& text, Read read, Build build, const char* what) {
    Fields read0;
    read(text, read0);
    const Fields first = Carried(read0);
    const std::string built = build(first);
    Fields second;
    read(built, second);
    Check(build(second) == built, what);
    // Field by field: what the reader took is what the built string gives back.
    Check(second == first, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RoundTrip<CPingParameters>(text, ReadPingKeys, BuildPingString, "Ping");
    RoundTrip<CTraceRouteParameters>(
        text, [](auto s, auto& f) { ReadTraceRouteKeys(s, f, EReader::kCommandLine); },
        BuildTraceRouteString, "TraceRoute");
    RoundTrip<CQueryParameters>(
        text, ReadQueryKeys, [](const auto& f) { return BuildQueryString("Finger", f); }, "Finger");
    RoundTrip<CNSLookUpParameters>(
        text, [](auto s, auto& f) { ReadNSLookUpKeys(s, f, kBookmarkSearchTypes); },
        BuildNSLookUpString, "NSLookUp");
    RoundTrip<CTimeParameters>(text, ReadTimeKeys, BuildTimeString, "Time");
    RoundTrip<CNetScannerParameters>(text, ReadNetScannerKeys, BuildNetScannerString, "NetScanner");
    CBookmarkPane pane;
    int type = static_cast<int>(size % 9) - 1;
    ShowParametersInPane(text, type, pane);
    Check(type >= -1 && type < static_cast<int>(kBookmarkTypes.size()), "type");
    for (std::string_view useIn : kBookmarkUseIn) {
        const std::string target = std::string(useIn.substr(7)) + ":";
        for (bool dontCopy : {false, true}) {
            const std::string used = ApplyUseRewrites(text, dontCopy, useIn);
            Check(used.rfind(target, 0) == 0, "the used bookmark names its function");
            Check(!dontCopy || used.find('?') == std::string::npos, "a head without pairs");
        }
    }
    return 0;
}
