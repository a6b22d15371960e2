/*
 * Loads and saves the keep-alive options in one settings section; Read and Write must use the same
 * key names, or a saved value is not found again.
 */
#include "connection/keep_alive_options.h"

#include "foundation/settings.h"

namespace {
constexpr char kSection[] = "Keep Alive";
}

void CKeepAliveOptions::Read(const CSettings& settings) {
    // The last argument is the value for a missing key; a flag is kept as a number, and anything
    // but 0 reads as true.
    keepAlive = settings.GetNumber(kSection, "Keep Alive", 0) != 0;
    timeout = settings.GetNumber(kSection, "Keep Alive Timeout", 15);
    onlyWhenRasActive = settings.GetNumber(kSection, "Only When RAS Is Active", 1) != 0;
    protocol = settings.GetNumber(kSection, "Protocol", kPing);
    pingHost = settings.GetText(kSection, "Ping Host", "");
    timeHost = settings.GetText(kSection, "Time Host", "");
}

void CKeepAliveOptions::Write(CSettings& settings) const {
    settings.SetNumber(kSection, "Keep Alive", keepAlive);
    settings.SetNumber(kSection, "Keep Alive Timeout", timeout);
    settings.SetNumber(kSection, "Only When RAS Is Active", onlyWhenRasActive);
    settings.SetNumber(kSection, "Protocol", protocol);
    settings.SetText(kSection, "Ping Host", pingHost);
    settings.SetText(kSection, "Time Host", timeHost);
}
