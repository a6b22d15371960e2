/*
 * Shows two lists from a model and passes selections and button clicks back to it. The widgets
 * decide nothing themselves: a click or a new row goes to the model, and its Changed signal leads
 * to ShowModel, which rebuilds both lists, their selection and the enabling from the model's
 * state.
 */
#include "gui/mail_connections_widget.h"

#include <QGridLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "gui/page_widget.h"
#include "gui/qt_outputs.h"

CMailConnectionsWidget::CMailConnectionsWidget(CTarnwickDB& database,
                                               const std::vector<std::string>& entries,
                                               std::function<std::string()> profile,
                                               QWidget* parent)
    : QWidget(parent),
      m_model(database, entries),
      m_profile(std::move(profile)),
      m_account(new QListWidget(this)),
      m_available(new QListWidget(this)),
      m_add(new QPushButton("&<< Add", this)),
      m_remove(new QPushButton("Remove &>>", this)) {
    m_account->setAccessibleName("Connections");
    m_available->setAccessibleName("Available Connections");
    m_label = MakeLabel("C&onnections:", m_account, this);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label, 0, 0);
    layout->addWidget(m_account, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(m_available, 1, 2);

    // The model lives as long as this view: the handler needs no disconnecting.
    m_model.Changed().Connect([this] { ShowModel(); });
    connect(m_account, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.SelectAccountConnection(row); });
    connect(m_available, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.SelectAvailable(row); });
    // The profile is asked for at the click, so text typed since the account was shown counts.
    connect(m_add, &QPushButton::clicked, this, [this] { m_model.Add(m_profile()); });
    connect(m_remove, &QPushButton::clicked, this, [this] { m_model.Remove(m_profile()); });
    ShowModel();
}

void CMailConnectionsWidget::Show(const std::string& account) {
    m_model.Show(account);
}

void CMailConnectionsWidget::ShowModel() {
    const std::pair<QListWidget*, const std::vector<std::string>*> lists[] = {
        {m_account, &m_model.AccountConnections()}, {m_available, &m_model.Available()}};
    for (const auto& [list, items] : lists) {
        // Clearing a list moves its current row to -1. Unblocked, that would reach the model and
        // wipe the selection that is read from it further down.
        const QSignalBlocker block(list);
        list->clear();
        for (const std::string& item : *items) list->addItem(ToQt(item));
    }
    {
        // The blockers above ended with their loop passes, so the lists need blocking again.
        // Setting a row would otherwise report back to the model the selection it has just given.
        const QSignalBlocker blockAccount(m_account);
        const QSignalBlocker blockAvailable(m_available);
        // Set after the refill, since a row can be chosen only once its item exists. A row of -1
        // leaves the list with no current item.
        m_account->setCurrentRow(m_model.SelectedAccountConnection());
        m_available->setCurrentRow(m_model.SelectedAvailable());
    }
    m_account->setEnabled(m_model.AccountListEnabled());
    m_label->setEnabled(m_model.AccountListEnabled());
    m_remove->setEnabled(m_model.RemoveEnabled());
    m_add->setEnabled(m_model.AddEnabled());
}
