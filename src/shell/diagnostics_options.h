// CDiagnosticsOptions: the four switches of section "Diagnostic" as the Diagnostics dialog edits
// them. They are numbers 0/1 (default 0) and take effect at the next start only.
#pragma once

class CSettings;

struct CDiagnosticsOptions {
    bool disableSocket2Features = false;
    bool traceFiles = false;
    bool disableRasFeatures = false;
    bool programTrace = false;

    void Read(const CSettings& settings);
    void Write(CSettings& settings) const;
    bool operator==(const CDiagnosticsOptions&) const = default;
};
