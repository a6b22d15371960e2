#include "gui/winsock_info_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/message_box.h"
#include "gui/file_chooser.h"
#include "gui/output_commands_view.h"
#include "gui/qt_outputs.h"
#include "gui/screen_fit.h"
#include "shell/report_file.h"

CWinsockInfoDialog::CWinsockInfoDialog(CWinsockInfo info, QWidget* parent)
    : QDialog(parent), m_info(std::move(info)), m_general(new QPlainTextEdit(this)) {
    setWindowTitle("Winsock Information");
    auto* fields = new QFormLayout;
    const std::pair<const char*, const std::string*> rows[] = {
        {"Windows Sockets Version:", &m_info.version},
        {"Highest:", &m_info.highest},
        {"Maximum Number of Sockets:", &m_info.maxSockets},
        {"Maximum UDP Datagram Size:", &m_info.maxUdpDatagram}};
    for (const auto& [label, value] : rows) {
        auto* field = new QLineEdit(ToQt(*value), this);
        field->setReadOnly(true);
        field->setAccessibleName(QString(label).remove(':'));
        fields->addRow(label, field);
    }
    QString general = ToQt(m_info.general);
    general.replace("\r\n", "\n");
    m_general->setPlainText(general);
    m_general->setReadOnly(true);
    m_general->setAccessibleName("General Information");
    m_general->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // On a narrow screen (or at a large scale) the lines wrap.
    m_general->setMinimumSize(240, 160);
    fields->addRow("General Information:", m_general);

    auto* close = new QPushButton("Close", this);
    close->setDefault(true);
    auto* print = new QPushButton("&Print", this);
    auto* save = new QPushButton("&Save", this);
    auto* copy = new QPushButton("&Copy to Clipboard", this);
    for (QPushButton* button : {print, save, copy}) button->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    connect(copy, &QPushButton::clicked, this, [this] { Copy(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(save);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    ResizeWithinScreen(*this, {700, 460});
}

std::string CWinsockInfoDialog::Report() const {
    return m_info.Report(std::time(nullptr));
}

// The print of the window's reports, with this job's name and a wider left margin.
void CWinsockInfoDialog::Print() { ChooseAndPrintReport(this, Report(), "Winsock Information", "WWWWW"); }

void CWinsockInfoDialog::Save() {
    const QString path = ChooseFile(this, {.title = ToQt(CReportFile::kTitle),
                                           .filter = CReportFile::Filter(false),
                                           .mustExist = false,
                                           .defaultName = "WinSock",
                                           .defaultSuffix = ToQt(CReportFile::kDefaultExtension),
                                           .confirmOverwrite = true,
                                           .kind = CFileFolders::kReports});
    if (path.isEmpty()) return;
    std::string failure;
    if (!CReportFile::Save(FromQt(path), Report(), failure)) ShowMessageBox(failure, EMessageIcon::None);
}

void CWinsockInfoDialog::Copy() { CopyToClipboard(Report()); }
