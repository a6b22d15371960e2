// CMailWindow: the new-mail window, a view on the core's CMailDlg: a row per account with new
// mail (account, new messages, new bytes), "&Close", "&Refresh", "&Mail Client", "C&lear" and
// "Always on top". It is a window of its own, not owned by the main window, so it stays visible
// when the main window is minimized or hidden in the tray. However it is closed (Close, Esc, the
// close box), the mail group keeps its place and column widths and counts all mail as read.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <array>

class CMailGroup;

class CMailWindow : public QDialog {
    Q_OBJECT
public:
    explicit CMailWindow(CMailGroup& mail);

    // The rows again from the model.
    void ShowRows();
    void ToFront();
    // Column widths and the left and top of the window's place, as they are kept.
    void Place(std::array<int, 3>& columnWidths, int& left, int& top) const;
    // The mail group closed the window (it has its place already): it goes without telling.
    void CloseQuietly();

    QTreeWidget* List() const { return m_list; }
    QCheckBox* AlwaysOnTop() const { return m_alwaysOnTop; }
    QPushButton* Button(const QString& accessibleName) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

private:
    void SetOnTop(bool on);

    // Not owned: the mail group, which outlives the window (the mail front end deletes it before
    // the group goes). The widgets are children.
    CMailGroup& m_mail;
    QTreeWidget* m_list;
    QCheckBox* m_alwaysOnTop;
    bool m_closing = false;
};
