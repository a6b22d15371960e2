#include "foundation/settings.h"

namespace {

constexpr int kLastFunctionIndex = 8;

bool GetNumberSwitch(const CSettings& settings, std::string_view section, std::string_view name) {
    return settings.GetNumber(section, name, 0) != 0;
}

}  // namespace

bool CSettings::GetSwitch(std::string_view section, std::string_view name, bool defaultOn) const {
    return m_store.GetText(section, name, defaultOn ? "Yes" : "No") == "Yes";
}

void CSettings::SetSwitch(std::string_view section, std::string_view name, bool on) {
    m_store.SetText(section, name, on ? "Yes" : "No");
}

CProgramSettings Load(const CSettings& settings) {
    const CProgramSettings defaults;
    CProgramSettings values;
    values.email = settings.GetText("Version", "Email", defaults.email);
    values.homepage = settings.GetText("Version", "Homepage", defaults.homepage);

    values.rememberPosition =
        settings.GetSwitch("Window", "RememberPosition", defaults.rememberPosition);
    values.windowPlacement = settings.GetText("Window", "Windowplacement", "");
    values.expandedHeight =
        settings.GetNumber("Window", "Expanded Height", defaults.expandedHeight);

    const std::int32_t last = settings.GetNumber("Options", "RememberLastFunction", 0);
    values.rememberLastFunction = (last >= -1 && last <= kLastFunctionIndex) ? last : 0;
    values.hideAnimation = settings.GetSwitch("Options", "Hide Animation", false);
    values.hideStatusLights = settings.GetSwitch("Options", "Hide Status Lights", false);
    values.generateLogFiles = settings.GetSwitch("Options", "Generate Log Files", true);
    values.smartAddressSplitting = settings.GetSwitch("Options", "Smart Address Splitting", true);
    values.deObfuscateAddresses = settings.GetSwitch("Options", "DeObfuscate Addresses", true);
    values.minimizeToTray = GetNumberSwitch(settings, "Options", "Minimize To Tray");

    values.programTrace = GetNumberSwitch(settings, "Diagnostic", "Program Trace");
    values.traceFiles = GetNumberSwitch(settings, "Diagnostic", "Trace Files");
    values.disableRasFeatures = GetNumberSwitch(settings, "Diagnostic", "Disable RAS Features");
    values.disableSocket2Features =
        GetNumberSwitch(settings, "Diagnostic", "Disable SOCKET 2 Features");
    return values;
}

void Save(CSettings& settings, const CProgramSettings& values) {
    settings.SetText("Version", "Email", values.email);
    settings.SetText("Version", "Homepage", values.homepage);
    settings.SetText("Window", "Windowplacement", values.windowPlacement);
    settings.SetNumber("Window", "Expanded Height", values.expandedHeight);
    if (values.rememberLastFunction != -1) {
        settings.SetNumber("Options", "RememberLastFunction", values.rememberLastFunction);
    }
}
