// CWinsockInfoDialog: "Winsock Information", what the socket layer offers this user (made from
// CWinsockInfo), with Print, Save and Copy of its report.
// Its widgets are its children: Qt deletes them with it.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "shell/winsock_info.h"

class CWinsockInfoDialog : public QDialog {
    Q_OBJECT
public:
    CWinsockInfoDialog(CWinsockInfo info, QWidget* parent);

    // The report as the three commands hand it on, dated now.
    std::string Report() const;
    QPlainTextEdit* General() const { return m_general; }
    void Print();
    void Save();
    void Copy();

private:
    CWinsockInfo m_info;
    QPlainTextEdit* m_general;
};
