/*
 * Builds the WhoIs form and connects it to m_page in both directions. Edits go to the page model
 * through the On... calls, one for each control; Refresh() brings the model's values back into the
 * controls. The model holds the values, so the widget keeps no copy of its own.
 */
#include "gui/whois_page_widget.h"

#include <QGridLayout>

#include "gui/qt_outputs.h"

CWhoIsPageWidget::CWhoIsPageWidget(CWhoIsPage& page, QWidget* parent)
    : CPageWidget(page, parent), m_page(page) {
    auto* grid = new QGridLayout(this);
    m_host = MakeHostCombo("Host or Address", this);
    m_query = MakeHostCombo("Query", this);
    // Made in the order of the page, which is the order of the Tab key.
    m_protocol = new QComboBox(this);
    m_protocol->setAccessibleName("Protocol");
    // The position in kWhoIsProtocols becomes the combo index, which is the number that
    // OnProtocolSelected() receives and Refresh() sets; the order of the names must match what the
    // model means by it.
    for (std::string_view name : kWhoIsProtocols) m_protocol->addItem(ToQt(name));
    m_clearOutput = new QCheckBox("C&lear Output", this);
    m_followReferrals = new QCheckBox("Follow &Referrals", this);
    m_followReferrals->setToolTip("Ask the servers the answers refer to, starting at the root "
                                  "registry's server when no host is given");
    grid->addWidget(MakeLabel("Host or &Address:", m_host, this), 0, 0);
    grid->addWidget(m_host, 0, 1);
    grid->addWidget(MakeLabel("&Query:", m_query, this), 1, 0);
    grid->addWidget(m_query, 1, 1);
    grid->addWidget(MakeLabel("&Protocol:", m_protocol, this), 2, 0);
    grid->addWidget(m_protocol, 2, 1, Qt::AlignLeft);
    grid->addWidget(m_clearOutput, 3, 1);
    grid->addWidget(m_followReferrals, 4, 1);
    grid->setColumnStretch(1, 1);
    // Row 5 is empty and takes the spare height, which keeps rows 0 to 4 together at the top.
    grid->setRowStretch(5, 1);

    // A selection from a combo's list counts as an edit of its text.
    connect(m_host, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_page.OnHostEdited(FromQt(text)); });
    connect(m_query, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_page.OnQueryEdited(FromQt(text)); });
    connect(m_clearOutput, &QCheckBox::toggled, this,
            [this](bool on) { m_page.OnClearOutputClicked(on); });
    connect(m_followReferrals, &QCheckBox::toggled, this,
            [this](bool on) { m_page.OnFollowReferralsClicked(on); });
    // activated comes only from a choice by the user, so setCurrentIndex() in Refresh() is not
    // reported back as a selection.
    connect(m_protocol, &QComboBox::activated, this,
            [this](int index) { m_page.OnProtocolSelected(index); });
    // Comes last, when all the controls exist and can take the model's values.
    ShowModel();
}

void CWhoIsPageWidget::Refresh() {
    const CWhoIsValues& controls = m_page.Controls();
    ShowCombo(m_host, m_page.RecentHosts(), controls.host);
    ShowCombo(m_query, m_page.RecentQueries(), controls.query);
    ShowCheck(m_clearOutput, controls.clearOutput);
    ShowCheck(m_followReferrals, controls.followReferrals);
    m_protocol->setCurrentIndex(controls.protocol);
    // Disabling this widget grays all its children with it, so no control needs a rule of its own.
    setEnabled(m_page.IsEnabled());
}
