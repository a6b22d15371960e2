/*
 * Moves the four diagnostic switches between the settings and the dialog's copy of them, reading
 * through the program settings that Load returns and writing straight to the section.
 */
#include "shell/diagnostics_options.h"

#include "foundation/settings.h"

namespace {

constexpr char kSection[] = "Diagnostic";

}  // namespace

void CDiagnosticsOptions::Read(const CSettings& settings) {
    const CProgramSettings stored = Load(settings);
    disableSocket2Features = stored.disableSocket2Features;
    traceFiles = stored.traceFiles;
    disableRasFeatures = stored.disableRasFeatures;
    programTrace = stored.programTrace;
}

void CDiagnosticsOptions::Write(CSettings& settings) const {
    // Switches that are off are written as 0, which replaces a 1 stored earlier.
    settings.SetNumber(kSection, "Disable SOCKET 2 Features", disableSocket2Features ? 1 : 0);
    settings.SetNumber(kSection, "Trace Files", traceFiles ? 1 : 0);
    settings.SetNumber(kSection, "Disable RAS Features", disableRasFeatures ? 1 : 0);
    settings.SetNumber(kSection, "Program Trace", programTrace ? 1 : 0);
}
