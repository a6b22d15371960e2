/*
 * Carries the mail group's notices to the sound, tray icon, menu and window, and the user's clicks
 * back to the group. Attach sets the group that clicks and menu commands go to; without one they
 * do nothing. The icon and the window exist only at times, so the calls that use them test for
 * them first. The menu lives as long as this object, and UpdateIconMenu grays its items anew
 * whenever the window opens or closes and before the menu shows.
 */
#include "gui/gui_mail_front_end.h"

#include <QApplication>
#include <QCursor>

#include "gui/qt_text.h"
#include "gui/sound_player.h"
#include "gui/tray_icon.h"
#include "mail/mail_group.h"
#include "mail/new_mail_menu.h"

CGuiMailFrontEnd::CGuiMailFrontEnd(std::function<void(bool)> enableCheckMail)
    : m_enableCheckMail(std::move(enableCheckMail)) {
    m_menu.setTitle("New Mail");
    // The actions are added in the order of Items(); UpdateIconMenu pairs the two by index, so no
    // other action may be put among them.
    for (const CNewMailMenu::CItem& item : CNewMailMenu::Items()) {
        const int command = item.command;
        m_menu.addAction(ToQt(item.text),
                         this, [this, command] { OnIconCommand(command); });
    }
    connect(&m_menu, &QMenu::aboutToShow, this, &CGuiMailFrontEnd::UpdateIconMenu);
    UpdateIconMenu();
}

CGuiMailFrontEnd::~CGuiMailFrontEnd() { Attach(nullptr); }

void CGuiMailFrontEnd::Attach(CMailGroup* mail) {
    // Cleans up only on the step from a group to none. A second Attach(nullptr), such as the
    // destructor's after the session's, finds m_mail null and never touches a group that has gone.
    if (m_mail && !mail) {
        m_mail->SetFrontEnd(nullptr);
        delete m_window.data();
        m_icon.reset();
    }
    m_mail = mail;
}

void CGuiMailFrontEnd::PlayMailSound(const std::string& sound) { PlaySound(sound); }

void CGuiMailFrontEnd::ShowNewMailTrayIcon(bool show, const std::string& tip) {
    // The tip is kept even where the desktop has no tray and no icon is made.
    m_tip = show ? ToQt(tip) : QString();
    if (!show || !TrayAvailable()) {
        m_icon.reset();
        return;
    }
    // An icon already shown is kept, and a further call changes just its tip.
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>(NewMailPicture());
        UpdateIconMenu();
        m_icon->setContextMenu(&m_menu);
        connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger) OnIconClicked(false);
                    if (reason == QSystemTrayIcon::Context) OnIconClicked(true);
                });
        m_icon->show();
    }
    m_icon->setToolTip(m_tip);
}

void CGuiMailFrontEnd::OnIconClicked(bool rightButton) {
    if (!m_mail) return;
    if (!rightButton) {
        m_mail->OnNewMailIconClicked();
    } else if (!m_icon) {
        // With a tray icon the menu set on it is shown by the tray; a popup here as well would
        // show it twice.
        IconMenu().popup(QCursor::pos());
    }
}

QMenu& CGuiMailFrontEnd::IconMenu() {
    UpdateIconMenu();
    return m_menu;
}

void CGuiMailFrontEnd::UpdateIconMenu() {
    // Without a group both flags are false. windowOpen asks the group, not m_window.
    const CNewMailMenu::CState state{
        .databaseOpen = m_mail && m_mail->DatabaseOpen(),
        .windowOpen = m_mail && m_mail->NewMailWindow() != nullptr};
    const std::vector<CNewMailMenu::CItem>& items = CNewMailMenu::Items();
    const QList<QAction*> actions = m_menu.actions();
    for (std::size_t index = 0; index < items.size(); ++index) {
        actions[static_cast<qsizetype>(index)]->setEnabled(
            CNewMailMenu::IsEnabled(items[index].command, state));
    }
}

void CGuiMailFrontEnd::OnIconCommand(int command) {
    if (!m_mail) return;
    switch (command) {
        case CNewMailMenu::kNewMailDialog: m_mail->OnNewMailDialog(); break;
        case CNewMailMenu::kCloseNewMailDialog: m_mail->CloseNewMailDialog(); break;
        case CNewMailMenu::kStartMailClient: m_mail->StartMailClient(); break;
        case CNewMailMenu::kMarkMailAsRead: m_mail->MarkMailAsRead(); break;
        default: break;
    }
}

void CGuiMailFrontEnd::NewMailWindowOpened(CMailDlg&) {
    // The window works on the group itself, so the notice's own argument is not used.
    if (m_mail) m_window = new CMailWindow(*m_mail);
    UpdateIconMenu();
}

void CGuiMailFrontEnd::NewMailWindowToFront() {
    if (m_window) m_window->ToFront();
}

void CGuiMailFrontEnd::NewMailRowsChanged() {
    if (m_window) m_window->ShowRows();
}

void CGuiMailFrontEnd::NewMailWindowPlace(std::array<int, 3>& columnWidths, int& left, int& top) {
    // Without a window the caller's widths and position stay as they were.
    if (m_window) m_window->Place(columnWidths, left, top);
}

void CGuiMailFrontEnd::NewMailWindowClosed() {
    if (m_window) m_window->CloseQuietly();
    // A QPointer clears itself only when its object is destroyed; clearing it here keeps later
    // calls from reaching a closed window.
    m_window = nullptr;
    UpdateIconMenu();
}
