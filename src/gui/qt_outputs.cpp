#include "gui/qt_outputs.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
    return text.toStdString();
}

CListView::CListView(const QString& accessibleName, QWidget* parent) : QTreeWidget(parent) {
    setAccessibleName(accessibleName);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(true);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A heading dragged with the mouse is the user's width; the window's own sizing is not.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column) {
        if (!m_sizing && QApplication::mouseButtons() != Qt::NoButton) m_fit.OnUserSized(column);
    });
}

void CListView::Fit(int row, int column, const QString& text) {
    // The heading is shown whole too.
    const int textWidth = std::max(fontMetrics().horizontalAdvance(text),
                                   header()->fontMetrics().horizontalAdvance(headerItem()->text(column)));
    const int width = m_fit.Width(column, row, columnWidth(column), textWidth);
    if (width == columnWidth(column)) return;
    m_sizing = true;
    setColumnWidth(column, width);
    m_sizing = false;
}

void CListView::SetColumns(const std::vector<std::string>& headings) {
    m_headings = headings;
    QStringList labels;
    for (const std::string& heading : headings) labels << ToQt(heading);
    setColumnCount(static_cast<int>(labels.size()));
    setHeaderLabels(labels);
    m_fit.SetColumnCount(static_cast<int>(labels.size()));
}

int CListView::InsertRow(int index, std::string_view itemText) {
    index = std::clamp(index, 0, topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQt(itemText));
    insertTopLevelItem(index, item);
    Fit(index, 0, item->text(0));
    scrollToItem(item);
    return index;
}

int CListView::Column(std::string_view heading) const {
    for (std::size_t i = 0; i < m_headings.size(); ++i) {
        if (m_headings[i] == heading) return static_cast<int>(i);
    }
    return -1;
}

void CListView::SetCell(int row, std::string_view heading, std::string_view text) {
    const int column = Column(heading);
    QTreeWidgetItem* item = topLevelItem(row);
    if (column < 0 || item == nullptr) return;
    item->setText(column, ToQt(text));
    Fit(row, column, item->text(column));
}

std::string CListView::GetCell(int row, std::string_view heading) const {
    const int column = Column(heading);
    const QTreeWidgetItem* item = topLevelItem(row);
    if (column < 0 || item == nullptr) return {};
    return FromQt(item->text(column));
}

std::vector<int> CListView::ColumnWidths() const {
    std::vector<int> widths;
    for (int column = 0; column < columnCount(); ++column) widths.push_back(columnWidth(column));
    return widths;
}

void CListView::SetColumnWidths(const std::vector<int>& widths) {
    m_sizing = true;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        setColumnWidth(static_cast<int>(column), widths[column]);
    }
    m_sizing = false;
}

int CListView::StringWidth(std::string_view text) const {
    return fontMetrics().horizontalAdvance(ToQt(text));
}

void CListView::keyPressEvent(QKeyEvent* event) {
    const QTreeWidgetItem* item = currentItem();
    if (!event->matches(QKeySequence::Copy) || item == nullptr) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    QStringList cells;
    for (int column = 0; column < columnCount(); ++column) cells << item->text(column);
    QApplication::clipboard()->setText(cells.join('\t'));
}

int CListView::SelectedRow() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.front());
}

CTextPaneView::CTextPaneView(const QString& accessibleName, QWidget* parent)
    : QPlainTextEdit(parent) {
    setAccessibleName(accessibleName);
    setReadOnly(true);
    // Read only, but the keys move in it as in any text (Ctrl+Home to the top).
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFont("Monospace"));
}

void CTextPaneView::Append(std::string_view text) {
    m_text.append(text);
    const std::size_t length = m_text.size();
    BoundPaneText(m_text);
    if (m_text.size() < length) {
        setPlainText(ToQt(m_shown.Reset(m_text)));
        m_answer.BeginAnswer(0);
    } else {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(ToQt(m_shown.Append(text)));
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(m_answer.Top(bar->value(), bar->maximum()));
}

void CTextPaneView::Clear() {
    m_text.clear();
    m_shown = {};
    m_answer.BeginAnswer(0);
    clear();
}

void CTextPaneView::BeginAnswer() {
    m_answer.BeginAnswer(document()->lastBlock().blockNumber());
}

CTextLineLabel::CTextLineLabel(const QString& accessibleName, QWidget* parent) : QLabel(parent) {
    setAccessibleName(accessibleName);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void CTextLineLabel::SetText(std::string_view text) {
    setText(ToQt(text));
}

CStatusLine::CStatusLine(QStatusBar& bar) : m_label(new QLabel(&bar)) {
    // A long text is cut at the edge; it never makes the window wider.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar.addWidget(m_label, 1);
}

void CStatusLine::SetText(std::string_view text) {
    m_text = ToQt(text);
    m_label->setText(m_text);
}
