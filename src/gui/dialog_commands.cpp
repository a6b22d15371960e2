/*
 * Turns menu commands into modal windows or into calls on a CHelpCommands built on the spot. The
 * dialogs are local objects run with exec, so a command returns only once its window has closed.
 * The Settings command also needs its steps in order: OpenSettings, the sheet, CloseSettings, then
 * the window's callback. Diagnostics has no case in the switch and is called directly.
 */
#include "gui/dialog_commands.h"

#include <QSystemTrayIcon>

#include "app/settings_command.h"
#include "gui/about_dialog.h"
#include "gui/diagnostics_dialog.h"
#include "gui/settings_sheet.h"
#include "gui/tip_of_the_day_dialog.h"
#include "gui/url_opener.h"
#include "gui/winsock_info_dialog.h"
#include "platform/shipped_data.h"
#include "shell/tarnwick_dlg.h"

CDialogCommands::CDialogCommands(QWidget* window, CTarnwickDlg& dlg,
                                 const CInstalledGroups& groups,
                                 std::function<void()> afterSettings)
    : m_window(window),
      m_dlg(dlg),
      m_groups(groups),
      m_afterSettings(std::move(afterSettings)) {}

CHelpCommands CDialogCommands::Help() const {
    // The folder is joined with no separator added, so ShippedDataFolder has to end in one.
    return CHelpCommands(m_dlg.Settings(), platform::ShippedDataFolder() + "help/", UrlOpener());
}

bool CDialogCommands::OnCommand(CMainMenu::ECommand command) {
    switch (command) {
        case CMainMenu::kSettings:
            Settings();
            return true;
        case CMainMenu::kWinsockInformation: {
            CWinsockInfoDialog dialog(CWinsockInfo::From(platform::ProbeSocketFacts()), m_window);
            dialog.exec();
            return true;
        }
        case CMainMenu::kTipOfTheDay:
            TipOfTheDay();
            return true;
        case CMainMenu::kAbout: {
            CAboutDialog dialog(m_dlg.ProgramSettings().homepage, m_window);
            dialog.exec();
            return true;
        }
        case CMainMenu::kHelpContents:
            Help().Contents();
            return true;
        case CMainMenu::kHelpOnHelp:
            Help().HelpOnHelp();
            return true;
        case CMainMenu::kReportProblem:
            Help().ReportProblem();
            return true;
        case CMainMenu::kHomepage:
            Help().Homepage();
            return true;
        case CMainMenu::kGiveFeedback:
            Help().Feedback();
            return true;
        default:
            return false;
    }
}

// The sheet's pages store their values as the sheet goes, before the timers start again.
void CDialogCommands::Settings() {
    OpenSettings(m_dlg, m_groups);
    {
        // The inner block destroys the sheet before CloseSettings runs. Without it the sheet would
        // last until the method returned, and its pages would store their values too late.
        CSettingsSheet sheet(m_dlg, m_groups, QSystemTrayIcon::isSystemTrayAvailable(), m_window);
        // The result is not looked at: leaving with Esc keeps the changes like any other way out.
        sheet.exec();
    }
    CloseSettings(m_dlg, m_groups);
    // Comes last, so that the window redraws from the stored values.
    m_afterSettings();
}

void CDialogCommands::Diagnostics() {
    CDiagnosticsDialog dialog(m_dlg.Settings(), m_window);
    dialog.exec();
}

void CDialogCommands::TipOfTheDay() {
    CTipOfTheDayDialog dialog(m_dlg.Settings(), platform::ShippedDataFolder() + "Tips.dat",
                              m_window);
    dialog.exec();
}
