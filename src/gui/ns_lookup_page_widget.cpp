#include "gui/ns_lookup_page_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "dns/search_types.h"
#include "gui/qt_outputs.h"

namespace {

void ShowControl(QWidget* widget, const CFunctionPage::CControlState& state) {
    widget->setVisible(state.shown);
    widget->setEnabled(state.enabled);
}

}  // namespace

CNSLookUpPageWidget::CNSLookUpPageWidget(CNSLookUpPage& page, QWidget* parent)
    : CPageWidget(page, parent), m_page(page) {
    auto* grid = new QGridLayout(this);
    m_nameServer = MakeHostCombo("Name Server", this);
    m_query = MakeHostCombo("Query", this);
    m_type = new QComboBox(this);
    m_type->setAccessibleName("Type of Search");
    for (const CSearchType& type : kSearchTypes) m_type->addItem(ToQt(type.text));
    m_nameServerLabel = MakeLabel("&Name Server:", m_nameServer, this);
    m_queryLabel = MakeLabel("&Query:", m_query, this);
    m_typeLabel = MakeLabel("&Type of Search:", m_type, this);
    m_protocol = new QGroupBox("&Protocol", this);
    m_udp = new QRadioButton("UDP", m_protocol);
    m_tcp = new QRadioButton("TCP", m_protocol);
    auto* protocolLayout = new QHBoxLayout(m_protocol);
    protocolLayout->addWidget(m_udp);
    protocolLayout->addWidget(m_tcp);
    m_options = MakeOptionsToggle(this);
    m_clearOutput = new QCheckBox("C&lear Output", this);
    m_verbose = new QCheckBox("Ver&bose Format", this);
    m_recursion = new QCheckBox("Set 'Recursion Desired'", this);

    grid->addWidget(m_nameServerLabel, 0, 0);
    grid->addWidget(m_nameServer, 0, 1);
    grid->addWidget(m_queryLabel, 1, 0);
    grid->addWidget(m_query, 1, 1);
    grid->addWidget(m_typeLabel, 2, 0);
    grid->addWidget(m_type, 2, 1);
    grid->addWidget(m_protocol, 0, 2, 2, 1);
    // In the corner of the page, which is where it is in both views: a second click finds it.
    grid->addWidget(m_options, 3, 2, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(m_clearOutput, 0, 1);
    grid->addWidget(m_verbose, 1, 1);
    grid->addWidget(m_recursion, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    connect(m_nameServer, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_page.OnNameServerEdited(FromQt(text)); });
    connect(m_query, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_page.OnQueryEdited(FromQt(text)); });
    connect(m_type, &QComboBox::activated, this,
            [this](int item) { m_page.OnTypeSelected(FromQt(m_type->itemText(item))); });
    connect(m_options, &QToolButton::toggled, this, [this](bool on) {
        if (on != m_page.EditControls().optionsView) m_page.OnOptionsToggled();
    });
    connect(m_udp, &QRadioButton::toggled, this, [this](bool on) {
        if (on) m_page.EditControls().protocol = 0;
    });
    connect(m_tcp, &QRadioButton::toggled, this, [this](bool on) {
        if (on) m_page.EditControls().protocol = 1;
    });
    connect(m_clearOutput, &QCheckBox::toggled, this,
            [this](bool on) { m_page.EditControls().clearOutput = on; });
    connect(m_verbose, &QCheckBox::toggled, this,
            [this](bool on) { m_page.EditControls().verbose = on; });
    connect(m_recursion, &QCheckBox::toggled, this,
            [this](bool on) { m_page.EditControls().recursionDesired = on; });
    ShowModel();
}

void CNSLookUpPageWidget::Refresh() {
    const CNSLookUpFields& values = m_page.Controls();
    const CNSLookUpControlStates& c = m_page.ControlStates();
    ShowCombo(m_nameServer, m_page.NameServerRecent(), values.nameServer);
    ShowCombo(m_query, m_page.QueryRecent(), values.query);
    const int type = m_type->findText(ToQt(values.typeOfSearch));
    if (type >= 0 && m_type->currentIndex() != type) m_type->setCurrentIndex(type);
    ShowCheck(values.protocol == 1 ? m_tcp : m_udp, true);
    ShowCheck(m_options, values.optionsView);
    ShowCheck(m_clearOutput, values.clearOutput);
    ShowCheck(m_verbose, values.verbose);
    ShowCheck(m_recursion, values.recursionDesired);
    ShowControl(m_options, c.optionsToggle);
    for (QWidget* label : std::initializer_list<QWidget*>{m_nameServerLabel, m_queryLabel, m_typeLabel}) {
        ShowControl(label, c.labels);
    }
    ShowControl(m_nameServer, c.nameServer);
    ShowControl(m_query, c.query);
    ShowControl(m_type, c.typeList);
    ShowControl(m_protocol, c.protocol);
    ShowControl(m_clearOutput, c.clearOutput);
    ShowControl(m_verbose, c.verbose);
    ShowControl(m_recursion, c.recursionDesired);
}
