#include "foundation/recent_list.h"

#include <algorithm>
#include <utility>

#include "foundation/text_compare.h"

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

}  // namespace

void CRecentList::Add(std::string& text) {
    text = std::string(Trimmed(text));
    AddUntrimmed(text);
}

void CRecentList::AddUntrimmed(std::string_view text) {
    if (text.empty()) {
        return;
    }
    std::string item(text);  // text may view one of the items
    const auto equal = Find(item);
    if (equal != m_items.end()) {
        m_items.erase(equal);
    } else if (m_items.size() >= kMaxItems) {
        m_items.resize(kMaxItems - 1);
    }
    m_items.insert(m_items.begin(), std::move(item));
}

CRecentList CRecentList::FromText(std::string_view stored) {
    return Load(stored, true);
}

CRecentList CRecentList::FromTextUntrimmed(std::string_view stored) {
    return Load(stored, false);
}

std::string CRecentList::ToText() const {
    std::string text;
    for (const std::string& item : m_items) {
        text += item;
        text += ';';
    }
    return text;
}

CRecentList CRecentList::Load(std::string_view stored, bool trim) {
    CRecentList list;
    while (!stored.empty() && list.m_items.size() < kMaxItems) {
        const std::size_t end = stored.find(';');
        std::string_view item = stored.substr(0, end);
        stored = end == std::string_view::npos ? std::string_view() : stored.substr(end + 1);
        if (trim) {
            item = Trimmed(item);
        }
        if (item.empty()) {
            break;
        }
        if (list.Find(item) == list.m_items.end()) {
            list.m_items.emplace_back(item);
        }
    }
    return list;
}

std::vector<std::string>::iterator CRecentList::Find(std::string_view text) {
    return std::ranges::find_if(
        m_items, [text](const std::string& item) { return SameTextIgnoringCase(item, text); });
}
