/*
 * Edits a copy of the mail options, so the running checker sees no change while the page is open.
 */
#include "mail/mail_options_page.h"

CMailOptionsPage::CMailOptionsPage(CSettings& settings, CMailOptions& running, bool hasTray)
    : m_settings(settings), m_running(running), m_hasTray(hasTray) {
    m_values.Read(settings);
    // The destructor writes this back, so without a tray the option is also stored as off.
    if (!hasTray) m_values.addIconToTray = false;
}

CMailOptionsPage::~CMailOptionsPage() {
    // Write goes first because it trims the program text in m_values, which the running options
    // then receive.
    m_values.Write(m_settings);
    m_running = m_values;
}

CMailOptionsPage::CEnabling CMailOptionsPage::Enabling() const {
    if (!m_values.checkForNewMail) return {};
    return {.others = true, .sound = m_values.playASound, .tray = m_hasTray};
}

void CMailOptionsPage::SetSwitch(bool CMailOptions::*value, bool on) {
    const CEnabling before = Enabling();
    m_values.*value = on;
    // Compares the enabling before and after, so setting a switch to the value it already has
    // tells nobody.
    if (!(Enabling() == before)) m_changed.Emit();
}

std::string CMailOptionsPage::ProgramPath(std::string_view program) {
    const std::size_t start = program.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return "";
    program.remove_prefix(start);
    if (program.front() == '"') {
        program.remove_prefix(1);
        // Without a closing quote find gives npos, and substr then keeps all the rest.
        return std::string(program.substr(0, program.find('"')));
    }
    return std::string(program.substr(0, program.find(' ')));
}
