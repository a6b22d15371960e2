/*
 * Fills the widgets from the caller's values once, in the constructor. Only the button box's two
 * signals are connected: they end the dialog and write nothing back. The answers stay in the
 * widgets, where the inline getters read them, so a caller has to ask before the dialog is
 * destroyed.
 */
#include "gui/find_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "gui/qt_outputs.h"

CFindDialog::CFindDialog(const CFindValues& values, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Find");
    m_what = new QComboBox(this);
    m_what->setEditable(true);
    // Without this, Enter would add the typed text to the drop-down list.
    m_what->setInsertPolicy(QComboBox::NoInsert);
    m_what->setAccessibleName("Find what");
    m_what->setMinimumWidth(240);
    QStringList items;
    for (const std::string& item : values.recent.Items()) items << ToQt(item);
    // Taken before the sort, which moves the front item. Recent texts "zeta", "Alpha", "beta" are
    // listed as Alpha, beta, zeta, and index 2 is selected; an empty list gives index -1.
    const QString first = items.isEmpty() ? QString() : items.front();
    items.sort(Qt::CaseInsensitive);
    m_what->addItems(items);
    m_what->setCurrentIndex(static_cast<int>(items.indexOf(first)));
    if (items.isEmpty()) m_what->setEditText({});
    auto* label = new QLabel("Fi&nd what:", this);
    label->setBuddy(m_what);
    m_wholeWord = new QCheckBox("Match whole &word only", this);
    m_wholeWord->setChecked(values.matchWholeWord);
    m_matchCase = new QCheckBox("Match &case", this);
    m_matchCase->setChecked(values.matchCase);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* find = buttons->addButton("&Find", QDialogButtonBox::AcceptRole);
    find->setDefault(true);
    // Some themes name it "&Cancel", the key of "Match &case"; Escape cancels.
    buttons->addButton(QDialogButtonBox::Cancel)->setText("Cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_what, 0, 1);
    layout->addWidget(m_wholeWord, 1, 0, 1, 2);
    layout->addWidget(m_matchCase, 2, 0, 1, 2);
    layout->addWidget(buttons, 3, 0, 1, 2);
    m_what->setFocus();
}
