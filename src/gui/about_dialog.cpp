/*
 * Builds the whole About box in its constructor. The About text is first measured as plain text,
 * then escaped, given its link and shown as HTML, and the measured width sets the size of the
 * dialog at the end.
 */
#include "gui/about_dialog.h"

#include <QFrame>
#include <algorithm>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/qt_outputs.h"
#include "gui/screen_fit.h"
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
    QString plain = ToQt(AboutText(homepage));
    // Both the split into lines below and the pre-wrap paragraph work on single LF line ends.
    plain.replace("\r\n", "\n");
    // Wide enough for the longest line where the screen has room; a longer one wraps between
    // words, and the homepage never breaks.
    int widest = 0;
    for (const QString& line : plain.split('\n')) widest = std::max(widest, fontMetrics().horizontalAdvance(line));
    // Escaping comes before the link is put in, or the link's own tags would be shown as text. The
    // homepage is escaped the same way, so that it is still found when it holds an "&".
    QString text = plain.toHtmlEscaped();
    // Replacing an empty address would put a link between all the characters.
    if (!homepage.empty()) {
        const QString address = ToQt(homepage).toHtmlEscaped();
        // A word joiner after each "/" keeps the lines from breaking inside the address.
        QString shown = address;
        shown.replace("/", QString("/") + QChar(0x2060));
        // The link target keeps the plain address; the word joiners go only into the text shown.
        text.replace(address, "<a href=\"" + address + "\">" + shown + "</a>");
    }
    m_text->setHtml("<p style=\"white-space: pre-wrap\">" + text + "</p>");
    m_text->setOpenExternalLinks(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setAccessibleName("About Tarnwick");
    m_text->setMinimumSize(300, 170);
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
    // The 60 leaves room around the longest line: a width of 600 asks for 660, while 400 is raised
    // to 540 and 900 held at 800.
    ResizeWithinScreen(*this, {std::clamp(widest + 60, 540, 800), 340});
}
