#include "gui/about_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/qt_outputs.h"
#include "shell/about_text.h"

CAboutDialog::CAboutDialog(const std::string& homepage, QWidget* parent)
    : QDialog(parent), m_text(new QTextBrowser(this)) {
    setWindowTitle("About Tarnwick");
    setAccessibleName("About Tarnwick");
    setObjectName("aboutBox");
    setStyleSheet("#aboutBox, QLabel, QTextBrowser { background: white; color: black; }");
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(":/tarnwick/tarnwick.svg").pixmap(48, 48));
    icon->setAccessibleName("Tarnwick icon");
    auto* name = new QLabel("Tarnwick", this);
    QFont font = name->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 2);
    name->setFont(font);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(name, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    QString text = ToQt(AboutText(homepage)).toHtmlEscaped();
    text.replace("\r\n", "\n");
    if (!homepage.empty()) {
        const QString address = ToQt(homepage).toHtmlEscaped();
        text.replace(address, "<a href=\"" + address + "\">" + address + "</a>");
    }
    m_text->setHtml("<pre style=\"font-family: sans-serif\">" + text + "</pre>");
    m_text->setOpenExternalLinks(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setAccessibleName("About Tarnwick");
    m_text->setMinimumSize(520, 170);
    auto* close = new QPushButton("&Close", this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
}
