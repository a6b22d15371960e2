// The outputs an engine writes to, never widgets: a text line (the status line
// or a statistics line), a list of rows with cells addressed by column heading,
// and a text pane. The GUI implements them with widgets, the CLI prints them,
// tests keep them in memory. An engine skips an output it was not given.
#pragma once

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
    virtual void SetColumns(const std::vector<std::string>& headings) = 0;
    // Inserts a row whose first cell is the item text; returns the row's index.
    virtual int InsertRow(int index, std::string_view itemText) = 0;
    // Sets the cell of the column with that heading; an unknown heading or row is skipped.
    virtual void SetCell(int row, std::string_view heading, std::string_view text) = 0;
    virtual std::string GetCell(int row, std::string_view heading) const = 0;
    virtual int RowCount() const = 0;
    virtual void DeleteAllRows() = 0;
    // The engine has written the row's last cell (a front end may print it now).
    virtual void RowComplete(int row) { (void)row; }

protected:
    ~IListOutput() = default;
};

class ITextPane {
public:
    virtual void Append(std::string_view text) = 0;
    virtual void Clear() = 0;
    virtual std::string Text() const = 0;

protected:
    ~ITextPane() = default;
};

// RichEditOut: appends text at the end of a pane (none: nothing) and writes its
// program-trace line. The pane keeps its last line in view where it can scroll.
void RichEditOut(ITextPane* pane, std::string_view text);
