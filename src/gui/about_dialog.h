// CAboutDialog: the About box on white: the program's icon, "Tarnwick" as the heading, a line,
// the About text (read only, its lines as they are, the homepage a link the desktop's browser
// opens) and "&Close".
// Its widgets are its children: Qt deletes them with it.
#pragma once

#include <QDialog>
#include <QTextBrowser>
#include <string>

class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    CAboutDialog(const std::string& homepage, QWidget* parent);
    QTextBrowser* Text() const { return m_text; }

private:
    QTextBrowser* m_text;
};
