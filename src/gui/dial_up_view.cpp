#include "gui/dial_up_view.h"

#include "gui/dial_up_connections_dialog.h"
#include "gui/qt_outputs.h"
#include "shell/tarnwick_dlg.h"
#include "shell/tray_menu.h"

CDialUpView::CDialUpView(QWidget* window, CTarnwickDlg& dlg, QMenu& fileMenu, QAction* before)
    : m_window(window), m_dlg(dlg) {
    const std::vector<CTrayMenu::CItem> items = CTrayMenu::DialItems(State());
    for (const CTrayMenu::CItem& item : items) AddItem(fileMenu, before, item);
    if (!items.empty()) fileMenu.insertSeparator(before);
    m_dlg.Dialer().SetProgressView(this);
    m_changed = m_dlg.Dialer().Changed().Connect([this] { UpdateItems(); });
    UpdateItems();
}

CDialUpView::~CDialUpView() {
    m_dlg.Dialer().Changed().Disconnect(m_changed);
    m_dlg.Dialer().SetProgressView(nullptr);
    if (m_progress) m_progress->Finish();
}

CTrayMenu::CState CDialUpView::State() const {
    const CDialUp& dialer = m_dlg.Dialer();
    return {.dialEntries = dialer.Entries(),
            .dialling = dialer.IsDialling(),
            .linkUp = dialer.AnyActive() && !dialer.HangingUp()};
}

void CDialUpView::AddItem(QMenu& menu, QAction* before, const CTrayMenu::CItem& item) {
    if (!item.popup.empty()) {
        auto* popup = new QMenu(ToQt(item.text), &menu);
        for (const CTrayMenu::CItem& entry : item.popup) AddItem(*popup, nullptr, entry);
        menu.insertMenu(before, popup);
        return;
    }
    auto* action = new QAction(ToQt(item.text), &menu);
    menu.insertAction(before, action);
    const int command = item.command;
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    m_actions[command] = action;
}

void CDialUpView::UpdateItems() {
    const CTrayMenu::CState state = State();
    for (const auto& [command, action] : m_actions) {
        action->setEnabled(CTrayMenu::IsEnabled(command, state));
    }
}

bool CDialUpView::OnCommand(int command) {
    CDialUp& dialer = m_dlg.Dialer();
    if (command == CTrayMenu::kHangUp) {
        dialer.HangUp("");
    } else if (command == CTrayMenu::kDial) {
        CDialUpConnectionsDialog list(m_dlg.Settings(), dialer.Entries(), m_window);
        if (const auto index = list.Choose()) dialer.DialEntry(*index);
    } else if (command >= CTrayMenu::kDialEntry &&
               command < CTrayMenu::kDialEntry + static_cast<int>(dialer.Entries().size())) {
        dialer.DialEntry(command - CTrayMenu::kDialEntry);
    } else {
        return false;
    }
    return true;
}

void CDialUpView::OpenDialProgress(const std::string& entry) {
    m_progress = new CDialProgressDialog(ToQt(entry), [this] { m_dlg.Dialer().CancelDial(); },
                                         m_window);
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->show();
}

void CDialUpView::ShowDialStatus(const std::string& text) {
    if (m_progress) m_progress->ShowStatus(ToQt(text));
}

void CDialUpView::CloseDialProgress() {
    if (CDialProgressDialog* progress = m_progress) {
        m_progress = nullptr;
        progress->Finish();
    }
}
