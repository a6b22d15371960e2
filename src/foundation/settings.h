// CSettings: the program's conventions on top of the settings store (switches stored as "Yes"
// and "No"), and CProgramSettings: the program-level values of the "Version", "Window", "Options"
// and "Diagnostic" sections, read at start and partly written back at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

class CSettings {
public:
    explicit CSettings(platform::CSettingsStore& store) : m_store(store) {}

    // On only when the stored text is exactly "Yes" (so "yes" is off); `defaultOn` when missing.
    bool GetSwitch(std::string_view section, std::string_view name, bool defaultOn) const;
    void SetSwitch(std::string_view section, std::string_view name, bool on);

    std::int32_t GetNumber(std::string_view section, std::string_view name,
                           std::int32_t defaultValue) const {
        return m_store.GetNumber(section, name, defaultValue);
    }
    std::string GetText(std::string_view section, std::string_view name,
                        std::string_view defaultValue = "") const {
        return m_store.GetText(section, name, defaultValue);
    }
    void SetNumber(std::string_view section, std::string_view name, std::int32_t value) {
        m_store.SetNumber(section, name, value);
    }
    void SetText(std::string_view section, std::string_view name, std::string_view value) {
        m_store.SetText(section, name, value);
    }
    void DeleteValue(std::string_view section, std::string_view name) {
        m_store.DeleteValue(section, name);
    }
    void DeleteSection(std::string_view section) { m_store.DeleteSection(section); }

private:
    // Not owned: the application object's store (or a test's), which outlives these settings.
    platform::CSettingsStore& m_store;
};

// The defaults of "Email" and "Homepage" are addresses of this project under the reserved
// ".invalid" top-level domain until the project has public ones.
inline constexpr char kDefaultFeedbackAddress[] = "feedback@tarnwick.invalid";
inline constexpr char kDefaultHomepage[] = "https://tarnwick.invalid/";

// The program-level values with their defaults. The version text of the "Version" section is
// kept by the start-up (settings_migration.h), not here.
struct CProgramSettings {
    // "Version"
    std::string email = kDefaultFeedbackAddress;
    std::string homepage = kDefaultHomepage;
    // "Window"
    bool rememberPosition = true;
    std::string windowPlacement;
    std::int32_t expandedHeight = 420;
    // "Options". rememberLastFunction: -1 always starts on Ping and is never replaced; 0-8 is
    // the function to start on, which the caller replaces by the tab shown before Save.
    std::int32_t rememberLastFunction = 0;
    bool hideAnimation = false;
    bool hideStatusLights = false;
    bool generateLogFiles = true;
    bool smartAddressSplitting = true;
    bool deObfuscateAddresses = true;
    bool minimizeToTray = false;
    // "Address Family": 0 the system's order, 4 IPv4 only, 6 IPv6 only (address_family.h).
    std::int32_t addressFamily = 0;
    // "Diagnostic"
    bool programTrace = false;
    bool traceFiles = false;
    bool disableRasFeatures = false;
    bool disableSocket2Features = false;

    bool operator==(const CProgramSettings&) const = default;
};

// Reads every value above; a number switch is on when it is not 0. A "RememberLastFunction"
// outside -1..8 reads as 0, and so does an "Address Family" other than 0, 4 and 6.
CProgramSettings Load(const CSettings& settings);
// Writes the values kept at the end: "Email", "Homepage", "Windowplacement", "Expanded Height"
// and, unless it is -1, "RememberLastFunction".
void Save(CSettings& settings, const CProgramSettings& values);
