/*
 * Shows result rows and text in Qt widgets. The list keeps two orders: m_rows holds the run's
 * order, by which callers address cells, and the tree holds the shown order, which follows the
 * heading clicked; each item carries its run index to lead from one to the other. The text pane
 * keeps the bounded text beside its shown form and takes its scroll position from the answer view.
 * The label and the status line only convert their text and show it.
 */
#include "gui/qt_outputs.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The index of an item in the run's order, kept in the item.
constexpr int kRunRole = Qt::UserRole + 1;

int RunIndex(const QTreeWidgetItem* item) {
    return item->data(0, kRunRole).toInt();
}

}  // namespace

CListView::CListView(const QString& accessibleName, QWidget* parent) : QTreeWidget(parent) {
    setAccessibleName(accessibleName);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(true);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_order.OnHeadingClicked(column);
        ShowOrder();
    });
    // A heading dragged with the mouse is the user's width; the window's own sizing is not.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column) {
        // Both tests count: m_sizing covers widths set from code while a button happens to be
        // down, and the button test covers resizes the header makes by itself, such as stretching
        // the last section.
        if (!m_sizing && QApplication::mouseButtons() != Qt::NoButton) m_fit.OnUserSized(column);
    });
}

void CListView::Fit(int row, int column, const QString& text) {
    // The heading is shown whole too.
    const int textWidth =
        std::max(fontMetrics().horizontalAdvance(text),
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
    for (const std::string& heading : headings) labels << ToQt(WindowHeading(heading));
    setColumnCount(static_cast<int>(labels.size()));
    setHeaderLabels(labels);
    m_fit.SetColumnCount(static_cast<int>(labels.size()));
    // The order gets the headings as passed in, not the labels WindowHeading made of them.
    m_order.SetColumns(headings);
    ShowOrder();
}

bool CListView::Before(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const {
    // SortColumn is negative while no heading is sorted on; column 0 then stands in, so that the
    // index is valid.
    const int column = std::max(m_order.SortColumn(), 0);
    return m_order.Before(FromQt(a->text(column)), RunIndex(a), FromQt(b->text(column)),
                          RunIndex(b));
}

// A binary search for the first shown item that does not come before this one. The item itself
// must be out of the tree and the rest in order. With five items shown, three of them before it,
// the range goes 0 to 5, 3 to 5, 3 to 4, then 3 to 3, and 3 is returned; an empty list gives 0.
int CListView::ShownPosition(const QTreeWidgetItem* item) const {
    int low = 0;
    int high = topLevelItemCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (Before(topLevelItem(middle), item)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

void CListView::Replace(QTreeWidgetItem* item) {
    // Read before the item is taken out, since that makes another item current. Taking it out does
    // not delete it, so its pointer in m_rows stays good.
    const bool current = currentItem() == item;
    takeTopLevelItem(indexOfTopLevelItem(item));
    insertTopLevelItem(ShownPosition(item), item);
    if (current) setCurrentItem(item);
}

void CListView::ShowOrder() {
    QTreeWidgetItem* current = currentItem();
    std::vector<QTreeWidgetItem*> shown = m_rows;
    std::stable_sort(
        shown.begin(), shown.end(),
        [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return Before(a, b); });
    // This detaches the items without deleting them, whereas clear would destroy what m_rows
    // points to. The current item is lost on the way, which is why it was saved above.
    invisibleRootItem()->takeChildren();
    addTopLevelItems(QList<QTreeWidgetItem*>(shown.begin(), shown.end()));
    if (current) setCurrentItem(current);
    const int column = m_order.SortColumn();
    header()->setSortIndicatorShown(column >= 0);
    if (column >= 0) {
        header()->setSortIndicator(column,
                                   m_order.Descending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
}

int CListView::InsertRow(int index, std::string_view itemText) {
    // An index outside the list is pulled in: with three rows, -1 becomes 0 and 100 becomes 3. The
    // caller must go on with the index returned.
    index = std::clamp(index, 0, RowCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQt(itemText));
    m_rows.insert(m_rows.begin() + index, item);
    // Rows from the new one on get fresh indexes; inserting at 1 among three rows renumbers 1 to
    // 3. This has to precede ShownPosition, whose comparisons read them.
    for (std::size_t run = static_cast<std::size_t>(index); run < m_rows.size(); ++run) {
        m_rows[run]->setData(0, kRunRole, static_cast<int>(run));
    }
    // Only the first cell is filled yet, so under a sort on another column the row is placed by an
    // empty text until SetCell moves it.
    insertTopLevelItem(ShownPosition(item), item);
    Fit(index, 0, item->text(0));
    scrollToItem(item);
    return index;
}

void CListView::DeleteAllRows() {
    // The tree deletes the items in clear, so the pointers to them go first. The columns, the sort
    // and the widths stay.
    m_rows.clear();
    clear();
}

void CListView::SetCell(int row, int column, std::string_view text) {
    if (!HasCell(row, column)) return;
    QTreeWidgetItem* item = m_rows[static_cast<std::size_t>(row)];
    item->setText(column, ToQt(text));
    Fit(row, column, item->text(column));
    // Only a cell in the sorted column can change the row's place; with no sort the column is
    // negative and never matches. The new text must be in the item before it is placed again.
    if (column == m_order.SortColumn()) Replace(item);
}

std::string CListView::GetCell(int row, int column) const {
    if (!HasCell(row, column)) return {};
    return FromQt(m_rows[static_cast<std::size_t>(row)]->text(column));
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
    // The run index suits GetCell; in a sorted list it can differ from the row's position on
    // screen.
    return items.isEmpty() ? -1 : RunIndex(items.front());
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
    // Taken after the append, so a smaller size below can only mean that BoundPaneText dropped
    // text. If 120 characters come back as 90 the pane is rebuilt; if they stay 120 only the new
    // part is inserted.
    const std::size_t length = m_text.size();
    BoundPaneText(m_text);
    if (m_text.size() < length) {
        setPlainText(ToQt(m_shown.Reset(m_text)));
        // The dropped lines shift the line numbers, so the answer's old first line no longer
        // holds.
        m_answer.BeginAnswer(0);
    } else {
        // A separate cursor does the insert, so the pane's own cursor is not sent to the end.
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(ToQt(m_shown.Append(text)));
    }
    QScrollBar* bar = verticalScrollBar();
    // The maximum is read after the insert, as new lines raise it. With wrapping off the bar
    // counts in lines, which lets the line number given to BeginAnswer serve as a scroll value.
    bar->setValue(m_answer.Top(bar->value(), bar->maximum()));
}

void CTextPaneView::Clear() {
    m_text.clear();
    m_shown = {};
    m_answer.BeginAnswer(0);
    clear();
}

void CTextPaneView::BeginAnswer() {
    // The last block is where the next text goes: after two finished lines it is the empty third
    // one, number 2.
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
