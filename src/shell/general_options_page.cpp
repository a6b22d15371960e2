#include "shell/general_options_page.h"

#include "addresses/address_family.h"
#include "platform/event_loop.h"
#include "shell/tarnwick_dlg.h"

CGeneralOptionsPage::CGeneralOptionsPage(CTarnwickDlg& dlg) : m_dlg(dlg) {
    const CSettings& settings = dlg.Settings();
    const CProgramSettings& running = dlg.ProgramSettings();
    m_values = {.rememberPosition = running.rememberPosition,
                .rememberLastFunction = running.rememberLastFunction != -1,
                .hideAnimation = running.hideAnimation,
                .hideStatusLights = running.hideStatusLights,
                .generateLogFiles = running.generateLogFiles,
                .smartAddressSplitting = running.smartAddressSplitting,
                .deObfuscateAddresses = running.deObfuscateAddresses,
                .minimizeToTray = running.minimizeToTray,
                .addressFamily = running.addressFamily,
                .fingerFirewall = settings.GetText("Finger", "FireWall", ""),
                .whoIsFirewall = settings.GetText("WhoIs", "FireWall", "")};
}

// The remembered function is the tab shown now, or -1 ("always start on Ping"). Every switch
// goes to the settings and into the running window's program settings, which the window uses
// (and saves at the end); the log files, the host input and (when it changed) the resolver
// pool's address family take theirs at once.
CGeneralOptionsPage::~CGeneralOptionsPage() {
    CProgramSettings& running = m_dlg.ProgramSettings();
    running.rememberPosition = m_values.rememberPosition;
    running.rememberLastFunction = m_values.rememberLastFunction ? m_dlg.SelectedFunction() : -1;
    running.hideAnimation = m_values.hideAnimation;
    running.hideStatusLights = m_values.hideStatusLights;
    running.generateLogFiles = m_values.generateLogFiles;
    running.smartAddressSplitting = m_values.smartAddressSplitting;
    running.deObfuscateAddresses = m_values.deObfuscateAddresses;
    running.minimizeToTray = m_values.minimizeToTray;
    // A family forced by "?IPv4" or "?IPv6" stays unless the page changes the setting.
    const std::int32_t family = AddressFamilyNumber(AddressFamilyFromNumber(m_values.addressFamily));
    const bool familyChanged = family != running.addressFamily;
    running.addressFamily = family;
    CSettings& settings = m_dlg.Settings();
    settings.SetSwitch("Window", "RememberPosition", running.rememberPosition);
    settings.SetNumber("Options", "RememberLastFunction", running.rememberLastFunction);
    settings.SetSwitch("Options", "Hide Animation", running.hideAnimation);
    settings.SetSwitch("Options", "Hide Status Lights", running.hideStatusLights);
    settings.SetSwitch("Options", "Generate Log Files", running.generateLogFiles);
    settings.SetSwitch("Options", "Smart Address Splitting", running.smartAddressSplitting);
    settings.SetSwitch("Options", "DeObfuscate Addresses", running.deObfuscateAddresses);
    settings.SetNumber("Options", "Minimize To Tray", running.minimizeToTray ? 1 : 0);
    settings.SetNumber("Options", "Address Family", running.addressFamily);
    settings.SetText("Finger", "FireWall", m_values.fingerFirewall);
    settings.SetText("WhoIs", "FireWall", m_values.whoIsFirewall);
    m_dlg.SetLogFiles(running.generateLogFiles);
    m_dlg.SetAddressSwitches(running.smartAddressSplitting, running.deObfuscateAddresses);
    if (familyChanged) m_dlg.Loop().Resolver().SetAddressFamily(AddressFamilyFromNumber(family));
}
