/*
 * Shows a mail account from the model in a form and sends edits back to it. An edit goes through
 * TakeFields to the model and refreshes just the buttons, while a change announced by the model
 * comes through ShowModel and refills the whole form. Signals are blocked during that refill,
 * which keeps the two directions from feeding each other. The constructor builds the widgets
 * first, connects them next and fills them last.
 */
#include "gui/mail_accounts_widget.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "gui/page_widget.h"
#include "gui/qt_outputs.h"

CMailAccountsWidget::CMailAccountsWidget(CTarnwickDB& database,
                                         const std::vector<std::string>* entries, QWidget* parent)
    : QWidget(parent), m_model(database) {
    m_accounts = new QListWidget(this);
    m_accounts->setAccessibleName("Accounts");
    auto* current = new QGroupBox("Current Account", this);
    m_profile = new QLineEdit(current);
    m_host = new QLineEdit(current);
    m_port = new QSpinBox(current);
    m_port->setRange(1, 65535);
    m_userName = new QLineEdit(current);
    m_password = new QLineEdit(current);
    m_password->setEchoMode(QLineEdit::Password);
    m_security = new QComboBox(current);
    // The order matters: an item's index is the number stored as the account's security, 0 to 2.
    m_security->addItems({"Plain", "POP3S", "STLS"});
    m_add = new QPushButton("&Add", current);
    m_delete = new QPushButton("&Delete", current);
    auto* fields = new QFormLayout(current);
    const std::pair<const char*, QWidget*> rows[] = {
        {"P&rofile:", m_profile},   {"POP &Host:", m_host},       {"POP &Port:", m_port},
        {"&Username:", m_userName}, {"Pass&word:", m_password}, {"Securit&y:", m_security}};
    for (const auto& [label, field] : rows) {
        // Turns "P&rofile:" into "Profile", so that a screen reader gets the name without the
        // shortcut mark and colon.
        field->setAccessibleName(QString(label).remove('&').remove(':'));
        fields->addRow(MakeLabel(label, field, current), field);
    }
    m_passwordPlace = new QLabel(current);
    m_passwordPlace->setWordWrap(true);
    m_passwordPlace->setAccessibleName("Password kept");
    fields->addRow(m_passwordPlace);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    fields->addRow(buttons);

    auto* left = new QVBoxLayout;
    left->addWidget(MakeLabel("A&ccounts:", m_accounts, this));
    left->addWidget(m_accounts);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(current, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Without entries the pointer stays null, which ShowModel checks.
    if (entries) {
        m_connections = new CMailConnectionsWidget(
            database, *entries, [this] { return FromQt(m_profile->text()); }, this);
        layout->addWidget(m_connections);
    }

    // The model lives as long as this view: the handler needs no disconnecting.
    m_model.Changed().Connect([this] { ShowModel(); });
    connect(m_accounts, &QListWidget::currentTextChanged, this,
            [this](const QString& name) { m_model.Select(FromQt(name)); });
    // Connected after the widgets are set up: filling the security box changes its index, and a
    // handler connected by then would read fields and buttons too early.
    for (QLineEdit* field : {m_profile, m_host, m_userName, m_password}) {
        connect(field, &QLineEdit::textChanged, this, [this] { TakeFields(); });
    }
    connect(m_port, &QSpinBox::valueChanged, this, [this] { TakeFields(); });
    connect(m_security, &QComboBox::currentIndexChanged, this, [this] { TakeFields(); });
    connect(m_add, &QPushButton::clicked, this, [this] { m_model.Apply(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { m_model.Delete(); });
    // An existing first account is selected through the model, which is counted on to call the
    // handler connected above. With no account there is nothing to select, so the empty form is
    // shown directly.
    if (m_model.Accounts().empty()) {
        ShowModel();
    } else {
        m_model.Select(m_model.Accounts().front());
    }
}

void CMailAccountsWidget::TakeFields() {
    // Starts from a copy of the model's fields, so anything in the account that has no widget here
    // keeps its value.
    CMailAccount fields = m_model.Fields();
    fields.account = FromQt(m_profile->text());
    fields.host = FromQt(m_host->text());
    fields.port = m_port->value();
    fields.userName = FromQt(m_userName->text());
    fields.password = FromQt(m_password->text());
    fields.security = m_security->currentIndex();
    m_model.SetFields(fields);
    ShowButtons();
}

void CMailAccountsWidget::ShowModel() {
    // Clearing and refilling the list moves its current item. Unblocked, that would call Select on
    // the model while its state is still being shown.
    const QSignalBlocker blockList(m_accounts);
    m_accounts->clear();
    // A reference into the model, not a copy. If setting the first field reached TakeFields, the
    // old contents of the other widgets would be written over the values still to be shown.
    const CMailAccount& fields = m_model.Fields();
    for (const std::string& name : m_model.Accounts()) {
        m_accounts->addItem(ToQt(name));
        // The list was just cleared, so the last row is the one added now. A name that matches no
        // account sets no row.
        if (name == fields.account) m_accounts->setCurrentRow(m_accounts->count() - 1);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{m_profile, m_host, m_port, m_userName,
                                                           m_password, m_security}) {
        widget->blockSignals(true);
    }
    m_profile->setText(ToQt(fields.account));
    m_host->setText(ToQt(fields.host));
    // The spin box limits what it shows to 1 to 65535. A stored port of 0 appears as 1, and the
    // model keeps 0 until the next edit makes TakeFields read the widgets.
    m_port->setValue(fields.port);
    m_userName->setText(ToQt(fields.userName));
    m_password->setText(ToQt(fields.password));
    // Keeps the index within the three items: a stored 7 shows as STLS, -1 as Plain.
    m_security->setCurrentIndex(std::clamp(fields.security, 0, 2));
    if (m_connections) m_connections->Show(fields.account);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_profile, m_host, m_port, m_userName,
                                                           m_password, m_security}) {
        widget->blockSignals(false);
    }
    m_passwordPlace->setText(ToQt(m_model.PasswordPlaceText()));
    ShowButtons();
}

void CMailAccountsWidget::ShowButtons() {
    // The first button's caption depends on the fields, so it is set again after each edit along
    // with the enabling.
    m_add->setText(ToQt(m_model.FirstButtonText()));
    m_add->setEnabled(m_model.FirstButtonEnabled());
    m_delete->setEnabled(m_model.DeleteButtonEnabled());
}

void CMailAccountsWidget::FocusFirst() { m_accounts->setFocus(); }
