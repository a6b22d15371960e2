// The window's message boxes: ShowQtMessageBox builds every one (the icon asked for, an OK button,
// over its parent), and CQtMessageBox shows the core's message boxes with it over the main
// window, titled "Tarnwick". The core's loop goes on while one is open.
#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

#include "foundation/message_box.h"

// A modal box of the text as WrappedMessageText lays it out; returns when it is closed.
void ShowQtMessageBox(QWidget* parent, const QString& title, std::string_view text,
                      EMessageIcon icon);

// The core's boxes in the window: over the open modal dialog, else over the main window.
class CQtMessageBox : public IMessageBox {
public:
    explicit CQtMessageBox(QWidget* parent) : m_parent(parent) {}
    void Show(std::string_view text, EMessageIcon icon) override;
    void SetParent(QWidget* parent) { m_parent = parent; }

private:
    // Not owned: the main window the boxes stand over (none: no parent), which outlives this.
    QWidget* m_parent;
};
