// CDialUpConnectionsDialog: "DialUp Connections", a view on CDialUpConnections: the sorted
// entries with the last used one selected, "&Dial" and "&Close". Exec returns the index of the
// entry to dial, or nothing.
// Its widgets are its children: Qt deletes them with it.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <optional>

#include "shell/dial_up_connections.h"

class CDialUpConnectionsDialog : public QDialog {
    Q_OBJECT
public:
    CDialUpConnectionsDialog(CSettings& settings, const std::vector<std::string>& entries,
                             QWidget* parent);
    std::optional<int> Choose();

private:
    CDialUpConnections m_model;
    QListWidget* m_list;
    std::optional<int> m_chosen;
};
