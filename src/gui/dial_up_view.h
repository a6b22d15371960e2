// CDialUpView: the window's side of dial-up on the main window's dialer: the dial items of the
// File menu (before "&Save", with a separator after them; the tray menu builds the same items
// from CTrayMenu), the commands of both menus that dial or hang up, the "DialUp Connections"
// window when there are more than ten entries, and the progress window of a dial. It follows
// the dialer's changes: the items are enabled as CTrayMenu's rules say and the tray redrawn.
// It keeps references to the window and the main window's logic, which it does not own.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <map>

#include "gui/dial_progress_dialog.h"
#include "shell/dial_up.h"
#include "shell/tray_menu.h"

class CTarnwickDlg;

class CDialUpView : public QObject, private IDialProgressView {
    Q_OBJECT
public:
    CDialUpView(QWidget* window, CTarnwickDlg& dlg, QMenu& fileMenu, QAction* before);
    ~CDialUpView() override;
    // A command of the dial items (CTrayMenu's numbers); false for any other.
    bool OnCommand(int command);
    // The menu state of the dial items now.
    CTrayMenu::CState State() const;
    CDialProgressDialog* Progress() const { return m_progress; }

private:
    void AddItem(QMenu& menu, QAction* before, const CTrayMenu::CItem& item);
    void UpdateItems();
    void OpenDialProgress(const std::string& entry) override;
    void ShowDialStatus(const std::string& text) override;
    void CloseDialProgress() override;

    // Not owned: the main window, which owns this view.
    QWidget* m_window;
    // Not owned: the main window's logic; CMainWindow makes this view in BindPages and deletes it
    // in UnbindPages, before the logic goes.
    CTarnwickDlg& m_dlg;
    std::map<int, QAction*> m_actions;
    QPointer<CDialProgressDialog> m_progress;
    int m_changed = 0;
};
