// The lists of tarnwick-cli's machine formats: rows as CSV lines under a CSV heading line, or
// each row as a JSON line (no heading line: the row's keys are the headings). Like the text
// list they print a row once the engine tells it complete, and what is left at the end.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/cli_format.h"
#include "cli/console_outputs.h"

class CCsvList : public CConsoleList {
public:
    explicit CCsvList(std::ostream& out) : CConsoleList(out) {}

protected:
    void PrintLine(std::ostream& out, int row) const override;
};

class CJsonLinesList : public CConsoleList {
public:
    CJsonLinesList(std::ostream& out, std::string_view function)
        : CConsoleList(out), m_function(function) {}

protected:
    void PrintLine(std::ostream& out, int row) const override;

private:
    std::string m_function;
};

// The list of a function for the format: in JSON one that prints nothing. `terminal` is for the
// text format: its cells then show control characters in visible form.
std::unique_ptr<CConsoleList> MakeConsoleList(ECliFormat format, std::ostream& out,
                                              std::string_view function, bool terminal = false);
