// CRecentList: the items of a recent-list combo box, most recent first, at most ten, without
// two items that differ only in letter case; stored as text with every item followed by ";".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CRecentList {
public:
    static constexpr std::size_t kMaxItems = 10;

    // Trims blanks and tabs from both sides of text (the caller's field shows the trimmed
    // text) and puts it at the top; an empty text changes nothing.
    void Add(std::string& text);
    // Puts text at the top as it stands; an empty text changes nothing. An item equal to it
    // in any letter case is removed first, otherwise the tenth item when the list is full.
    void AddUntrimmed(std::string_view text);

    const std::vector<std::string>& Items() const { return m_items; }
    void Clear() { m_items.clear(); }

    // Loads a stored list: items up to each ";", trimmed of blanks and tabs; the first empty
    // item ends it, an item equal to an earlier one in any letter case is skipped, and at most
    // ten are kept. A last item without its ";" still counts.
    static CRecentList FromText(std::string_view stored);
    // The same without trimming the items.
    static CRecentList FromTextUntrimmed(std::string_view stored);
    // Every item followed by ";".
    std::string ToText() const;

private:
    static CRecentList Load(std::string_view stored, bool trim);
    std::vector<std::string>::iterator Find(std::string_view text);

    std::vector<std::string> m_items;
};
