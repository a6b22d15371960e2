#include "gui/mail_window.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QHeaderView>

#include "foundation/result_columns.h"
#include "gui/qt_text.h"
#include "gui/tray_icon.h"
#include "mail/mail_group.h"

CMailWindow::CMailWindow(CMailGroup& mail) : QDialog(nullptr), m_mail(mail) {
    setWindowTitle("New Mail");
    setWindowIcon(NewMailPicture());
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_list = new QTreeWidget(this);
    m_list->setAccessibleName("New mail");
    m_list->setRootIsDecorated(false);
    QStringList headings;
    for (const CMailDlg::CColumn& column : CMailDlg::Columns()) headings << ToQt(column.heading);
    m_list->setHeaderLabels(headings);
    m_list->header()->setStretchLastSection(false);
    const CMailDlg::CPlacement& placement = mail.NewMailPlacement();
    const std::array<int, 3> widths =
        CMailDlg::OpeningWidths(placement, [this](std::string_view text) {
            return m_list->fontMetrics().horizontalAdvance(ToQt(text));
        });
    for (int column = 0; column < 3; ++column) m_list->setColumnWidth(column, widths[column]);
    m_alwaysOnTop = new QCheckBox("Always on &top", this);
    m_alwaysOnTop->setAccessibleName("Always on top");
    m_alwaysOnTop->setChecked(placement.alwaysOnTop);

    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"&Close", [this] { close(); }},
        {"&Refresh", [this] { m_mail.CheckForMail(); }},
        {"&Mail Client", [this] { m_mail.StartMailClient(); }},
        {"C&lear", [this] { m_mail.ClearNewMailWindow(); }},
    };
    for (const auto& [text, action] : actions) {
        auto* button = new QPushButton(text, this);
        button->setAccessibleName(QString(text).remove('&'));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_alwaysOnTop);
    connect(m_alwaysOnTop, &QCheckBox::toggled, this, [this](bool on) {
        if (m_mail.NewMailWindow()) m_mail.NewMailWindow()->SetAlwaysOnTop(on);
        SetOnTop(on);
        show();
    });
    resize(sizeHint().expandedTo(QSize(m_list->header()->length() + 150, 200)));
    SetOnTop(placement.alwaysOnTop);
    if (placement.move) move(placement.left, placement.top);
    ShowRows();
}

void CMailWindow::SetOnTop(bool on) { setWindowFlag(Qt::WindowStaysOnTopHint, on); }

QPushButton* CMailWindow::Button(const QString& accessibleName) const {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->accessibleName() == accessibleName) return button;
    }
    return nullptr;
}

void CMailWindow::ShowRows() {
    m_list->clear();
    const CMailDlg* model = m_mail.NewMailWindow();
    if (!model) return;
    const CMemoryList& rows = model->Rows();
    for (int row = 0; row < rows.RowCount(); ++row) {
        auto* item = new QTreeWidgetItem(m_list);
        for (int column = 0; column < static_cast<int>(kNewMailHeadings.size()); ++column) {
            item->setText(column, ToQt(rows.GetCell(row, column)));
        }
    }
}

void CMailWindow::ToFront() {
    show();
    raise();
    activateWindow();
}

void CMailWindow::Place(std::array<int, 3>& columnWidths, int& left, int& top) const {
    for (int column = 0; column < 3; ++column) columnWidths[column] = m_list->columnWidth(column);
    const QRect frame = isMaximized() || isMinimized() ? normalGeometry() : frameGeometry();
    left = frame.left();
    top = frame.top();
}

void CMailWindow::CloseQuietly() {
    m_closing = true;
    hide();
    deleteLater();
}

void CMailWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_closing) return;
    m_closing = true;
    std::array<int, 3> widths{};
    int left = 0, top = 0;
    Place(widths, left, top);
    m_mail.OnNewMailWindowClosed(widths, left, top);  // tells the front end, which lets it go
}
