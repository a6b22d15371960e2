// How assistive technology sees a drop-down list that cannot be edited ("Type of Search",
// "Address Family"): by its accessible name, the label beside it, with the chosen item as its
// value, which it also reads as the box's (read-only) text. On this desktop Qt's own form names
// such a box by its current item, so a screen reader announced "ANY" or "IPv4 only" and never what
// the choice is for. A box without an accessible name keeps Qt's form.
#pragma once

#include <QAccessibleWidget>
#include <QComboBox>

class CNamedComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CNamedComboAccessible(QComboBox* combo);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    // The drop-down's list is the one child, as in Qt's form.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // The chosen item as text, with a caret but no selection.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

// Makes every such box of the program use the form above; called once, after the QApplication.
void InstallNamedComboAccessibility();
