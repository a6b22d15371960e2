/*
 * Sets up the program folder and the settings before there is a window, and tidies the start
 * parameter string.
 */
#include "shell/tarnwick_app.h"

#include "platform/program_folder.h"
#include "shell/settings_migration.h"

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

void CTarnwickApp::InitInstance(const std::string& settingsPath) {
    m_programFolder = platform::ProgramFolder();
    platform::EnsureProgramFolder();

    // The old settings object is built on the old store, so it has to go before emplace replaces
    // that store.
    m_settings.reset();
    m_store.emplace(settingsPath);
    m_settings.emplace(*m_store);
    m_programTrace = m_settings->GetNumber("Diagnostic", "Program Trace", 0) != 0;
    if (settingsPath.empty()) return;  // no settings file: nothing to migrate or clean up

    MigrateSettings(*m_settings);
    RemoveOldDataFiles(*m_settings, m_programFolder);
    WriteVersion(*m_settings);
}

// Quotes go before white space, so blanks just inside the quotes are trimmed too. Blanks outside
// the quotes shield them: a string that starts and ends with a space loses the spaces but keeps
// its quotes.
std::string CTarnwickApp::UnwrapCommandLine(std::string_view raw) {
    while (!raw.empty() && raw.front() == '"') raw.remove_prefix(1);
    while (!raw.empty() && raw.back() == '"') raw.remove_suffix(1);
    while (!raw.empty() && IsWhiteSpace(raw.front())) raw.remove_prefix(1);
    while (!raw.empty() && IsWhiteSpace(raw.back())) raw.remove_suffix(1);
    return std::string(raw);
}
