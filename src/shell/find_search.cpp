#include "shell/find_search.h"

namespace {

constexpr char kSection[] = "Find";

char16_t Fold(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

bool IsWordCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           c == u'_' || c >= 0xC0;
}

bool MatchesAt(std::u16string_view text, std::u16string_view what, std::size_t at, bool matchCase) {
    for (std::size_t i = 0; i < what.size(); ++i) {
        const char16_t a = text[at + i];
        const char16_t b = what[i];
        if (matchCase ? a != b : Fold(a) != Fold(b)) return false;
    }
    return true;
}

}  // namespace

CFindValues CFindValues::Load(const CSettings& settings) {
    CFindValues values;
    values.recent = CRecentList::FromTextUntrimmed(settings.GetText(kSection, "Recent List"));
    values.matchCase = settings.GetNumber(kSection, "Match Case", 0) != 0;
    values.matchWholeWord = settings.GetNumber(kSection, "Match Whole Word", 0) != 0;
    values.direction = settings.GetNumber(kSection, "Direction", 1);
    return values;
}

void CFindValues::Save(CSettings& settings) const {
    settings.SetNumber(kSection, "Match Case", matchCase ? 1 : 0);
    settings.SetNumber(kSection, "Match Whole Word", matchWholeWord ? 1 : 0);
    settings.SetNumber(kSection, "Direction", direction);
    settings.SetText(kSection, "Recent List", recent.ToText());
}

void CFindValues::Accept(std::string text, bool matchCaseOn, bool wholeWordOn) {
    findText = std::move(text);
    matchCase = matchCaseOn;
    matchWholeWord = wholeWordOn;
    recent.AddUntrimmed(findText);
}

std::size_t CFindSearch::Start(std::size_t selectionStart, std::size_t selectionEnd,
                               std::size_t textLength) const {
    if (m_wrap || selectionStart >= textLength) return 0;
    return selectionEnd;
}

std::optional<std::size_t> CFindSearch::Find(std::u16string_view text,
                                             std::u16string_view findText, std::size_t start,
                                             bool matchCase, bool wholeWord) {
    const std::u16string_view what = SearchText(findText);
    m_wrap = false;
    if (!what.empty() && start <= text.size()) {
        for (std::size_t at = start; at + what.size() <= text.size(); ++at) {
            if (!MatchesAt(text, what, at, matchCase)) continue;
            const std::size_t end = at + what.size();
            if (wholeWord && ((at > 0 && IsWordCharacter(text[at - 1])) ||
                              (end < text.size() && IsWordCharacter(text[end]))))
                continue;
            return at;
        }
    }
    m_wrap = true;
    return std::nullopt;
}
