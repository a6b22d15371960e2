// The outputs an engine writes to, never widgets: a text line (the status line
// or a statistics line), a list of rows with cells addressed by column heading,
// and a text pane. The GUI implements them with widgets, the CLI prints them,
// tests keep them in memory. An engine skips an output it was not given.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ITextLine {
public:
    virtual void SetText(std::string_view text) = 0;

protected:
    ~ITextLine() = default;
};

class IListOutput {
public:
    // The list's columns, headed as in result_columns.h; cells are addressed by the column's
    // place, the value of the list's column enum.
    virtual void SetColumns(const std::vector<std::string>& headings) = 0;
    // Inserts a row whose first cell is the item text; returns the row's index.
    virtual int InsertRow(int index, std::string_view itemText) = 0;
    // Sets a cell; a row or column the list does not have is skipped ("" when read).
    virtual void SetCell(int row, int column, std::string_view text) = 0;
    virtual std::string GetCell(int row, int column) const = 0;
    // The number the cell shows, more precisely than its text: a round trip that reads "0" ms
    // as 0.043. Set after the text; a front end that shows only text skips it.
    virtual void SetCellValue(int row, int column, double value) {
        (void)row, (void)column, (void)value;
    }
    virtual int RowCount() const = 0;
    virtual void DeleteAllRows() = 0;
    // The engine has written the row's last cell (a front end may print it now).
    virtual void RowComplete(int row) { (void)row; }

protected:
    ~IListOutput() = default;
};

// What a run found, for programs rather than people: named figures its text words ("closed":
// 12 ports, "offset_ms": -3.25) and the raw messages it decoded for its text (a name server's
// replies). A front end that shows only text gives none; an engine given none skips it.
class IRunData {
public:
    virtual void SetFigure(std::string_view name, double value) = 0;
    virtual void AddMessage(std::span<const std::uint8_t> message) = 0;

protected:
    ~IRunData() = default;
};

// A text pane keeps the last part of its text only, so that a server that never stops cannot
// fill the memory: when an append takes the text past kTextPaneLimit bytes, its oldest lines are
// dropped until at most kTextPaneKeep bytes are left (cut at a line start, or, inside a line
// longer than that, before a UTF-8 character). Log files keep everything.
class ITextPane {
public:
    static constexpr std::size_t kTextPaneLimit = 8 * 1024 * 1024;
    static constexpr std::size_t kTextPaneKeep = 4 * 1024 * 1024;

    virtual void Append(std::string_view text) = 0;
    virtual void Clear() = 0;
    virtual std::string Text() const = 0;
    // A run begins: what it appends is a new answer, which a pane that scrolls shows from its
    // first line (answer_view.h).
    virtual void BeginAnswer() {}

protected:
    ~ITextPane() = default;
};

// Drops the front of a pane's text by the rule above when it is longer than kTextPaneLimit.
void BoundPaneText(std::string& text);

// RichEditOut: appends text at the end of a pane (none: nothing) and writes its
// program-trace line. A pane that scrolls keeps the answer's first line in view
// (answer_view.h).
void RichEditOut(ITextPane* pane, std::string_view text);
