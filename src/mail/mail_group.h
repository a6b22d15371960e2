// CMailGroup: the mail side of the main window: the mail checker with its timers, the new-mail
// window's model, the new-mail tray icon's state, and the mail commands (Check for Mail, New
// Mail Dialog, Close New Mail Dialog, Start Mail Client, Mark Mail as Read). The front end
// shows what it is told through IMailFrontEnd.
#pragma once

#include <memory>

#include "mail/mail_checker.h"
#include "mail/mail_dlg.h"
#include "mail/mail_front_end.h"
#include "shell/function_host.h"

class CMailGroup : public CFunctionGroup, private IMailNotifier {
public:
    explicit CMailGroup(IDutyHost& host);
    ~CMailGroup() override;

    // nullptr: a front end that shows nothing.
    void SetFrontEnd(IMailFrontEnd* frontEnd);
    CMailChecker& Checker() { return m_checker; }

    // The end of start-up: a pass when "Check At Startup" is on, then timer 1, both only while
    // checking is on. A timer that cannot start is told in a message box.
    void StartChecking();
    // The Settings sheet opens: a pass in progress ends, and none starts while it is open. It
    // closes: timer 1 starts again with the interval set, or stops.
    void OnSettingsOpened();
    void OnSettingsClosed();

    void CheckForMail() { m_checker.CheckForMail(); }
    // The New Mail Dialog command: the user opens the window (a pass without new mail leaves it).
    void OnNewMailDialog();
    // A left click on the new-mail tray icon opens the window as the checker would.
    void OnNewMailIconClicked();
    void CloseNewMailDialog() { HideNewMailDialog(); }
    // Starts the "Program" of the mail options ("Cannot start %s (%d)" when that fails), then
    // counts all mail as read and closes the new-mail window.
    void StartMailClient();
    // All mail counts as read; the rows of an open new-mail window go. The tray icon stays until
    // a pass finds no new mail.
    void MarkMailAsRead();
    // "C&lear" of the new-mail window: all mail counts as read, its rows go and the window is
    // told.
    void ClearNewMailWindow();

    CMailDlg* NewMailWindow() const { return m_window.get(); }
    bool DatabaseOpen() const { return m_host.Database().IsDatabaseOpen(); }
    // Where the open window goes, read when it opened.
    const CMailDlg::CPlacement& NewMailPlacement() const { return m_placement; }
    bool NewMailIconShown() const { return m_iconShown; }
    // The window closes by its own means (Close, the window's close box): its place and column
    // widths are kept and all mail counts as read.
    void OnNewMailWindowClosed(const std::array<int, 3>& columnWidths, int left, int top);

private:
    // IMailNotifier: the checker's requests.
    void PlayMailSound(const std::string& sound) override { m_frontEnd->PlayMailSound(sound); }
    bool NewMailDialogExists() const override { return m_window != nullptr; }
    void ShowNewMailDialog() override;
    void HideNewMailDialog() override;
    void ShowNewMailTrayIcon(bool show, const std::string& tip) override;
    void UpdateAccountRow(const std::string& account) override;
    void RemoveAccountRow(const std::string& account) override;
    void EnableCheckMailCommand(bool enabled) override;
    void AccountChecked(const CMailAccountResult& result) override {
        m_frontEnd->AccountChecked(result);
    }
    void ShowNewMailNotice(const std::string& text) override;
    void RestartIntervalTimer();
    // Keeps the window's place, counts all mail as read and forgets the window.
    void CloseWindow(const std::array<int, 3>& columnWidths, int left, int top);

    // Not owned: the main window it serves, which owns this group and outlives it.
    IDutyHost& m_host;
    CQuietMailFrontEnd m_quiet;
    // Not owned: the front end's, set with SetFrontEnd and reset before the front end goes; else
    // m_quiet.
    IMailFrontEnd* m_frontEnd = &m_quiet;
    CMailChecker m_checker;
    std::unique_ptr<CMailDlg> m_window;
    CMailDlg::CPlacement m_placement;  // of the open window
    bool m_iconShown = false;
};
