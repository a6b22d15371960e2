/*
 * Lays out the host combo and the check box and ties them to the page model. An edit or click goes
 * straight to the model, and Refresh writes the model's values back into the controls, so the
 * model holds the state.
 */
#include "gui/quote_of_day_page_widget.h"

#include <QGridLayout>

#include "gui/qt_outputs.h"

CQuoteOfDayPageWidget::CQuoteOfDayPageWidget(CQuoteOfDayPage& page, QWidget* parent)
    : CPageWidget(page, parent), m_page(page) {
    auto* grid = new QGridLayout(this);
    m_host = MakeHostCombo("Host or Address", this);
    m_clearOutput = new QCheckBox("C&lear Output", this);
    grid->addWidget(MakeLabel("Host or &Address:", m_host, this), 0, 0);
    grid->addWidget(m_host, 0, 1);
    grid->addWidget(m_clearOutput, 1, 1);
    grid->setColumnStretch(1, 1);
    // The empty row 2 takes the spare height, which keeps the controls at the top.
    grid->setRowStretch(2, 1);

    connect(m_host, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_page.OnHostEdited(FromQt(text)); });
    connect(m_clearOutput, &QCheckBox::toggled, this,
            [this](bool on) { m_page.OnClearOutputClicked(on); });
    ShowModel();
}

void CQuoteOfDayPageWidget::Refresh() {
    const CQuoteOfDayValues& controls = m_page.Controls();
    ShowCombo(m_host, m_page.RecentList(), controls.host);
    ShowCheck(m_clearOutput, controls.clearOutput);
    setEnabled(m_page.IsEnabled());
}
