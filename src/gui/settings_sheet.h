// CSettingsSheet: the modal "Tarnwick Settings" sheet: a tab for each page present (General and
// KeepAlive always, the two mail pages only while the application database is open) and one
// button "Close". There is no cancel: Close, Esc and the title bar all keep what was changed,
// since each page writes its values when the sheet destroys it. Ctrl+Tab and Ctrl+Shift+Tab
// wrap over the tabs present; a tab that becomes shown puts the focus on its first control.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <vector>

struct CInstalledGroups;
class CTarnwickDlg;

class CSettingsSheet : public QDialog {
    Q_OBJECT
public:
    // hasTray: the desktop has a notification area.
    CSettingsSheet(CTarnwickDlg& dlg, const CInstalledGroups& groups, bool hasTray,
                   QWidget* parent);
    // The pages go in tab order, each writing its values.
    ~CSettingsSheet() override;

    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* CloseButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTab(int index);

    QTabWidget* m_tabs;
    QPushButton* m_close;
    // The tabs' callbacks capture the tabs, children of this sheet like the widgets above.
    std::vector<std::function<void()>> m_focusFirst;
};
