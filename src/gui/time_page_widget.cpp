/*
 * Builds the time page and ties it to its model. Edits and clicks go to the model, and Refresh
 * shows the model's values, clock text and enabled state. The model also announces clock changes,
 * which lead to ShowModel; that connection is made in the constructor and has to be undone in the
 * destructor.
 */
#include "gui/time_page_widget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "gui/qt_outputs.h"

CTimePageWidget::CTimePageWidget(CTimePage& page, QWidget* parent)
    : CPageWidget(page, parent), m_page(page) {
    auto* grid = new QGridLayout(this);
    m_server = MakeHostCombo("Host or Address", this);
    m_serverLabel = MakeLabel("Host or &Address:", m_server, this);
    auto* serviceGroup = new QGroupBox("Service", this);
    m_serviceGroup = serviceGroup;
    auto* serviceLayout = new QHBoxLayout(serviceGroup);
    const char* texts[] = {"&Time", "&Daytime", "S&NTP"};
    // The index is also the service number given to the model, so the order of the texts matters:
    // 0 is Time, 1 Daytime and 2 SNTP.
    for (int service = 0; service < 3; ++service) {
        m_services[service] = new QRadioButton(texts[service], serviceGroup);
        serviceLayout->addWidget(m_services[service]);
        connect(m_services[service], &QRadioButton::toggled, this, [this, service](bool on) {
            // A switch toggles two buttons; only the one turned on reports to the model.
            if (!on) return;
            m_page.OnServiceClicked(service);
        });
    }
    m_synchronize = new QCheckBox("Synchronize &local clock", this);
    auto* clockGroup = new QGroupBox("Local Time", this);
    auto* clockLayout = new QVBoxLayout(clockGroup);
    m_clock = new QLabel(clockGroup);
    m_clock->setAccessibleName("Local Time");
    m_clock->setAlignment(Qt::AlignCenter);
    QFont clockFont = m_clock->font();
    clockFont.setPointSizeF(clockFont.pointSizeF() * 1.6);
    clockFont.setBold(true);
    m_clock->setFont(clockFont);
    clockLayout->addWidget(m_clock);

    grid->addWidget(m_serverLabel, 0, 0);
    grid->addWidget(m_server, 0, 1, 1, 2);
    grid->addWidget(serviceGroup, 1, 0, 1, 2);
    grid->addWidget(clockGroup, 1, 2, 2, 1);
    grid->addWidget(m_synchronize, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    connect(m_server, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_page.OnServerEdited(FromQt(text)); });
    connect(m_synchronize, &QCheckBox::toggled, this,
            [this](bool on) { m_page.OnSynchronizeClicked(on); });
    // Made once all the controls exist, since Refresh uses them.
    m_clockChanged = m_page.ClockChanged().Connect([this] { ShowModel(); });
    ShowModel();
}

CTimePageWidget::~CTimePageWidget() {
    // The callback holds `this`, so a clock change after this point would reach a destroyed
    // widget.
    m_page.ClockChanged().Disconnect(m_clockChanged);
}

void CTimePageWidget::Refresh() {
    const CTimeValues& controls = m_page.Controls();
    const bool enabled = m_page.IsEnabled();
    ShowCombo(m_server, m_page.RecentList(), controls.server);
    // Keeps the index inside m_services: 7 shows as 2 and -1 as 0, while the model's own value
    // stays as it is.
    const int service = std::clamp(controls.service, 0, 2);
    // The other two need no call, as radio buttons with the same parent exclude each other.
    ShowCheck(m_services[service], true);
    ShowCheck(m_synchronize, controls.synchronize);
    m_server->setEnabled(enabled);
    m_serverLabel->setEnabled(enabled);
    m_serviceGroup->setEnabled(enabled);
    m_synchronize->setEnabled(enabled && m_page.SynchronizeEnabled());
    if (m_clock->text() != ToQt(m_page.ClockText())) m_clock->setText(ToQt(m_page.ClockText()));
}
