#include "gui/icmp_page_widget.h"

#include <QGridLayout>
#include <QLineEdit>

#include "gui/qt_outputs.h"

const std::array<const char*, 4> CIcmpPageWidget::kPingFields = {
    "&Timeout:", "&Delay:", "Packets:", "&Packet Size:"};

const std::array<const char*, 4> CIcmpPageWidget::kTraceRouteFields = {
    "&Timeout:", "Start Fro&m Hop:", "E&nd With Hop:", "&Packet Size:"};

CIcmpPageWidget::CIcmpPageWidget(CIcmpPage& page, const std::array<const char*, 4>& labels,
                                 QWidget* parent)
    : CPageWidget(page, parent), m_page(page) {
    auto* grid = new QGridLayout(this);
    m_host = MakeHostCombo("Host or Address", this);
    grid->addWidget(MakeLabel("Host or &Address:", m_host, this), 0, 0);
    grid->addWidget(m_host, 0, 1, 1, 4);
    for (int field = 0; field < 4; ++field) {
        const CIcmpPage::CNumberField& range = page.NumberFields()[field];
        m_numbers[field] = new CNumberField(range.low, range.high, this);
        m_numbers[field]->setAccessibleName(QString(labels[field]).remove('&').remove(':'));
        const int row = 1 + field % 2;
        const int column = field / 2 * 2;
        if (column == 2) grid->setColumnMinimumWidth(2, 130);
        grid->addWidget(MakeLabel(labels[field], m_numbers[field], this), row, column);
        grid->addWidget(m_numbers[field], row, column + 1);
        connect(m_numbers[field], &QSpinBox::valueChanged, this,
                [this, field](int value) { m_page.EditControls().numbers[field] = value; });
        connect(m_numbers[field], &QAbstractSpinBox::editingFinished, this, [this, field] {
            m_page.EditControls().numbers[field] = m_numbers[field]->value();
            m_page.OnKillFocusNumber(field);
            ShowModel();
        });
    }
    m_resolve = new QCheckBox("&Resolve IP Addresses", this);
    m_dontFragment = new QCheckBox("Don&'t Fragment", this);
    grid->addWidget(m_resolve, 3, 0, 1, 2);
    grid->addWidget(m_dontFragment, 3, 2, 1, 2);
    grid->setColumnMinimumWidth(1, 140);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(4, 1);

    connect(m_host, &QComboBox::editTextChanged, this, [this](const QString& text) {
        m_page.EditControls().host = FromQt(text);
        m_page.OnHostEditChange();
        ShowModel();
    });
    connect(m_resolve, &QCheckBox::toggled, this,
            [this](bool on) { m_page.EditControls().resolveAddresses = on; });
    connect(m_dontFragment, &QCheckBox::toggled, this,
            [this](bool on) { m_page.EditControls().dontFragment = on; });
    ShowModel();
}

void CIcmpPageWidget::Refresh() {
    const CIcmpPage::CValues& controls = m_page.Controls();
    ShowCombo(m_host, m_page.RecentList(), controls.host);
    for (int field = 0; field < 4; ++field) ShowNumber(m_numbers[field], controls.numbers[field]);
    ShowCheck(m_resolve, controls.resolveAddresses);
    ShowCheck(m_dontFragment, controls.dontFragment);
    setEnabled(m_page.IsEnabled());
}
