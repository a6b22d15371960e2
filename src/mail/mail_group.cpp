/*
 * Joins the mail checker, the new-mail window's model and the front end. The checker's requests
 * come in through IMailNotifier; row changes go to the model first and then to the front end,
 * which so finds the rows up to date. m_window tells whether the window is open: ShowNewMailDialog
 * creates it, CloseWindow drops it, and row requests without it do nothing. Checking starts with
 * StartChecking, after the constructor has read the options and hooked up the messages.
 */
#include "mail/mail_group.h"

#include "foundation/message_box.h"
#include "foundation/program_trace.h"
#include "mail/mail_client.h"
#include "shell/desktop_notices.h"

CMailGroup::CMailGroup(IDutyHost& host)
    : m_host(host),
      m_checker(host.Window(), host.Database(), host.FileSwitches(), *this, host.StatusLights(),
                host.DialUp()) {
    m_checker.Options().Read(host.Settings());
    // The handler holds this, so the host may call it only while the group lives.
    host.AddMessageHandler(
        [this](platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
            return m_checker.HandleMessage(message, wParam, lParam);
        });
}

CMailGroup::~CMailGroup() {
    // The pass is ended first, since a running one could still ask for the window or icon. Closing
    // the window writes to the settings and the database, so the host must still have both.
    if (m_checker.IsChecking()) m_checker.CancelCheckForMail();
    HideNewMailDialog();
    ShowNewMailTrayIcon(false, "");
}

void CMailGroup::SetFrontEnd(IMailFrontEnd* frontEnd) {
    m_frontEnd = frontEnd ? frontEnd : &m_quiet;
}

void CMailGroup::StartChecking() {
    if (m_checker.Options().checkForNewMail && m_checker.Options().checkAtStartup) CheckForMail();
    RestartIntervalTimer();
}

void CMailGroup::RestartIntervalTimer() {
    if (!m_checker.RestartIntervalTimer()) {
        ShowMessageBox("Cannot start a timer for CheckForMail", EMessageIcon::None);
    }
}

void CMailGroup::OnSettingsOpened() {
    // The flag goes up before the pass is cancelled, so that no new pass can begin in between.
    m_checker.SetSettingsSheetOpen(true);
    if (m_checker.IsChecking()) m_checker.CancelCheckForMail();
    m_checker.ClearError();
}

void CMailGroup::OnSettingsClosed() {
    m_checker.SetSettingsSheetOpen(false);
    RestartIntervalTimer();
}

void CMailGroup::OnNewMailDialog() {
    if (!m_host.Database().IsDatabaseOpen()) return;
    m_checker.SetOpenedByChecker(false);
    ShowNewMailDialog();
}

void CMailGroup::OnNewMailIconClicked() {
    // Counts as opened by the checker, so unlike with the menu command a later pass without new
    // mail may close the window.
    m_checker.SetOpenedByChecker(true);
    ShowNewMailDialog();
}

void CMailGroup::ShowNewMailDialog() {
    WriteTrace("CTarnwickDlg::ShowNewMailDialog()");
    if (!m_window) {
        m_window = std::make_unique<CMailDlg>(m_host.Database(), m_host.Settings(),
                                              m_checker.Options().leaveMailOnServer);
        // The placement and rows are ready before the front end hears of the window, so it can use
        // both inside NewMailWindowOpened.
        m_placement = m_window->OnInitDialog();
        m_frontEnd->NewMailWindowOpened(*m_window);
    }
    m_frontEnd->NewMailWindowToFront();
}

void CMailGroup::HideNewMailDialog() {
    WriteTrace("CTarnwickDlg::HideNewMailDialog()");
    if (!m_window) return;
    // The opening values go in first: a front end that leaves them alone, as the quiet one does,
    // gets the old place stored again.
    std::array<int, 3> widths = m_placement.columnWidths;
    int left = m_placement.left, top = m_placement.top;
    m_frontEnd->NewMailWindowPlace(widths, left, top);
    CloseWindow(widths, left, top);
}

void CMailGroup::OnNewMailWindowClosed(const std::array<int, 3>& columnWidths, int left, int top) {
    if (m_window) CloseWindow(columnWidths, left, top);
}

void CMailGroup::CloseWindow(const std::array<int, 3>& columnWidths, int left, int top) {
    m_window->OnDestroy(columnWidths, left, top);
    // The model goes before the front end is told, so NewMailWindow() is already null in that call
    // and a close reported back from it does nothing.
    m_window.reset();
    m_frontEnd->NewMailWindowClosed();
}

void CMailGroup::ShowNewMailTrayIcon(bool show, const std::string& tip) {
    // Hiding an icon that is not shown is dropped, but showing it again is passed on, because the
    // tip may have changed.
    if (!show && !m_iconShown) return;
    m_iconShown = show;
    m_frontEnd->ShowNewMailTrayIcon(show, tip);
}

void CMailGroup::ShowNewMailNotice(const std::string& text) {
    if (IDesktopNotices* notices = m_host.DesktopNotices()) {
        notices->ShowNotice(IDesktopNotices::kNewMail, "New Mail", text);
    }
}

void CMailGroup::UpdateAccountRow(const std::string& account) {
    if (!m_window) return;
    m_window->UpdateAccountRow(account);
    m_frontEnd->NewMailRowsChanged();
}

void CMailGroup::RemoveAccountRow(const std::string& account) {
    if (!m_window) return;
    m_window->RemoveAccountRow(account);
    m_frontEnd->NewMailRowsChanged();
}

void CMailGroup::EnableCheckMailCommand(bool enabled) {
    m_frontEnd->EnableCheckMailCommand(enabled && m_host.Database().IsDatabaseOpen() &&
                                       m_checker.Options().checkForNewMail);
}

void CMailGroup::StartMailClient() {
    WriteTrace("CTarnwickDlg::OnStartMailClient()");
    if (!m_checker.Options().program.empty()) {
        const CMailClientCommand command = SplitMailProgram(m_checker.Options().program);
        // The leading colons pick the free function; without them the member of the same name
        // would hide it.
        if (const int error = ::StartMailClient(command); error != 0) {
            ShowMessageBox("Cannot start " + command.program + " (" + std::to_string(error) + ")",
                           EMessageIcon::Exclamation);
        }
    }
    // Needed besides the reset in CloseWindow, which runs only when a window is open. With no
    // program set, or one that fails to start, the mail still counts as read.
    m_host.Database().ResetAllMailAccountCounters();
    HideNewMailDialog();
}

void CMailGroup::ClearNewMailWindow() {
    if (!m_window) return;
    m_window->OnClear();
    m_frontEnd->NewMailRowsChanged();
}

void CMailGroup::MarkMailAsRead() {
    WriteTrace("CTarnwickDlg::OnMarkMailAsRead()");
    // Done before the window check, so the command works with the window closed too.
    m_host.Database().ResetAllMailAccountCounters();
    if (!m_window) return;
    m_window->DeleteAllRows();
    m_frontEnd->NewMailRowsChanged();
}
