// CPageWidget: the base of the nine function pages' widgets. A page widget binds its controls
// to its page model: Refresh shows what the model's controls hold (texts, checks, enabling,
// focus), and the widget's signals write the user's edits into the model and call its handlers.
// The widget shows the model again when the model says it changed.
//
// Helpers for the controls the pages share: a label with its mnemonic and buddy, an editable
// combo box with a recent list, a number field with a spin range, and a check box.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "foundation/recent_list.h"
#include "shell/function_page.h"

class CPageWidget : public QWidget {
    Q_OBJECT
public:
    CPageWidget(CFunctionPage& page, QWidget* parent);
    ~CPageWidget() override;

    // Shows the model's controls; only what differs is set, so typing is never disturbed.
    virtual void Refresh() = 0;
    // The control the page puts the keyboard focus on, as the model says (none: nullptr).
    virtual QWidget* FocusControl() const = 0;
    CFunctionPage& Page() const { return m_page; }
    // The focus where the page asked for it last, its text selected when the page says so
    // (also the page shown when the window is first bound to its pages).
    void ApplyFocus();

protected:
    // Refresh with the widgets' own signals blocked, so showing is never taken as an edit.
    void ShowModel();

private:
    // Not owned: the page model of the function's group; the main window deletes this widget
    // (UnbindPages) before the groups go.
    CFunctionPage& m_page;
    int m_changed = 0;
};

// A number field with up and down buttons: any whole number may be typed (the model clamps it
// when the field is left); the buttons stay within the range.
class CNumberField : public QSpinBox {
public:
    CNumberField(int low, int high, QWidget* parent);
    void stepBy(int steps) override;
    // A model's own spin rule in place of the plain one (the field is then shown by the caller).
    std::function<void(int steps)> onStep;
    // Go counts as leaving a field that holds a typed number not yet left, as a click on Go
    // takes the focus from it (an assistive tool may press Go without moving the focus).
    void LeaveIfTyped();

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_low, m_high;
    bool m_typed = false;
};

QLabel* MakeLabel(const char* text, QWidget* buddy, QWidget* parent);
// The push-like toggle with its picture that switches a page to its options view.
QToolButton* MakeOptionsToggle(QWidget* parent);
QComboBox* MakeHostCombo(const QString& accessibleName, QWidget* parent);
// The combo's list shows the recent items, its edit the text; set only where they differ.
void ShowCombo(QComboBox* combo, const CRecentList& recent, const std::string& text);
void ShowComboText(QComboBox* combo, const std::string& text);
void ShowCheck(QAbstractButton* button, bool checked);
void ShowNumber(QSpinBox* field, int value);
std::string ComboText(const QComboBox* combo);
