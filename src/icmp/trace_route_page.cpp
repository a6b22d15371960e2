/*
 * Turns the TraceRoute page's fields into trace parameters and back. A command line is read into a
 * copy of the current parameters, which is then written over the fields; a parameter string is
 * built from the fields the other way.
 */
#include "icmp/trace_route_page.h"

#include "probes/probes_at_once.h"

namespace {

// The rows stand in the order of EField, whose values are the indexes given to Number(), so a new
// row needs its enumerator at the same place.
constexpr CIcmpPage::CNumberField kTraceRouteFields[] = {
    {"Timeout", 1, 999, 5, true, false},
    {"Start Hop", 1, 99, 1, false, false},
    {"Hops", 1, 99, 15, true, false},
    {"Packet Size", 8, 8192, 64, true, true},
    {"Probes At Once", kProbesAtOnce.least, kProbesAtOnce.most, kProbesAtOnce.byDefault, true,
     false},
    {"Delay", 100, 10000, 1000, true, false},
    {"Rounds", 0, 1000000, 0, true, false},
};

}  // namespace

CTraceRoutePage::CTraceRoutePage(CSettings& settings, const CHostInputOptions& hostInput)
    : CIcmpPage(settings, hostInput, "TraceRoute", kTraceRouteFields, "Keep Tracing") {}

void CTraceRoutePage::ReadCommandLine(const std::string& parameters) {
    CTraceRouteParameters values = Parameters();
    ReadTraceRouteKeys(parameters, values, EReader::kCommandLine);
    Fields().host = values.host;
    // Same order as EField. Parameters() below differs: it puts the keep flag between probes at
    // once and delay.
    Fields().numbers = {values.timeout,    values.startHop,     values.endHop, values.packetSize,
                        values.probesAtOnce, values.delay, values.rounds};
    Fields().keep = values.keepTracing != 0;
}

std::string CTraceRoutePage::GetParameterString() {
    OnStore();
    return BuildTraceRouteString(Parameters());
}

CTraceRouteParameters CTraceRoutePage::Parameters() const {
    return {Fields().host, Timeout(),    FirstHop(),       LastHop(), PacketSize(),
            ProbesAtOnce(), KeepTracing() ? 1 : 0, Delay(), Rounds()};
}
