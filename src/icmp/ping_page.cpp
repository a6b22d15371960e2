/*
 * Carries the Ping page's values between its fields and the parameter string, with CPingParameters
 * as the form in between.
 */
#include "icmp/ping_page.h"

namespace {

// The rows stand in the order of EField, and the list of numbers in ReadCommandLine must keep that
// order too.
constexpr CIcmpPage::CNumberField kPingFields[] = {
    {"Timeout", 1, 999, 15, true, false},
    {"Delay", 100, 10000, 1000, true, false},
    {"Number of Pings", 1, 999, 3, true, false},
    {"Packet Size", 8, 8192, 64, true, true},
};

}  // namespace

CPingPage::CPingPage(CSettings& settings, const CHostInputOptions& hostInput)
    : CIcmpPage(settings, hostInput, "Ping", kPingFields, "Keep Pinging") {}

void CPingPage::ReadCommandLine(const std::string& parameters) {
    // Starts from the page's present values, so whatever ReadPingKeys leaves untouched stays as it
    // was.
    CPingParameters values = Parameters();
    ReadPingKeys(parameters, values);
    Fields().host = values.host;
    Fields().numbers = {values.timeout, values.delay, values.packets, values.packetSize};
    Fields().keep = values.keepPinging != 0;
}

std::string CPingPage::GetParameterString() {
    OnStore();
    return BuildPingString(Parameters());
}

CPingParameters CPingPage::Parameters() const {
    return {Fields().host, Timeout(), Delay(), Packets(), PacketSize(), KeepPinging() ? 1 : 0};
}
