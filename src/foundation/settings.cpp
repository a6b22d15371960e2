#include "foundation/settings.h"

#include <span>

#include "foundation/settings_fields.h"

namespace {

constexpr int kLastFunctionIndex = 8;

using CField = CSettingField<CProgramSettings>;
using P = CProgramSettings;
// The values read at start only.
const CField kProgramFields[] = {
    {"Window", "RememberPosition", &P::rememberPosition, true},
    {"Options", "Hide Animation", &P::hideAnimation, true},
    {"Options", "Hide Status Lights", &P::hideStatusLights, true},
    {"Options", "Generate Log Files", &P::generateLogFiles, true},
    {"Options", "Smart Address Splitting", &P::smartAddressSplitting, true},
    {"Options", "DeObfuscate Addresses", &P::deObfuscateAddresses, true},
    {"Options", "Minimize To Tray", &P::minimizeToTray},
    {"Options", "Address Family", &P::addressFamily},
    {"Diagnostic", "Program Trace", &P::programTrace},
    {"Diagnostic", "Trace Files", &P::traceFiles},
    {"Diagnostic", "Disable RAS Features", &P::disableRasFeatures},
    {"Diagnostic", "Disable SOCKET 2 Features", &P::disableSocket2Features},
};
// The values read at start and written back at the end; "RememberLastFunction" last.
const CField kKeptAtEnd[] = {
    {"Version", "Email", &P::email},
    {"Version", "Homepage", &P::homepage},
    {"Window", "Windowplacement", &P::windowPlacement},
    {"Window", "Expanded Height", &P::expandedHeight},
    {"Options", "RememberLastFunction", &P::rememberLastFunction},
};

}  // namespace

bool CSettings::GetSwitch(std::string_view section, std::string_view name, bool defaultOn) const {
    return m_store.GetText(section, name, defaultOn ? "Yes" : "No") == "Yes";
}

void CSettings::SetSwitch(std::string_view section, std::string_view name, bool on) {
    m_store.SetText(section, name, on ? "Yes" : "No");
}

CProgramSettings Load(const CSettings& settings) {
    CProgramSettings values;
    ReadFields<CProgramSettings>(settings, kProgramFields, values);
    ReadFields<CProgramSettings>(settings, kKeptAtEnd, values);
    const std::int32_t last = values.rememberLastFunction;
    values.rememberLastFunction = (last >= -1 && last <= kLastFunctionIndex) ? last : 0;
    if (values.addressFamily != 4 && values.addressFamily != 6) values.addressFamily = 0;
    return values;
}

void Save(CSettings& settings, const CProgramSettings& values) {
    std::span<const CField> kept = kKeptAtEnd;
    if (values.rememberLastFunction == -1) kept = kept.first(kept.size() - 1);
    WriteFields<CProgramSettings>(settings, kept, values);
}
