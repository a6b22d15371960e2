#include "gui/db_scanner_page_widget.h"

#include <QGridLayout>

CDBScannerPageWidget::CDBScannerPageWidget(CDBScannerPage& page, QWidget* parent)
    : CPageWidget(page, parent), m_page(page) {
    auto* grid = new QGridLayout(this);
    m_protocols = new QRadioButton("Scan &Protocols", this);
    m_services = new QRadioButton("Sc&an Services", this);
    // Plain buttons: the page sets their checks itself.
    m_protocols->setAutoExclusive(false);
    m_services->setAutoExclusive(false);
    m_start = new CNumberField(1, 65535, this);
    m_end = new CNumberField(1, 65535, this);
    m_start->setAccessibleName("Start with service");
    m_end->setAccessibleName("End with service");
    m_startLabel = MakeLabel("S&tart with service:", m_start, this);
    m_endLabel = MakeLabel("E&nd with service:", m_end, this);
    grid->addWidget(m_protocols, 0, 0, 1, 2);
    grid->addWidget(m_services, 1, 0, 1, 2);
    grid->addWidget(m_startLabel, 2, 0);
    grid->addWidget(m_start, 2, 1);
    grid->addWidget(m_endLabel, 3, 0);
    grid->addWidget(m_end, 3, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);

    // A click, the space bar or an assistive tool's toggle: the page sets both checks again.
    connect(m_protocols, &QRadioButton::toggled, this, [this] { m_page.OnScanProtocols(); });
    connect(m_services, &QRadioButton::toggled, this, [this] { m_page.OnScanServices(); });
    const std::pair<CNumberField*, CDBScannerPage::EField> fields[] = {
        {m_start, CDBScannerPage::kStartWithService}, {m_end, CDBScannerPage::kEndWithService}};
    for (auto [widget, field] : fields) {
        connect(widget, &QSpinBox::valueChanged, this, [this, field](int value) {
            auto& controls = m_page.EditControls();
            (field == CDBScannerPage::kStartWithService ? controls.startWithService
                                                        : controls.endWithService) = value;
        });
        connect(widget, &QAbstractSpinBox::editingFinished, this,
                [this, field] { m_page.OnLeaveField(field); });
        widget->onStep = [this, field](int steps) { m_page.Spin(field, steps); };
    }
    ShowModel();
}

QWidget* CDBScannerPageWidget::FocusControl() const {
    switch (m_page.Focus()) {
        case CFunctionPage::EFocus::kStartWithService: return m_start;
        case CFunctionPage::EFocus::kEndWithService: return m_end;
        default: return m_protocols;
    }
}

void CDBScannerPageWidget::Refresh() {
    const CDBScannerPage::CValues& controls = m_page.Controls();
    const auto protocols = m_page.ScanProtocolsButton();
    const auto services = m_page.ScanServicesButton();
    ShowCheck(m_protocols, protocols.checked);
    ShowCheck(m_services, services.checked);
    m_protocols->setEnabled(protocols.enabled);
    m_services->setEnabled(services.enabled);
    ShowNumber(m_start, controls.startWithService);
    ShowNumber(m_end, controls.endWithService);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_start, m_end, m_startLabel, m_endLabel}) {
        widget->setEnabled(m_page.ServiceFieldsEnabled());
    }
}
