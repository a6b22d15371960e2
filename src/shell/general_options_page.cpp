#include "shell/general_options_page.h"

#include "shell/settings.h"
#include "shell/tarnwick_dlg.h"

CGeneralOptionsPage::CGeneralOptionsPage(CTarnwickDlg& dlg) : m_dlg(dlg) {
    const CSettings& settings = dlg.Settings();
    const CProgramSettings stored = Load(settings);
    m_values = {.rememberPosition = stored.rememberPosition,
                .rememberLastFunction = stored.rememberLastFunction != -1,
                .hideAnimation = stored.hideAnimation,
                .hideStatusLights = stored.hideStatusLights,
                .generateLogFiles = stored.generateLogFiles,
                .smartAddressSplitting = stored.smartAddressSplitting,
                .deObfuscateAddresses = stored.deObfuscateAddresses,
                .minimizeToTray = stored.minimizeToTray,
                .fingerFirewall = settings.GetText("Finger", "FireWall", ""),
                .whoIsFirewall = settings.GetText("WhoIs", "FireWall", "")};
}

// The remembered function is the tab shown now, or -1 ("always start on Ping"). The main window
// reads the position, animation, lights and tray switches from the settings when it uses them;
// the log files and the two address switches it keeps itself.
CGeneralOptionsPage::~CGeneralOptionsPage() {
    CSettings& settings = m_dlg.Settings();
    settings.SetSwitch("Window", "RememberPosition", m_values.rememberPosition);
    settings.SetNumber("Options", "RememberLastFunction",
                       m_values.rememberLastFunction ? m_dlg.SelectedFunction() : -1);
    settings.SetSwitch("Options", "Hide Animation", m_values.hideAnimation);
    settings.SetSwitch("Options", "Hide Status Lights", m_values.hideStatusLights);
    settings.SetSwitch("Options", "Generate Log Files", m_values.generateLogFiles);
    settings.SetSwitch("Options", "Smart Address Splitting", m_values.smartAddressSplitting);
    settings.SetSwitch("Options", "DeObfuscate Addresses", m_values.deObfuscateAddresses);
    settings.SetNumber("Options", "Minimize To Tray", m_values.minimizeToTray ? 1 : 0);
    settings.SetText("Finger", "FireWall", m_values.fingerFirewall);
    settings.SetText("WhoIs", "FireWall", m_values.whoIsFirewall);
    m_dlg.SetLogFiles(m_values.generateLogFiles);
    m_dlg.SetAddressSwitches(m_values.smartAddressSplitting, m_values.deObfuscateAddresses);
}
