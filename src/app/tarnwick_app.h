// CTarnwickApp: the application object and the composition root that both front ends share.
// It holds what the program sets up before its main window exists (the program folder, the
// settings, the program trace and the command line) and the event loop, then builds the main
// window's logic on the front end's view and outputs with every function group and duty.
// The main window goes before the settings and the loop; the program trace ends with the
// object.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/function_groups.h"
#include "foundation/settings.h"
#include "mail/mail_front_end.h"
#include "platform/dial_up_service.h"
#include "platform/event_loop.h"
#include "platform/settings_store.h"
#include "shell/startup_keys.h"
#include "shell/tarnwick_dlg.h"

class CTarnwickApp {
public:
    // What the front end gives the main window: its view, its status line and the outputs of
    // each function.
    struct CFrontEnd {
        // Not owned: the front end's objects, which outlive the main window they are given to.
        IMainView& view;
        ITextLine* statusLine = nullptr;
        std::array<IFunctionHost::COutputs, IFunctionHost::kFunctionCount> outputs{};
        // The start-up keys of the command line, applied before the main window's start-up
        // (the window opens the database unless told not to); none: the database stays
        // closed until a command needs it.
        std::optional<CStartupKeys> startupKeys{};
        // What the window shows of the mail, told from the start-up on; none: nothing.
        IMailFrontEnd* mail = nullptr;
        // Whether the platform's dial-up service is reached: the window always does, the
        // command line only for what dials or tests the connections.
        bool dialUp = true;
    };
    // Gives a main window its groups; tests give their own instead of every function's.
    using Installer = std::function<void(CTarnwickDlg&)>;

    CTarnwickApp();
    ~CTarnwickApp();
    CTarnwickApp(const CTarnwickApp&) = delete;
    CTarnwickApp& operator=(const CTarnwickApp&) = delete;

    // The start-up before the main window: the program folder (created when missing), the
    // settings file at `settingsPath`, the program trace ("Diagnostic", "Program Trace") in
    // that folder, the migration of an older version's settings and data files, and then this
    // version is stored. Nothing here stops the start: when the program folder cannot be
    // created, the files in it fail later with their own messages. An empty path runs on
    // default settings kept in memory only, with no migration.
    void InitInstance(const std::string& settingsPath);

    // The main window on the front end, with every group (or the installer's), started: its
    // OnInitDialog has run. Only after InitInstance; once.
    CTarnwickDlg& CreateMainWindow(const CFrontEnd& frontEnd, const Installer& install = {});
    // The window's start-up once it is shown: with mail checking on, a pass at once when "Check
    // At Startup" is on, then the mail interval timer. The headless front end runs its passes
    // itself and leaves this out.
    void StartDuties();
    // The main window goes, and with it every group (which write their settings).
    void DestroyMainWindow();
    // The end of the program as the window ends it: the main window's program settings are
    // written back (the tab shown becomes the one to start on, unless the settings say always
    // Ping), then the main window goes. The headless front end does not save them.
    void ExitInstance();
    CTarnwickDlg* MainWindow() const { return m_dlg.get(); }
    // The groups of the main window that a front end speaks to; none with an installer's.
    const CInstalledGroups& Groups() const { return m_groups; }

    platform::CEventLoop& Loop() { return m_loop; }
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
    platform::CEventLoop m_loop;
    std::string m_programFolder;
    std::string m_commandLine;
    bool m_programTrace = false;
    std::optional<platform::CSettingsStore> m_store;
    std::optional<CSettings> m_settings;
    std::unique_ptr<IDialUpService> m_dialUpService;  // outlives the main window
    std::unique_ptr<CTarnwickDlg> m_dlg;
    CInstalledGroups m_groups;
};
