/*
 * Draws the tray picture and keeps the icon, its tip and its menu in step with the program.
 * Update() pulls the tip and the activity from the status lights and ends in UpdateMenu(), which
 * also runs when the clipboard or the focus window changes and when the menu is about to show.
 * UpdateMenu() takes a snapshot of the state, rebuilds the items only if their texts changed, and
 * grays them each time. Clicks and chosen items leave through the callbacks in m_actions. The menu
 * exists without the icon, which SetPresent() makes and removes.
 */
#include "gui/tray_icon.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QWindow>

#include "gui/qt_text.h"
#include "mail/mail_group.h"
#include "shell/context_menu.h"
#include "shell/tarnwick_dlg.h"

namespace {

constexpr int kPictureSize = 64;

QPixmap Render(const char* file, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap holds undefined pixels; the fill also gives it the alpha channel that lets the
    // desktop show through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(QString(file)).render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

}  // namespace

QIcon TrayPicture(CStatusLights::ETrayActivity activity) {
    QPixmap pixmap = Render(":/tarnwick/tarnwick.svg", kPictureSize);
    const char* badge = nullptr;
    switch (activity) {
        case CStatusLights::kTrayDialling: badge = ":/tarnwick/badge_dialing.svg"; break;
        case CStatusLights::kTrayMail: badge = ":/tarnwick/badge_mail.svg"; break;
        case CStatusLights::kTrayKeepAlive: badge = ":/tarnwick/badge_keepalive.svg"; break;
        case CStatusLights::kTrayFunction: badge = ":/tarnwick/badge_function.svg"; break;
        case CStatusLights::kTrayIdle: break;
    }
    // The block ends the painter before the finished pixmap goes into the icon.
    if (badge) {
        QPainter painter(&pixmap);
        // Multiplied first, since 5 / 8 alone is 0 in integers: 64 * 5 / 8 = 40, so the badge is
        // drawn at (24, 24) and fills the lower right corner.
        const int size = kPictureSize * 5 / 8;
        painter.drawPixmap(kPictureSize - size, kPictureSize - size, Render(badge, size));
    }
    return QIcon(pixmap);
}

QIcon NewMailPicture() { return QIcon(Render(":/tarnwick/new_mail.svg", kPictureSize)); }

bool TrayAvailable() {
    return QGuiApplication::platformName() != "offscreen" &&
           QSystemTrayIcon::isSystemTrayAvailable();
}

namespace {

// The texts of the items and their popups, in order: what tells whether the menu must be made
// again.
void CollectTexts(const std::vector<CTrayMenu::CItem>& items, std::vector<std::string>& texts) {
    // Depth first: an item with the popup entries A and B gives its own text, then A, then B, so a
    // change inside a popup is noticed too.
    for (const CTrayMenu::CItem& item : items) {
        texts.push_back(item.text);
        CollectTexts(item.popup, texts);
    }
}

}  // namespace

CTrayIcon::CTrayIcon(CTarnwickDlg& dlg, CMailGroup* mail, CActions actions)
    : m_dlg(dlg), m_mail(mail), m_actions(std::move(actions)), m_menu(std::make_unique<QMenu>()) {
    m_menu->setTitle("Tarnwick");
    connect(m_menu.get(), &QMenu::aboutToShow, this, &CTrayIcon::UpdateMenu);
    // The clipboard is read when it changes, not at every update of the lights: on X11 a read
    // asks the program that holds the selection and waits for it.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        m_clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
        UpdateMenu();
    });
    // dataChanged reports later changes only, so the text already on the clipboard is looked up
    // once here, before the first UpdateMenu() uses it.
    m_clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
    // A modal window opening or closing moves the focus.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { UpdateMenu(); });
    UpdateMenu();
}

// Members go in reverse order: m_icon before m_menu, which the icon points to but does not own.
CTrayIcon::~CTrayIcon() = default;

// May be called repeatedly: an icon that is there is kept, and a wanted icon without a tray ends
// like an unwanted one, with false. The menu outlives the icon and is given to the next one.
bool CTrayIcon::SetPresent(bool present) {
    if (!present || !TrayAvailable()) {
        m_icon.reset();
        return false;
    }
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        m_icon->setContextMenu(m_menu.get());
        connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger) OnClicked(false);
                    if (reason == QSystemTrayIcon::Context) OnClicked(true);
                });
        // Forgets the activity last drawn, so that Update() gives the new icon a picture even when
        // the activity is the same. This comes before show(), as Qt warns about a tray icon shown
        // without a picture.
        m_activity = -1;
        Update();
        m_icon->show();
    }
    return true;
}

// The tip and the menu are brought up to date even without an icon, so Tip() and Menu() answer
// correctly then. The picture is drawn from its SVG files only when the activity changes.
void CTrayIcon::Update() {
    const CStatusLights& lights = m_dlg.StatusLights();
    const bool busy = m_dlg.IsBusy();
    m_tip = ToQt(lights.TrayTip(busy));
    UpdateMenu();
    if (!m_icon) return;
    m_icon->setToolTip(m_tip);
    const int activity = lights.TrayActivity(busy);
    if (activity != m_activity) {
        m_activity = activity;
        m_icon->setIcon(TrayPicture(lights.TrayActivity(busy)));
    }
}

// Without a mail group both mail flags are false. A link being hung up no longer counts as up, and
// a modal state known to either the main window's logic or Qt is enough for modal.
CTrayMenu::CState CTrayIcon::MenuState() const {
    return {.checking = m_mail && m_mail->Checker().IsChecking(),
            .checkForNewMail = m_mail && m_mail->Checker().Options().checkForNewMail,
            .databaseOpen = m_dlg.Database().IsDatabaseOpen(),
            .dialEntries = m_dlg.Dialer().Entries(),
            .clipboardHasText = m_clipboardHasText,
            .dialling = m_dlg.Dialer().IsDialling(),
            .linkUp = m_dlg.Dialer().AnyActive() && !m_dlg.Dialer().HangingUp(),
            .modal = m_dlg.Modal() || QApplication::activeModalWidget() != nullptr};
}

QMenu& CTrayIcon::Menu() {
    UpdateMenu();
    return *m_menu;
}

void CTrayIcon::UpdateMenu() {
    const CTrayMenu::CState state = MenuState();
    const std::vector<CTrayMenu::CItem> items = CTrayMenu::Items(state);
    std::vector<std::string> texts;
    CollectTexts(items, texts);
    // Rebuilding replaces the actions, so it is done only for new texts; the graying below follows
    // the state on every call.
    if (texts != m_itemTexts) {
        m_itemTexts = std::move(texts);
        BuildMenu(items);
    }
    for (const auto& [action, command] : m_commands) {
        action->setEnabled(CTrayMenu::IsEnabled(command, state));
    }
}

void CTrayIcon::BuildMenu(const std::vector<CTrayMenu::CItem>& items) {
    // clear() on the menu deletes the actions it owns, so the pointers to them are dropped as
    // well; UpdateMenu() would otherwise walk over dead ones.
    m_commands.clear();
    m_menu->clear();
    for (const CTrayMenu::CItem& item : items) AddItem(*m_menu, item);
}

void CTrayIcon::AddItem(QMenu& menu, const CTrayMenu::CItem& item) {
    if (item.separatorBefore) menu.addSeparator();
    // An item with a popup gets no entry in m_commands, so the gray rules apply to the entries
    // inside it, added by this same method.
    if (!item.popup.empty()) {
        QMenu* popup = menu.addMenu(ToQt(item.text));
        for (const CTrayMenu::CItem& entry : item.popup) AddItem(*popup, entry);
        return;
    }
    QAction* action = menu.addAction(ToQt(item.text));
    const int command = item.command;
    const bool paste = CContextMenu::Target(command) != nullptr;
    m_commands.emplace_back(action, command);
    // Copied out, because the item lives in a list local to UpdateMenu() while the lambda runs
    // much later.
    const int function = item.function;
    connect(action, &QAction::triggered, this, [this, function, command, paste] {
        // The order decides: a function index, 0 included, wins over the command; a negative one
        // means none, and then a paste target goes before a plain command.
        if (function >= 0) {
            m_actions.restoreTo(function);
        } else if (paste) {
            m_actions.pasteIn(command);
        } else {
            m_actions.command(command);
        }
    });
}

void CTrayIcon::OnClicked(bool rightButton) {
    const bool modal = QApplication::activeModalWidget() != nullptr || m_dlg.Modal();
    switch (CTrayMenu::OnClick(rightButton, modal)) {
        case CTrayMenu::kBeep:
            // A dial in progress: its progress window comes forward.
            if (!rightButton && m_dlg.Dialer().IsDialling()) {
                if (QWidget* progress = QApplication::activeModalWidget()) {
                    progress->raise();
                    progress->activateWindow();
                }
            }
            QApplication::beep();
            break;
        case CTrayMenu::kRestore:
            m_actions.restore();
            break;
        case CTrayMenu::kPopUpMenu:
            // The tray shows the menu it was given; without an icon there is no tray to show it.
            if (!m_icon) Menu().popup(QCursor::pos());
            break;
    }
}
