// CAboutDialog: the About box on white: the program's icon, "Tarnwick" as the heading, a line,
// the About text (read only) and "&Close".
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <string>

class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    CAboutDialog(const std::string& homepage, QWidget* parent);
    QPlainTextEdit* Text() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};
