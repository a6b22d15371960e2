#include "gui/gui_mail_front_end.h"

#include <QApplication>
#include <QCursor>

#include "gui/sound_player.h"
#include "gui/tray_icon.h"
#include "mail/mail_group.h"

CGuiMailFrontEnd::CGuiMailFrontEnd(std::function<void(bool)> enableCheckMail)
    : m_enableCheckMail(std::move(enableCheckMail)) {}

CGuiMailFrontEnd::~CGuiMailFrontEnd() { Attach(nullptr); }

void CGuiMailFrontEnd::Attach(CMailGroup* mail) {
    if (m_mail && !mail) {
        m_mail->SetFrontEnd(nullptr);
        delete m_window.data();
        m_icon.reset();
    }
    m_mail = mail;
}

void CGuiMailFrontEnd::PlayMailSound(const std::string& sound) { PlaySound(sound); }

void CGuiMailFrontEnd::ShowNewMailTrayIcon(bool show, const std::string& tip) {
    m_tip = show ? QString::fromStdString(tip) : QString();
    if (!show || !TrayAvailable()) {
        m_icon.reset();
        return;
    }
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>(NewMailPicture());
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
        return;
    }
    m_menu = BuildIconMenu();
    m_menu->popup(QCursor::pos());
}

std::unique_ptr<QMenu> CGuiMailFrontEnd::BuildIconMenu() {
    auto menu = std::make_unique<QMenu>();
    menu->addAction("New Mail &Dialog", this, [this] { m_mail->OnNewMailDialog(); });
    menu->addAction("Close New Mail Dialog", this, [this] { m_mail->CloseNewMailDialog(); })
        ->setEnabled(m_mail->NewMailWindow() != nullptr);
    menu->addAction("Start Mail &Client", this, [this] { m_mail->StartMailClient(); });
    menu->addAction("Mark Mail as &Read", this, [this] { m_mail->MarkMailAsRead(); });
    return menu;
}

void CGuiMailFrontEnd::NewMailWindowOpened(CMailDlg&) {
    if (m_mail) m_window = new CMailWindow(*m_mail);
}

void CGuiMailFrontEnd::NewMailWindowToFront() {
    if (m_window) m_window->ToFront();
}

void CGuiMailFrontEnd::NewMailRowsChanged() {
    if (m_window) m_window->ShowRows();
}

void CGuiMailFrontEnd::NewMailWindowPlace(std::array<int, 3>& columnWidths, int& left, int& top) {
    if (m_window) m_window->Place(columnWidths, left, top);
}

void CGuiMailFrontEnd::NewMailWindowClosed() {
    if (m_window) m_window->CloseQuietly();
    m_window = nullptr;
}
