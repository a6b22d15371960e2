/*
 * Ties the controls to the page model in both directions. Each handler passes a user's change to
 * m_page at once, and Refresh copies the model's values, recent list and enabled state back into
 * the controls. Refresh uses every control, so the constructor calls ShowModel only after all of
 * them are made.
 */
#include "gui/finger_page_widget.h"

#include <QGridLayout>

#include "gui/qt_outputs.h"

CFingerPageWidget::CFingerPageWidget(CFingerPage& page, QWidget* parent)
    : CPageWidget(page, parent), m_page(page) {
    auto* grid = new QGridLayout(this);
    m_host = MakeHostCombo("Host or Address", this);
    m_query = new QLineEdit(this);
    m_query->setAccessibleName("Query");
    m_clearOutput = new QCheckBox("C&lear Output", this);
    m_verbose = new QCheckBox("Ver&bose Format", this);
    grid->addWidget(MakeLabel("Host or &Address:", m_host, this), 0, 0);
    grid->addWidget(m_host, 0, 1);
    grid->addWidget(MakeLabel("&Query:", m_query, this), 1, 0);
    grid->addWidget(m_query, 1, 1);
    grid->addWidget(m_clearOutput, 2, 1);
    grid->addWidget(m_verbose, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);

    connect(m_host, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_page.OnHostEdited(FromQt(text)); });
    // Sent when the user picks a list item, not when code changes the index; the item's position
    // is what the model gets.
    connect(m_host, &QComboBox::activated, this, [this](int item) {
        // Cast to size_t, -1 would become the largest possible position.
        if (item < 0) return;
        m_page.OnHostSelected(static_cast<std::size_t>(item));
    });
    connect(m_query, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_page.OnQueryEdited(FromQt(text)); });
    connect(m_clearOutput, &QCheckBox::toggled, this,
            [this](bool on) { m_page.OnClearOutputClicked(on); });
    connect(m_verbose, &QCheckBox::toggled, this, [this](bool on) { m_page.OnVerboseClicked(on); });
    ShowModel();
}

void CFingerPageWidget::Refresh() {
    const CFingerValues& controls = m_page.Controls();
    ShowCombo(m_host, m_page.RecentList(), controls.host);
    // setText moves the cursor to the end, so an equal text is left alone and typing in mid-text
    // is not disturbed.
    if (m_query->text() != ToQt(controls.query)) m_query->setText(ToQt(controls.query));
    ShowCheck(m_clearOutput, controls.clearOutput);
    ShowCheck(m_verbose, controls.verbose);
    setEnabled(m_page.IsEnabled());
}
