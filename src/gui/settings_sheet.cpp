/*
 * Builds a page widget for each tab present and keeps with it a callback that focuses the page's
 * first control. A change of tab reaches that callback through ShowTab, as does the queued call
 * made once at the end of the constructor. An event filter on the whole application turns Ctrl+Tab
 * into a change of tab. The destructor takes all this down before it deletes the pages one by one.
 */
#include "gui/settings_sheet.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/function_groups.h"
#include "keepalive/keep_alive_group.h"
#include "gui/general_options_widget.h"
#include "gui/keep_alive_options_widget.h"
#include "gui/mail_accounts_widget.h"
#include "gui/mail_options_widget.h"
#include "gui/qt_outputs.h"
#include "mail/mail_group.h"
#include "shell/settings_sheet_tabs.h"
#include "shell/tarnwick_dlg.h"

namespace {

// Hides the page's own type, so that one vector can serve pages of different classes. The pointer
// is good until the destructor deletes the page.
template <typename Page>
std::function<void()> FocusFirstOf(Page* page) {
    return [page] { page->FocusFirst(); };
}

}  // namespace

CSettingsSheet::CSettingsSheet(CTarnwickDlg& dlg, const CInstalledGroups& groups, bool hasTray,
                               QWidget* parent)
    : QDialog(parent), m_tabs(new QTabWidget(this)), m_close(new QPushButton("Close", this)) {
    setWindowTitle("Tarnwick Settings");
    m_tabs->setAccessibleName("Settings pages");
    // Each turn adds one callback and one tab, so an index means the same page in both. A case
    // that left out its callback would shift the focus of the tabs after it.
    for (const CSettingsSheetTabs::ETab tab :
         CSettingsSheetTabs::Present(dlg.Database().IsDatabaseOpen())) {
        QWidget* page = nullptr;
        switch (tab) {
            case CSettingsSheetTabs::kGeneral: {
                auto* general = new CGeneralOptionsWidget(dlg, m_tabs);
                m_focusFirst.push_back(FocusFirstOf(general));
                page = general;
                break;
            }
            case CSettingsSheetTabs::kKeepAlive: {
                // Static, so that the reference handed to the page stays valid after this block.
                static CKeepAliveOptions noDuty;  // a window without the keep-alive duty
                CKeepAliveOptions& running =
                    groups.keepAlive ? groups.keepAlive->Options() : noDuty;
                auto* keepAlive = new CKeepAliveOptionsWidget(dlg.Settings(), running, m_tabs);
                m_focusFirst.push_back(FocusFirstOf(keepAlive));
                page = keepAlive;
                break;
            }
            case CSettingsSheetTabs::kMailOptions: {
                // Takes the place of the checker's options when there is no mail group.
                static CMailOptions noChecker;
                CMailOptions& running = groups.mail ? groups.mail->Checker().Options() : noChecker;
                auto* mail = new CMailOptionsWidget(dlg.Settings(), running, hasTray, m_tabs);
                m_focusFirst.push_back(FocusFirstOf(mail));
                page = mail;
                break;
            }
            case CSettingsSheetTabs::kMailAccounts: {
                // The list ends with this case, so the page must take what it needs from the
                // pointer while it is constructed. nullptr stands for a dialer that is not
                // available.
                const std::vector<std::string> entries = dlg.Dialer().Entries();
                auto* accounts = new CMailAccountsWidget(
                    dlg.Database(), dlg.Dialer().Available() ? &entries : nullptr, m_tabs);
                m_focusFirst.push_back(FocusFirstOf(accounts));
                page = accounts;
                break;
            }
        }
        m_tabs->addTab(page, ToQt(CSettingsSheetTabs::Text(tab)));
    }
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // Connected after the tabs are added, because adding the first one already changes the current
    // index, from -1 to 0.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { ShowTab(index); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    // Installed on the application because a key goes to the focused widget first; a filter on the
    // sheet itself would miss those that the widget keeps.
    qApp->installEventFilter(this);
    // Once the sheet is up, the focus goes to the first control of the General page.
    QMetaObject::invokeMethod(this, [this] { ShowTab(m_tabs->currentIndex()); },
                              Qt::QueuedConnection);
}

CSettingsSheet::~CSettingsSheet() {
    qApp->removeEventFilter(this);
    // Removing tabs changes the current one, which would call ShowTab while the pages are being
    // deleted.
    disconnect(m_tabs, nullptr, this, nullptr);
    m_focusFirst.clear();
    // Taking index 0 each time deletes the pages from left to right. removeTab does not delete the
    // page, so that is done here, while the sheet's members still exist.
    while (m_tabs->count() > 0) {
        QWidget* page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        delete page;
    }
}

void CSettingsSheet::ShowTab(int index) {
    // An index of -1, when no tab is left, does nothing.
    if (index >= 0 && index < static_cast<int>(m_focusFirst.size())) m_focusFirst[index]();
}

// Ctrl+Tab is the sheet's wherever the focus is inside it, before any widget takes it.
bool CSettingsSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees the events of every window in the program; those outside this sheet pass
    // through untouched.
    if (!widget || widget->window() != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        !(key->modifiers() & Qt::ControlModifier)) {
        return false;
    }
    // A ShortcutOverride comes ahead of the KeyPress. Accepting it claims the key, which then
    // arrives as a KeyPress; only that one moves the tab, or one stroke would move it twice.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with the Shift modifier counts as
        // backward too.
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        m_tabs->setCurrentIndex(
            CSettingsSheetTabs::Neighbour(m_tabs->currentIndex(), m_tabs->count(), !back));
    }
    return true;
}
