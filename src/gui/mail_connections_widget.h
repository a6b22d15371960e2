// CMailConnectionsWidget: the connection lists of the Mail Accounts page, a view on
// CMailConnectionsModel: "C&onnections:", the account's connections on the left, the available
// ones ("Permanent Connection" and the dial-up entries) on the right, and "&<< Add" and
// "Remove &>>" between them. The page tells it which account is shown and which profile the
// buttons act for (the text of the page's profile field).
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "mail/mail_connections_model.h"

class CMailConnectionsWidget : public QWidget {
    Q_OBJECT
public:
    CMailConnectionsWidget(CTarnwickDB& database, const std::vector<std::string>& entries,
                           std::function<std::string()> profile, QWidget* parent);
    void Show(const std::string& account);

private:
    // The model's lists, selection and buttons shown, signals blocked; whenever it changed.
    void ShowModel();

    CMailConnectionsModel m_model;
    // The accounts widget's callback; it captures that widget, the parent of this one. The widgets
    // are children.
    std::function<std::string()> m_profile;
    QLabel* m_label;
    QListWidget* m_account;
    QListWidget* m_available;
    QPushButton* m_add;
    QPushButton* m_remove;
};
