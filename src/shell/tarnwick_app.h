// CTarnwickApp: the application object. Holds what the program sets up before its main window
// exists: the program folder, the settings, the program-trace switch and the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_store.h"
#include "shell/settings.h"

class CTarnwickApp {
public:
    // The start-up before the main window: the program folder (created when missing), the
    // settings file at `settingsPath`, the program-trace switch ("Diagnostic", "Program Trace"),
    // the migration of an older version's settings and data files, and then this version is
    // stored. Nothing here stops the start: when the program folder cannot be created, the
    // files in it fail later with their own messages. An empty path runs on default settings
    // kept in memory only, with no migration.
    void InitInstance(const std::string& settingsPath);

    // The program folder, ending with "/"; also the folder of the log and trace files.
    const std::string& ProgramFolder() const { return m_programFolder; }
    bool ProgramTrace() const { return m_programTrace; }
    // The settings; only after InitInstance.
    CSettings& Settings() { return *m_settings; }

    // Takes the start parameter string (the arguments after the program name).
    void SetCommandLine(std::string_view raw) { m_commandLine = UnwrapCommandLine(raw); }
    const std::string& CommandLine() const { return m_commandLine; }

    // Removes every leading double quote, then every trailing one, then the white space at both
    // ends. Nothing else is unescaped.
    static std::string UnwrapCommandLine(std::string_view raw);

private:
    std::string m_programFolder;
    std::string m_commandLine;
    bool m_programTrace = false;
    std::optional<platform::CSettingsStore> m_store;
    std::optional<CSettings> m_settings;
};
