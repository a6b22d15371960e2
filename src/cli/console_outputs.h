// The outputs of the headless front end: text panes go to standard output as
// they grow, list rows as tab-separated lines under a heading line, status
// texts to standard error when asked for, message boxes to standard error
// (the other formats: CConsoleOutputs below).
// Line ends are written as the terminal's "\n". Written to a terminal, control characters
// other than tab and line ends are shown in a visible form (visible_text.h); files and pipes
// get the text as it came.
// Every class here writes to a stream it does not own: standard output or error (or a test's
// stream), which outlives it.
#pragma once

#include <array>
#include <memory>
#include <ostream>
#include <vector>

#include "cli/cli_format.h"
#include "cli/visible_text.h"
#include "foundation/memory_outputs.h"
#include "foundation/message_box.h"
#include "foundation/outputs.h"
#include "shell/function_host.h"

// Text as it goes to a terminal: CR LF and lone CR become "\n".
std::string ToTerminalText(std::string_view text);
// The same, with control characters in their visible form when `terminal` is set.
std::string ToTerminalText(std::string_view text, bool terminal);

class CConsoleTextLine : public ITextLine {
public:
    CConsoleTextLine(std::ostream& out, bool enabled, bool terminal = false)
        : m_out(out), m_enabled(enabled), m_terminal(terminal) {}
    void SetText(std::string_view text) override;

private:
    std::ostream& m_out;
    bool m_enabled;
    bool m_terminal;
};

// Without a stream it only keeps the text.
class CConsoleTextPane : public CMemoryTextPane {
public:
    CConsoleTextPane() = default;
    explicit CConsoleTextPane(std::ostream& out, bool terminal = false)
        : m_out(&out), m_terminal(terminal) {}
    ~CConsoleTextPane();
    void Append(std::string_view text) override;

private:
    std::ostream* m_out = nullptr;
    bool m_terminal = false;
    CVisibleText m_visible;
    bool m_pendingCr = false;  // a CR at the end of the last piece, its LF may follow
};

// Keeps the rows, which an engine may still change. A row the engine tells
// complete is printed at once, the heading line before the first; Print prints
// what is left.
class CConsoleList : public CMemoryList {
public:
    CConsoleList() = default;
    explicit CConsoleList(std::ostream& out, bool terminal = false)
        : m_out(&out), m_terminal(terminal) {}
    virtual ~CConsoleList() = default;
    int InsertRow(int index, std::string_view itemText) override;
    void DeleteAllRows() override;
    void RowComplete(int row) override;
    // The heading line, unless printed already, and every row not printed yet.
    void Print(std::ostream& out);

protected:
    // One line: the heading line (row -1) or a row; tab-separated here.
    virtual void PrintLine(std::ostream& out, int row) const;

private:
    void PrintRow(std::ostream& out, int row);

    std::ostream* m_out = nullptr;
    bool m_terminal = false;
    std::vector<bool> m_printed;  // per row
    bool m_headingPrinted = false;
};

// The outputs of all nine functions, given to the main window. In the text format they print
// as above; in CSV the lists print their rows as CSV lines and nothing else is printed; in JSON
// lines the lists print each complete row as a JSON line; in JSON nothing is printed while the
// run goes on. The front end then writes the run's document from what they kept.
class CConsoleOutputs {
public:
    using Outputs = std::array<IFunctionHost::COutputs, IFunctionHost::kFunctionCount>;

    // `terminal`: the stream is a terminal (the text format then shows control characters in
    // their visible form).
    explicit CConsoleOutputs(std::ostream& out, ECliFormat format = ECliFormat::kText,
                             bool terminal = false);
    // What the main window is given.
    Outputs All() const;
    // At the end of a run: the rows of the lists not printed yet (in CSV the heading line of
    // the function's list even without rows; -1: none ran), then (text only) the last text of
    // each statistics line, unless it is empty. Nothing in JSON.
    void PrintAtEnd(int function = -1) const;

    const CMemoryList& List(int index) const { return *m_lists.at(index); }
    const CMemoryTextPane& Pane(int index) const { return *m_panes.at(index); }
    const CMemoryTextLine& Statistics(int index) const { return *m_statistics.at(index); }
    const CMemoryRunData& Data(int index) const { return *m_data.at(index); }

private:
    std::ostream& m_out;
    ECliFormat m_format;
    bool m_terminal;
    std::vector<std::unique_ptr<CConsoleList>> m_lists;
    std::vector<std::unique_ptr<CConsoleTextPane>> m_panes;
    std::vector<std::unique_ptr<CMemoryTextLine>> m_statistics;
    std::vector<std::unique_ptr<CMemoryRunData>> m_data;
};

class CConsoleMessageBox : public IMessageBox {
public:
    explicit CConsoleMessageBox(std::ostream& err, bool terminal = false)
        : m_err(err), m_terminal(terminal) {}
    void Show(std::string_view text, EMessageIcon icon) override;
    // The messages shown that tell of a failure (an Information note does not).
    int Count() const { return m_count; }
    // The text of the last of those messages; "" before the first.
    const std::string& LastText() const { return m_lastText; }

private:
    std::ostream& m_err;
    bool m_terminal;
    int m_count = 0;
    std::string m_lastText;
};
