// CMailAccountsWidget: the Mail Accounts tab of the Settings sheet, a view on
// CMailAccountsModel: the sorted account list, the five fields of the current account with its
// security (plain, POP3S or STLS), and the "&Add"/"Upd&ate" and "&Delete" buttons, and below,
// while dial-up is offered, the account's connection lists. Every change goes to the database
// at once, so the page has nothing to write when it goes.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include "gui/mail_connections_widget.h"
#include "mail/mail_accounts_model.h"

class CMailAccountsWidget : public QWidget {
    Q_OBJECT
public:
    // entries: the dial-up entries; none: dial-up is not offered and the lists are left out.
    CMailAccountsWidget(CTarnwickDB& database, const std::vector<std::string>* entries,
                        QWidget* parent);
    void FocusFirst();

private:
    // The model's accounts, fields and buttons shown, signals blocked; whenever it changed.
    void ShowModel();
    // The buttons after an edit of the fields, which the model does not tell back.
    void ShowButtons();
    void TakeFields();

    CMailAccountsModel m_model;
    QListWidget* m_accounts;
    QLineEdit* m_profile;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    QComboBox* m_security;
    QLabel* m_passwordPlace;
    QPushButton* m_add;
    QPushButton* m_delete;
    // The widgets are children: Qt deletes them with this widget.
    CMailConnectionsWidget* m_connections = nullptr;
};
