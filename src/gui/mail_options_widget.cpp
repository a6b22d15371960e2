/*
 * Presents the mail options as a form whose widgets write into the values held by a page object.
 * Texts and the interval are written straight into those values, while switches go through the
 * page's SetSwitch, because they can decide which other widgets are usable. The page answers with
 * its Changed signal, and ShowEnabling then applies the new state. Initial values are set before
 * the signals are connected, so building the form does not count as editing it.
 */
#include "gui/mail_options_widget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/file_chooser.h"
#include "gui/page_widget.h"
#include "gui/qt_outputs.h"
#include "gui/sound_player.h"

CMailOptionsWidget::CMailOptionsWidget(CSettings& settings, CMailOptions& running, bool hasTray,
                                       QWidget* parent)
    : QWidget(parent),
      m_page(std::make_unique<CMailOptionsPage>(settings, running, hasTray)) {
    CMailOptions& values = m_page->Values();
    m_check = AddSwitch("Check For &New Mail", &CMailOptions::checkForNewMail);
    m_timeout = new QSpinBox(this);
    m_timeout->setRange(1, 60);
    m_timeout->setValue(std::clamp(values.timeout, 1, 60));
    // A stored interval of 0 is shown as 1 and one of 90 as 60. The handler is not connected yet,
    // so the corrected number is written back by hand; otherwise the values would differ from what
    // the form shows.
    values.timeout = m_timeout->value();
    m_timeout->setAccessibleName("Check Every (minutes)");
    QCheckBox* atStartup = AddSwitch("Check &at Startup", &CMailOptions::checkAtStartup);
    m_program = new QLineEdit(ToQt(values.program), this);
    m_program->setAccessibleName("E-Mail Program");
    QToolButton* programBrowse = MakeBrowse("Browse for the e-mail program");
    QCheckBox* leave =
        AddSwitch("I Leave my Mail on the &Server", &CMailOptions::leaveMailOnServer);

    auto* waiting = new QGroupBox("When Mail is Waiting", this);
    QCheckBox* once = AddSwitch("Only Notify &Once", &CMailOptions::onlyNotifyOnce);
    m_playSound = AddSwitch("Pla&y a Sound", &CMailOptions::playASound);
    m_sound = new QLineEdit(ToQt(values.sound), this);
    m_sound->setAccessibleName("Sound");
    m_soundBrowse = MakeBrowse("Browse for the notification sound");
    m_test = new QPushButton("Test", this);
    m_tray = AddSwitch("Add an &Icon to the Tray", &CMailOptions::addIconToTray);
    QCheckBox* dialog = AddSwitch("Show the New Mail &Dialog", &CMailOptions::showNewMailDialog);
    QCheckBox* notice =
        AddSwitch("Show a Desktop No&tification", &CMailOptions::desktopNotification);
    // Adding a widget to the layout of the group box makes it a child of that box. Disabling the
    // box then disables these widgets too, which is why m_others lists the box and not its
    // contents.
    auto* waitingGrid = new QGridLayout(waiting);
    waitingGrid->addWidget(once, 0, 0, 1, 4);
    waitingGrid->addWidget(m_playSound, 1, 0);
    waitingGrid->addWidget(m_sound, 1, 1);
    waitingGrid->addWidget(m_soundBrowse, 1, 2);
    waitingGrid->addWidget(m_test, 1, 3);
    waitingGrid->addWidget(m_tray, 2, 0, 1, 4);
    waitingGrid->addWidget(dialog, 3, 0, 1, 4);
    waitingGrid->addWidget(notice, 4, 0, 1, 4);

    auto* grid = new QGridLayout;
    QLabel* everyLabel = MakeLabel("&Check Every:", m_timeout, this);
    auto* minutes = new QLabel("Minutes", this);
    grid->addWidget(everyLabel, 0, 0);
    grid->addWidget(m_timeout, 0, 1);
    grid->addWidget(minutes, 0, 2);
    QLabel* programLabel = MakeLabel("&E-Mail Program:", m_program, this);
    grid->addWidget(programLabel, 1, 0);
    grid->addWidget(m_program, 1, 1, 1, 2);
    grid->addWidget(programBrowse, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_check);
    layout->addLayout(grid);
    layout->addWidget(atStartup);
    layout->addWidget(leave);
    layout->addWidget(waiting);
    layout->addStretch();
    // The widgets that depend on checking for mail. The switch m_check is left out, as it must
    // stay usable to turn checking on again.
    m_others = {everyLabel, m_timeout, minutes, atStartup, programLabel, m_program, programBrowse,
                leave, waiting};

    // The page lives as long as this view: the handler needs no disconnecting.
    m_page->Changed().Connect([this] { ShowEnabling(); });
    connect(m_timeout, &QSpinBox::valueChanged, this,
            [this](int value) { m_page->Values().timeout = value; });
    connect(m_program, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_page->Values().program = FromQt(text); });
    // Also runs when BrowseSound sets the text, so a chosen file needs no separate store.
    connect(m_sound, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_page->Values().sound = FromQt(text); });
    connect(programBrowse, &QToolButton::clicked, this, [this] { BrowseProgram(); });
    connect(m_soundBrowse, &QToolButton::clicked, this, [this] { BrowseSound(); });
    // The checker's own sound: the file as written, or the bell for an empty text.
    connect(m_test, &QPushButton::clicked, this,
            [this] { PlaySound(FromQt(m_sound->text())); });
    // Nothing has signalled yet, so the first enabling is applied here.
    ShowEnabling();
}

// Destroying the unique_ptr needs the full type of CMailOptionsPage, which is known at this point.
CMailOptionsWidget::~CMailOptionsWidget() = default;

// The pointer to member names the option, so one function serves each switch. It reads the option
// for the first state and hands the same pointer to the page on a toggle.
QCheckBox* CMailOptionsWidget::AddSwitch(const char* text, bool CMailOptions::*value) {
    auto* box = new QCheckBox(text, this);
    // Set before connecting, so that showing a stored option does not call SetSwitch.
    box->setChecked(m_page->Values().*value);
    connect(box, &QCheckBox::toggled, this,
            [this, value](bool on) { m_page->SetSwitch(value, on); });
    return box;
}

QToolButton* CMailOptionsWidget::MakeBrowse(const QString& accessibleName) {
    auto* button = new QToolButton(this);
    button->setIcon(QIcon(":/tarnwick/browse.svg"));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    return button;
}

void CMailOptionsWidget::ShowEnabling() {
    const CMailOptionsPage::CEnabling enabling = m_page->Enabling();
    // Qt keeps a child of a disabled parent disabled whatever its own setting. The sound and tray
    // widgets below can thus be set by their own rules, and still stay grey while the group box is
    // off.
    for (QWidget* widget : m_others) widget->setEnabled(enabling.others);
    // The casts give the list one element type, which the loop needs because the three pointers
    // differ.
    for (QWidget* widget : {static_cast<QWidget*>(m_sound), static_cast<QWidget*>(m_soundBrowse),
                            static_cast<QWidget*>(m_test)}) {
        widget->setEnabled(enabling.sound);
    }
    m_tray->setEnabled(enabling.tray);
}

void CMailOptionsWidget::BrowseProgram() {
    const QString chosen = ChooseFile(
        this, {.title = "Select your E-Mail Program ...",
               .filter = "Programs (*)|*||",
               .defaultName = ToQt(CMailOptionsPage::ProgramPath(m_page->Values().program)),
               .kind = CFileFolders::kProgram});
    // An empty result means that nothing was chosen, and the old text stays. The path is put
    // through QuotedProgram, the counterpart of ProgramPath above; setting the text then stores it
    // through the textChanged handler.
    if (!chosen.isEmpty()) m_program->setText(ToQt(CMailOptionsPage::QuotedProgram(FromQt(chosen))));
}

void CMailOptionsWidget::BrowseSound() {
    const QString chosen =
        ChooseFile(this, {.title = "Select your E-Mail Notification Sound ...",
                          .filter = "Sound Files (*.wav)|*.wav||",
                          .defaultName = m_sound->text(),
                          .kind = CFileFolders::kSound});
    // Unlike the program, the sound is a bare file name and goes in as chosen, without quoting.
    if (!chosen.isEmpty()) m_sound->setText(chosen);
}

void CMailOptionsWidget::FocusFirst() { m_check->setFocus(); }
