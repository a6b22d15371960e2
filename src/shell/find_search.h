// CFindSearch: the search of Find and Find Next in a text pane, and the find values the main
// window keeps ("Find" section: "Recent List", "Match Case", "Match Whole Word", "Direction").
// Positions count UTF-16 code units, as the window's text panes do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/recent_list.h"
#include "foundation/settings.h"

struct CFindValues {
    std::string findText;  // UTF-8
    bool matchCase = false;
    bool matchWholeWord = false;
    std::int32_t direction = 1;  // 1: towards the end; any other value: Find Next does nothing
    CRecentList recent;          // earlier find texts, not trimmed

    static CFindValues Load(const CSettings& settings);
    // Writes "Match Case", "Match Whole Word", "Direction" and "Recent List".
    void Save(CSettings& settings) const;
    // The dialog's OK: a non-empty find text goes to the top of the recent list as it stands.
    void Accept(std::string text, bool matchCaseOn, bool wholeWordOn);
};

class CFindSearch {
public:
    static constexpr std::size_t kMaxSearchLength = 200;
    static constexpr char kFinished[] = "Tarnwick has finished searching the document!";

    // Where Find Next starts: at 0 when the selection starts at the very end of the text or the
    // search before found nothing (it goes round to the top), otherwise after the selection.
    std::size_t Start(std::size_t selectionStart, std::size_t selectionEnd,
                      std::size_t textLength) const;
    // Searches towards the end from start; the find text is cut to its first 200 code units.
    // Letter case counts only with matchCase (A-Z and the Latin-1 letters fold); with
    // wholeWord the match has no letter, digit or "_" right before or after it.
    std::optional<std::size_t> Find(std::u16string_view text, std::u16string_view findText,
                                    std::size_t start, bool matchCase, bool wholeWord);
    static std::u16string_view SearchText(std::u16string_view findText) {
        return findText.substr(0, kMaxSearchLength);
    }

private:
    bool m_wrap = false;
};
