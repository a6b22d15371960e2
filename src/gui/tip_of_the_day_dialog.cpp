/*
 * Lays out the tip window once, in the constructor, and ties its controls to m_tips, which holds
 * the tip and the start-up choice. The controls are first filled from m_tips and only then
 * connected, so user actions flow back into it through the lambdas at the end. After Next Tip the
 * label is read from m_tips again.
 */
#include "gui/tip_of_the_day_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

#include "gui/qt_outputs.h"
#include "foundation/settings.h"

CTipOfTheDayDialog::CTipOfTheDayDialog(CSettings& settings, const std::string& path,
                                       QWidget* parent)
    : QDialog(parent), m_tips(settings, path) {
    setWindowTitle("Tarnwick Tip of the Day");
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setObjectName("tipPanel");
    // The first rule names the panel, so it stays off the other frames; the QLabel rule reaches
    // the labels inside. The strip below has its own style sheet, which wins over this one and
    // keeps it gray.
    panel->setStyleSheet("#tipPanel { background: white; } QLabel { background: white; }");
    auto* strip = new QLabel(panel);
    strip->setPixmap(QIcon(":/tarnwick/light_bulb.svg").pixmap(48, 48));
    strip->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    strip->setStyleSheet("background: #a0a0a0; padding: 10px;");
    strip->setFixedWidth(72);
    strip->setAccessibleName("Light bulb");
    auto* heading = new QLabel("Did you know...", panel);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // Scales the user's own font: 10 points become 15.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading->setMinimumHeight(48);
    auto* line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    m_tip = new QLabel(panel);
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this QLabel guesses the format, and a tip that looks like HTML would lose its tags.
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setMinimumSize(360, 110);
    auto* text = new QVBoxLayout;
    text->setContentsMargins(12, 4, 12, 12);
    text->addWidget(heading);
    text->addWidget(line);
    text->addWidget(m_tip, 1);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(strip);
    panelLayout->addLayout(text, 1);

    m_startup = new QCheckBox("&Show Tips at Startup", this);
    // Set before toggled is connected, so showing the stored choice does not write it back.
    m_startup->setChecked(m_tips.ShowAtStartup());
    m_next = new QPushButton("&Next Tip", this);
    m_next->setEnabled(m_tips.NextTipEnabled());
    // A push button in a dialog is auto-default and would take Enter while it has the focus; with
    // this off, Enter still goes to Close.
    m_next->setAutoDefault(false);
    auto* close = new QPushButton("&Close", this);
    close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_startup);
    buttons->addStretch();
    buttons->addWidget(m_next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);

    m_tip->setText(ToQt(m_tips.Tip()));
    connect(m_startup, &QCheckBox::toggled, this, [this](bool on) { m_tips.SetShowAtStartup(on); });
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_tips.NextTip();
        m_tip->setText(ToQt(m_tips.Tip()));
    });
    connect(close, &QPushButton::clicked, this, [this] {
        // Runs before accept() ends the dialog. Esc goes to QDialog::reject() and does not pass
        // here.
        m_tips.Close();
        accept();
    });
}


