// The outputs of foundation/outputs.h on Qt widgets: a list view (rows with cells addressed by
// column, shown in the order CListOrder gives as the headings are clicked), a text
// pane (text appended at the end, shown from the answer's first line) and a text line (the
// statistics lines under the Ping and TraceRoute lists; the status line is the status bar).
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "foundation/answer_view.h"
#include "foundation/outputs.h"
#include "foundation/shown_pane_text.h"
#include "gui/qt_text.h"
#include "shell/column_fit.h"
#include "shell/list_order.h"

class CListView : public QTreeWidget, public IListOutput {
public:
    explicit CListView(const QString& accessibleName, QWidget* parent = nullptr);

    void SetColumns(const std::vector<std::string>& headings) override;
    int InsertRow(int index, std::string_view itemText) override;
    void SetCell(int row, int column, std::string_view text) override;
    std::string GetCell(int row, int column) const override;
    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    void DeleteAllRows() override;

    // The widths of the columns as they stand, and set from a stored list.
    std::vector<int> ColumnWidths() const;
    void SetColumnWidths(const std::vector<int>& widths);
    // The string width of a text in the list's font.
    int StringWidth(std::string_view text) const;
    // The row selected first (its index in the run's order), -1 for none.
    int SelectedRow() const;
    // The list's own headings (the window heads the columns as WindowHeading says).
    const std::vector<std::string>& Headings() const { return m_headings; }

protected:
    // Ctrl+C copies the selected row, its cells separated by tabs.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool HasCell(int row, int column) const {
        return row >= 0 && row < RowCount() && column >= 0 && column < columnCount();
    }
    // The column widened to a cell of the row as CColumnFit says.
    void Fit(int row, int column, const QString& text);
    // Where an item goes among the items shown, by the order.
    int ShownPosition(const QTreeWidgetItem* item) const;
    bool Before(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const;
    // The item taken out and put back where the order wants it.
    void Replace(QTreeWidgetItem* item);
    // Every item shown again in the order; the sort mark of the heading as it stands.
    void ShowOrder();
    std::vector<std::string> m_headings;
    // The rows in the run's order, which the engines address; the widget owns them.
    std::vector<QTreeWidgetItem*> m_rows;
    CListOrder m_order;
    CColumnFit m_fit;
    bool m_sizing = false;
};

// Keeps the text within the bound of ITextPane: when it drops the oldest lines, the pane shows
// what is left. As an answer grows the view follows it as CAnswerView says.
class CTextPaneView : public QPlainTextEdit, public ITextPane {
public:
    explicit CTextPaneView(const QString& accessibleName, QWidget* parent = nullptr);
    void Append(std::string_view text) override;
    void Clear() override;
    void BeginAnswer() override;
    // The text as it was appended (the pane shows its line ends as its own).
    std::string Text() const override { return m_text; }

private:
    std::string m_text;
    CShownPaneText m_shown;
    CAnswerView m_answer;
};

class CTextLineLabel : public QLabel, public ITextLine {
public:
    explicit CTextLineLabel(const QString& accessibleName, QWidget* parent = nullptr);
    void SetText(std::string_view text) override;
};

class CStatusLine : public ITextLine {
public:
    // The text stands in a label of the bar's own, which the tips of the menus, shown in the
    // bar while a menu is open, leave alone.
    explicit CStatusLine(QStatusBar& bar);
    void SetText(std::string_view text) override;
    QString Text() const { return m_text; }

private:
    // A child of the bar, which outlives this.
    QLabel* m_label;
    QString m_text;
};
