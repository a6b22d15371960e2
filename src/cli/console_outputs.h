// The outputs of the headless front end: text panes go to standard output as
// they grow, list rows as tab-separated lines under a heading line, status
// texts to standard error when asked for, message boxes to standard error.
// Line ends are written as the terminal's "\n".
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "foundation/memory_outputs.h"
#include "foundation/message_box.h"
#include "foundation/outputs.h"
#include "shell/tarnwick_dlg.h"

// Text as it goes to a terminal: CR LF and lone CR become "\n".
std::string ToTerminalText(std::string_view text);

class CConsoleTextLine : public ITextLine {
public:
    CConsoleTextLine(std::ostream& out, bool enabled) : m_out(out), m_enabled(enabled) {}
    void SetText(std::string_view text) override;

private:
    std::ostream& m_out;
    bool m_enabled;
};

class CConsoleTextPane : public CMemoryTextPane {
public:
    explicit CConsoleTextPane(std::ostream& out) : m_out(out) {}
    void Append(std::string_view text) override;

private:
    std::ostream& m_out;
    bool m_pendingCr = false;  // a CR at the end of the last piece, its LF may follow
};

// Keeps the rows, which an engine may still change. A row the engine tells
// complete is printed at once, the heading line before the first; Print prints
// what is left.
class CConsoleList : public CMemoryList {
public:
    CConsoleList() = default;
    explicit CConsoleList(std::ostream& out) : m_out(&out) {}
    int InsertRow(int index, std::string_view itemText) override;
    void DeleteAllRows() override;
    void RowComplete(int row) override;
    // The heading line, unless printed already, and every row not printed yet.
    void Print(std::ostream& out);

private:
    void PrintLine(std::ostream& out, const std::vector<std::string>& cells) const;
    void PrintRow(std::ostream& out, int row);

    std::ostream* m_out = nullptr;
    std::vector<bool> m_printed;  // per row
    bool m_headingPrinted = false;
};

// The outputs of all nine functions, given to the main window.
class CConsoleOutputs {
public:
    explicit CConsoleOutputs(std::ostream& out);
    void Attach(CTarnwickDlg& dlg);
    // At the end of a run: the rows of the lists not printed yet, then the last
    // text of each statistics line, unless it is empty.
    void PrintAtEnd() const;

private:
    std::ostream& m_out;
    std::vector<std::unique_ptr<CConsoleList>> m_lists;
    std::vector<std::unique_ptr<CConsoleTextPane>> m_panes;
    std::vector<std::unique_ptr<CMemoryTextLine>> m_statistics;
};

class CConsoleMessageBox : public IMessageBox {
public:
    explicit CConsoleMessageBox(std::ostream& err) : m_err(err) {}
    void Show(std::string_view text, EMessageIcon icon) override;
    // The messages shown that tell of a failure (an Information note does not).
    int Count() const { return m_count; }

private:
    std::ostream& m_err;
    int m_count = 0;
};
