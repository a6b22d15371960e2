// CDialProgressDialog: the progress window of a dial ("Connecting to"): its title is the entry,
// below a picture the line "Status:" with the dial's state ("Idle" at first), and "Cancel".
// Cancel, Esc and the close box hang up what was started (the cancel handler); Enter does not
// end the window. The dialer closes it when the dial has ended (Finish).
#pragma once

#include <QDialog>
#include <QLabel>
#include <functional>

class CDialProgressDialog : public QDialog {
    Q_OBJECT
public:
    CDialProgressDialog(const QString& entry, std::function<void()> cancel, QWidget* parent);
    void ShowStatus(const QString& text) { m_status->setText(text); }
    QString Status() const { return m_status->text(); }
    // The dial has ended: the window goes without calling the cancel handler.
    void Finish();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    QLabel* m_status;
    // The dial-up view's callback; it captures that view, which finishes this dialog before it
    // goes. The label is a child.
    std::function<void()> m_cancel;
    bool m_finished = false;
};
