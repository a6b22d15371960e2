/*
 * Keeps a page's controls in step with its model: when the model signals a change, Refresh runs
 * with the children's signals blocked, and then the focus moves if the model asked for it. The
 * Show helpers for texts, checks and numbers write to a control only where it differs from what is
 * to be shown. The number field lets any number be typed within a wide span, while its plain step
 * rule stops at the page's own limits.
 */
#include "gui/page_widget.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include "gui/qt_outputs.h"

CPageWidget::CPageWidget(CFunctionPage& page, QWidget* parent) : QWidget(parent), m_page(page) {
    m_changed = m_page.Changed().Connect([this] {
        // Showing comes first: Refresh may enable the very control that is to take the focus, and
        // ApplyFocus gives up on a disabled one and selects the text the field holds by then.
        ShowModel();
        if (m_page.FocusAsked()) ApplyFocus();
    });
}

void CPageWidget::ApplyFocus() {
    QWidget* control = FocusControl();
    // Only the page on show takes the focus (before the window is first shown, it keeps it).
    if (control == nullptr || !control->isEnabled() || !isVisibleTo(window())) return;
    control->setFocus(Qt::OtherFocusReason);
    if (!m_page.FocusSelectsText()) return;
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
        combo->lineEdit()->selectAll();
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->selectAll();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        spin->selectAll();
    }
}

CPageWidget::~CPageWidget() {
    // The connected handler captures this widget, so it must not stay connected to a model that
    // lives on.
    m_page.Changed().Disconnect(m_changed);
}

void CPageWidget::ShowModel() {
    const QList<QWidget*> children = findChildren<QWidget*>();
    // The blockers last until the function returns, so signals come back only after Refresh is
    // done. The search goes down through nested children, which reaches a combo box's inner line
    // edit too.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* child : children) blockers.push_back(std::make_unique<QSignalBlocker>(child));
    Refresh();
}

CNumberField::CNumberField(int low, int high, QWidget* parent)
    : QSpinBox(parent), m_low(low), m_high(high) {
    // With limits 1 and 10 a typed 500 stays in the field as 500; the narrow limits are applied in
    // stepBy and stepEnabled only.
    setRange(-99999999, 99999999);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setMaximumWidth(fontMetrics().horizontalAdvance("99999999") + 40);
    connect(this, &QSpinBox::valueChanged, this, [this] { m_typed = true; });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { m_typed = false; });
}

void CNumberField::LeaveIfTyped() {
    // The signal also runs the constructor's handler that clears m_typed, so a second call without
    // new typing does nothing.
    if (m_typed) emit editingFinished();
}

void CNumberField::stepBy(int steps) {
    if (onStep) {
        onStep(steps);
        setFocus();
        selectAll();
        return;
    }
    // From a typed 500 with limits 1 and 10, one step down gives 499, which is clamped to 10.
    setValue(std::clamp(value() + steps, m_low, m_high));
    selectAll();
}

QAbstractSpinBox::StepEnabled CNumberField::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (value() < m_high) enabled |= StepUpEnabled;
    if (value() > m_low) enabled |= StepDownEnabled;
    return enabled;
}

QLabel* MakeLabel(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(ToQt(text), parent);
    label->setBuddy(buddy);
    return label;
}

QToolButton* MakeOptionsToggle(QWidget* parent) {
    auto* toggle = new QToolButton(parent);
    toggle->setCheckable(true);
    toggle->setIcon(QIcon(":/tarnwick/options.svg"));
    toggle->setIconSize(QSize(20, 20));
    toggle->setAccessibleName("Options");
    toggle->setToolTip("Options");
    return toggle;
}

QComboBox* MakeHostCombo(const QString& accessibleName, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The recent items are offered in the drop-down only: what is typed stays as typed.
    combo->setCompleter(nullptr);
    combo->setAccessibleName(accessibleName);
    // On this desktop an editable box is announced by its text and its label; the fields that
    // stand beside a check box or a choice rather than a label are told by their description.
    combo->setAccessibleDescription(accessibleName);
    combo->setMinimumContentsLength(24);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

void ShowComboText(QComboBox* combo, const std::string& text) {
    const QString shown = ToQt(text);
    // Setting even an equal text would send the cursor to the end and drop the selection.
    if (combo->currentText() != shown) combo->setEditText(shown);
}

void ShowCombo(QComboBox* combo, const CRecentList& recent, const std::string& text) {
    QStringList items;
    for (const std::string& item : recent.Items()) items << ToQt(item);
    QStringList current;
    for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
    if (items != current) {
        // Clearing empties the edit as well, and adding items to an empty combo box selects the
        // first one, so the text is saved before and put back after.
        const QString edit = combo->currentText();
        combo->clear();
        combo->addItems(items);
        combo->setEditText(edit);
    }
    ShowComboText(combo, text);
}

void ShowCheck(QAbstractButton* button, bool checked) {
    if (button->isChecked() != checked) button->setChecked(checked);
}

void ShowNumber(QSpinBox* field, int value) {
    // The text is compared as well as the value: a field emptied by the user can still report its
    // last value, and setting that value again brings the digits back.
    if (field->value() != value || field->text() != QString::number(value)) field->setValue(value);
}

std::string ComboText(const QComboBox* combo) {
    return FromQt(combo->currentText());
}
