/*
 * Lays out one page for both Ping and TraceRoute, which differ in their number fields and the
 * caption of the kept run's box. Changes go into the model through EditControls(), apart from the
 * chart switch, which has its own setter. Refresh brings the model's values back and also reports
 * the chart state to the callback. That callback is empty until OnShowChart is called, so Refresh
 * tests it first.
 */
#include "gui/icmp_page_widget.h"

#include <algorithm>

#include <QGridLayout>
#include <QLineEdit>

#include "gui/qt_outputs.h"

// The index is the field number: "&Packet Size:" at 3 captions NumberFields()[3].
const std::array<const char*, 4> CIcmpPageWidget::kPingFields = {
    "&Timeout:", "&Delay:", "Packets:", "&Packet Size:"};

// Alt+O is the Options menu's: the probes field takes the B.
const std::array<const char*, 7> CIcmpPageWidget::kTraceRouteFields = {
    "&Timeout:",         "Start Fro&m Hop:", "E&nd With Hop:", "&Packet Size:",
    "Pro&bes At Once:", "De&lay:",          "Ro&unds:"};

CIcmpPageWidget::CIcmpPageWidget(CIcmpPage& page, std::span<const char* const> labels,
                                 const char* keepLabel, QWidget* parent)
    : CPageWidget(page, parent), m_page(page) {
    auto* grid = new QGridLayout(this);
    m_host = MakeHostCombo("Host or Address", this);
    grid->addWidget(MakeLabel("Host or &Address:", m_host, this), 0, 0);
    grid->addWidget(m_host, 0, 1, 1, 4);
    // The shorter of the two lists decides, so neither is read past its end.
    const int count = int(std::min(labels.size(), page.NumberFields().size()));
    // Rounded up, so an odd field goes to the left column: 4 fields take 2 rows, 7 take 4.
    const int rows = (count + 1) / 2;
    for (int field = 0; field < count; ++field) {
        const CIcmpPage::CNumberField& range = page.NumberFields()[field];
        m_numbers.push_back(new CNumberField(range.low, range.high, this));
        m_numbers[field]->setAccessibleName(QString(labels[field]).remove('&').remove(':'));
        // Fields fill the left column downwards, then the right one. Of 7 fields, field 3 gets row
        // 4, column 0, and field 5 gets row 2, column 2, with its spin box in column 3. Row 0 is
        // the host's.
        const int row = 1 + field % rows;
        const int column = field / rows * 2;
        if (column == 2) grid->setColumnMinimumWidth(2, 130);
        grid->addWidget(MakeLabel(labels[field], m_numbers[field], this), row, column);
        grid->addWidget(m_numbers[field], row, column + 1);
        connect(m_numbers[field], &QSpinBox::valueChanged, this,
                [this, field](int value) { m_page.EditControls().numbers[field] = value; });
        // Leaving the field or pressing Enter stores the value before OnKillFocusNumber runs, so
        // the model works on the number shown.
        connect(m_numbers[field], &QAbstractSpinBox::editingFinished, this, [this, field] {
            m_page.EditControls().numbers[field] = m_numbers[field]->value();
            m_page.OnKillFocusNumber(field);
        });
    }
    m_resolve = new QCheckBox("&Resolve IP Addresses", this);
    m_dontFragment = new QCheckBox("Don&'t Fragment", this);
    // The rows below follow from the field count: with 4 fields the check boxes take rows 3 and 4,
    // the hint row 5 and the stretch row 6.
    grid->addWidget(m_resolve, 1 + rows, 0, 1, 2);
    grid->addWidget(m_dontFragment, 1 + rows, 2, 1, 2);
    m_keep = new QCheckBox(keepLabel, this);
    m_chart = new QCheckBox("Sho&w Chart", this);
    grid->addWidget(m_keep, 2 + rows, 0, 1, 2);
    grid->addWidget(m_chart, 2 + rows, 2, 1, 2);
    m_hint = new QLabel(this);
    m_hint->setWordWrap(true);
    m_hint->hide();
    grid->addWidget(m_hint, 3 + rows, 0, 1, 5);
    grid->setColumnMinimumWidth(1, 140);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(4 + rows, 1);

    connect(m_host, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Stored first, so that OnHostEditChange finds the new text in the model.
        m_page.EditControls().host = FromQt(text);
        m_page.OnHostEditChange();
    });
    connect(m_resolve, &QCheckBox::toggled, this,
            [this](bool on) { m_page.EditControls().resolveAddresses = on; });
    connect(m_dontFragment, &QCheckBox::toggled, this,
            [this](bool on) { m_page.EditControls().dontFragment = on; });
    connect(m_keep, &QCheckBox::toggled, this, [this](bool on) { m_page.EditControls().keep = on; });
    connect(m_chart, &QCheckBox::toggled, this, [this](bool on) { m_page.SetShowChart(on); });
    ShowModel();
}

void CIcmpPageWidget::OnShowChart(std::function<void(bool)> show) {
    m_showChart = std::move(show);
    // Called at once, so the caller starts with the current state. show must hold a function:
    // calling an empty std::function throws.
    m_showChart(m_page.ShowChart());
}

void CIcmpPageWidget::Refresh() {
    const CIcmpPage::CValues& controls = m_page.Controls();
    ShowCombo(m_host, m_page.RecentList(), controls.host);
    for (std::size_t field = 0; field < m_numbers.size(); ++field) ShowNumber(m_numbers[field], controls.numbers[field]);
    ShowCheck(m_resolve, controls.resolveAddresses);
    ShowCheck(m_dontFragment, controls.dontFragment);
    ShowCheck(m_keep, controls.keep);
    ShowCheck(m_chart, controls.chart);
    if (m_showChart) m_showChart(controls.chart);
    m_hint->setText(ToQt(m_page.NoIcmpHint()));
    // An empty hint hides the label.
    m_hint->setVisible(!m_page.NoIcmpHint().empty());
    setEnabled(m_page.IsEnabled());
}
