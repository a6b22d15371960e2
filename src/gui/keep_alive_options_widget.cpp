/*
 * Shows the keep-alive values and passes each change to the page model. The main switch, the
 * timeout and the protocol go through the model's setters, while the dial-up switch and the two
 * hosts are written straight into Values(). When the model reports a change, ShowEnabling sets
 * afresh which fields can be used. The constructor fills the controls before connecting them, so
 * the first values are not sent back as edits.
 */
#include "gui/keep_alive_options_widget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/page_widget.h"
#include "gui/qt_outputs.h"

CKeepAliveOptionsWidget::CKeepAliveOptionsWidget(CSettings& settings, CKeepAliveOptions& running,
                                                 QWidget* parent)
    : QWidget(parent), m_page(std::make_unique<CKeepAliveOptionsPage>(settings, running)) {
    CKeepAliveOptions& values = m_page->Values();
    m_keepAlive = new QCheckBox("Send &Keep Alive Messages", this);
    m_keepAlive->setChecked(values.keepAlive);
    m_timeout = new CNumberField(CKeepAliveOptionsPage::kMinTimeout,
                                 CKeepAliveOptionsPage::kMaxTimeout, this);
    m_timeout->setValue(values.timeout);
    m_timeout->setAccessibleName("Send Every (minutes)");
    m_onlyWhenRas = new QCheckBox("Only when a &dial-up link is up", this);
    m_onlyWhenRas->setChecked(values.onlyWhenRasActive);

    auto* action = new QGroupBox("Action", this);
    m_action = action;
    // Radio buttons with the same parent exclude each other, so checking one clears the other.
    m_ping = new QRadioButton("&Ping", action);
    m_time = new QRadioButton("Time S&ynchronizer", action);
    (values.protocol == CKeepAliveOptions::kTime ? m_time : m_ping)->setChecked(true);
    m_pingHost = new QLineEdit(ToQt(values.pingHost), action);
    m_pingHost->setAccessibleName("Ping Host");
    m_timeHost = new QComboBox(action);
    m_timeHost->setEditable(true);
    m_timeHost->setAccessibleName("Time Host");
    for (const std::string& host : m_page->TimeHosts()) m_timeHost->addItem(ToQt(host));
    // Has to follow the loop: the first item added to an empty box becomes current and puts its
    // own text in the edit field.
    m_timeHost->setEditText(ToQt(values.timeHost));
    auto* grid = new QGridLayout(action);
    grid->addWidget(m_ping, 0, 0);
    grid->addWidget(m_pingHost, 0, 1);
    grid->addWidget(m_time, 1, 0);
    grid->addWidget(m_timeHost, 1, 1);

    auto* every = new QHBoxLayout;
    every->addWidget(MakeLabel("&Send Every:", m_timeout, this));
    every->addWidget(m_timeout);
    every->addWidget(new QLabel("Minutes", this));
    every->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_keepAlive);
    layout->addLayout(every);
    layout->addWidget(m_onlyWhenRas);
    layout->addWidget(action);
    layout->addStretch();

    // The page lives as long as this view: the handler needs no disconnecting.
    m_page->Changed().Connect([this] { ShowEnabling(); });
    connect(m_keepAlive, &QCheckBox::toggled, this, [this](bool on) { m_page->SetKeepAlive(on); });
    // A typed number is kept within 1 to 60 when the field is left.
    connect(m_timeout, &QSpinBox::valueChanged, this,
            [this](int minutes) { m_page->SetTimeout(minutes); });
    // Reads the value back after storing it, so the field ends up showing what the model holds
    // even if that differs from the number typed.
    connect(m_timeout, &QSpinBox::editingFinished, this, [this] {
        m_page->SetTimeout(m_timeout->value());
        m_timeout->setValue(m_page->Values().timeout);
    });
    connect(m_onlyWhenRas, &QCheckBox::toggled, this,
            [this](bool on) { m_page->Values().onlyWhenRasActive = on; });
    // One connection serves both buttons: choosing the Time Synchronizer clears m_ping, which
    // sends toggled(false) and so sets kTime.
    connect(m_ping, &QRadioButton::toggled, this, [this](bool on) {
        m_page->SetProtocol(on ? CKeepAliveOptions::kPing : CKeepAliveOptions::kTime);
    });
    connect(m_pingHost, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_page->Values().pingHost = FromQt(text); });
    connect(m_timeHost, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_page->Values().timeHost = FromQt(text); });
    // Needed once by hand, since the handler above runs only on a change.
    ShowEnabling();
}

CKeepAliveOptionsWidget::~CKeepAliveOptionsWidget() = default;

// The main check box is never disabled here, so the user can always switch the messages on again.
void CKeepAliveOptionsWidget::ShowEnabling() {
    const CKeepAliveOptionsPage::CEnabling enabling = m_page->Enabling();
    m_timeout->setEnabled(enabling.timeout);
    m_onlyWhenRas->setEnabled(enabling.onlyWhenRasActive);
    // Disabling the group disables all within it, radio buttons included. A host field can
    // therefore be used only when both the protocol flag and its own flag are true; its own
    // setting takes effect again once the group is enabled.
    m_action->setEnabled(enabling.protocol);
    m_pingHost->setEnabled(enabling.pingHost);
    m_timeHost->setEnabled(enabling.timeHost);
}

void CKeepAliveOptionsWidget::FocusFirst() { m_keepAlive->setFocus(); }
