// CQtMessageBox: the core's message boxes as Qt message boxes with the icon asked for and an OK
// button, over the main window. The core's loop goes on while one is open.
#pragma once

#include <QWidget>

#include "foundation/message_box.h"

class CQtMessageBox : public IMessageBox {
public:
    explicit CQtMessageBox(QWidget* parent) : m_parent(parent) {}
    void Show(std::string_view text, EMessageIcon icon) override;
    void SetParent(QWidget* parent) { m_parent = parent; }

private:
    // Not owned: the main window the boxes stand over (none: no parent), which outlives this.
    QWidget* m_parent;
};
