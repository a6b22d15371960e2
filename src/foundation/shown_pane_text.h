// CShownPaneText: what a text pane shows of the text appended to it. Each line end (CR LF, CR
// or LF) is one line end, also a CR LF split between two appends; and a line longer than
// kShownLineLimit bytes is shown in rows of that many (cut before a UTF-8 character, never
// inside one), so that an append costs the pane the text it adds and never the line so far.
// The pane's own text (what Copy and Save take) keeps the lines as they came.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CShownPaneText {
public:
    static constexpr std::size_t kShownLineLimit = 1024;

    // The shown form of a piece appended after what came before; line ends are "\n".
    std::string Append(std::string_view piece);
    // The shown form of a whole text, from its start (the pane was emptied or cut).
    std::string Reset(std::string_view text);

private:
    bool m_afterCr = false;
    std::size_t m_lineLength = 0;
};
