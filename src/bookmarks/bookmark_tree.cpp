/*
 * Keeps the items in nested child lists that own them, and beside these a map from data value to
 * items that makes look-ups quick. Insertion and deletion must change both together: InsertItem
 * adds to each, while DeleteItem has Forget clear the map and then Dismantle free the memory.
 * Walks over a branch use a vector as their own stack, so depth costs heap and not call stack.
 * Signals are sent once the state they report is in place, except Removed, which comes while the
 * item can still be read.
 */
#include "bookmarks/bookmark_tree.h"

#include <algorithm>

namespace {

// Changes ASCII letters only and ignores the locale, so bytes of other characters compare as they
// are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Takes every item below `items` apart without recursion, so that a deep tree
// cannot exhaust the stack.
void Dismantle(std::vector<std::unique_ptr<CBookmarkItem>> items) {
    while (!items.empty()) {
        std::unique_ptr<CBookmarkItem> item = std::move(items.back());
        items.pop_back();
        // With its children moved out, the item dies childless at the end of this round, and its
        // destructor has nothing to recurse into.
        for (auto& child : item->children) items.push_back(std::move(child));
    }
}

}  // namespace

CBookmarkTree::~CBookmarkTree() {
    Dismantle(std::move(m_top));
}

bool CBookmarkTree::LabelLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned, bytes from 128 up sort after ASCII even where char is signed.
        return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
    });
}

CBookmarkItem* CBookmarkTree::InsertItem(CBookmarkItem* parent, std::string label, int image,
                                         std::int32_t data, bool first) {
    auto& siblings = Siblings(parent);
    auto item = std::make_unique<CBookmarkItem>();
    item->label = std::move(label);
    item->image = image;
    item->data = data;
    item->parent = parent;
    // upper_bound needs siblings already in order and puts an equal label behind its equals. An
    // item inserted as first, or renamed, can break that order until SortChildren runs.
    auto where = first ? siblings.begin()
                       : std::upper_bound(siblings.begin(), siblings.end(), item->label,
                                          [](const std::string& label, const auto& sibling) {
                                              return LabelLess(label, sibling->label);
                                          });
    // The pointer stays valid when the list grows or is sorted, since only the owning pointers
    // move and not the items.
    CBookmarkItem* inserted = siblings.insert(where, std::move(item))->get();
    m_byData[data].push_back(inserted);
    ++m_count;
    m_inserted.Emit(inserted);
    return inserted;
}

// Takes a whole branch out of the map, the count and the label edit. It leaves m_selected alone,
// so DeleteItem has to move the selection first. The map is keyed by data, so an item's data must
// stay as it was at insertion.
void CBookmarkTree::Forget(CBookmarkItem* item) {
    std::vector<CBookmarkItem*> pending{item};
    while (!pending.empty()) {
        CBookmarkItem* next = pending.back();
        pending.pop_back();
        auto found = m_byData.find(next->data);
        if (found != m_byData.end()) {
            std::erase(found->second, next);
            if (found->second.empty()) m_byData.erase(found);
        }
        if (m_edited == next) m_edited = nullptr;
        --m_count;
        for (auto& child : next->children) pending.push_back(child.get());
    }
}

void CBookmarkTree::DeleteItem(CBookmarkItem* item) {
    auto& siblings = Siblings(item->parent);
    auto at = std::find_if(siblings.begin(), siblings.end(),
                           [item](const auto& sibling) { return sibling.get() == item; });
    if (at == siblings.end()) return;
    // The item is still in place for the listeners. The iterator `at` is used again below, so they
    // must not add or remove siblings here.
    m_removed.Emit(item);
    const bool selectionMoves = m_selected && IsInBranch(m_selected, item);
    if (selectionMoves) {
        // Chosen while the item is still in the list, because both neighbours are found from its
        // position.
        m_selected = at + 1 != siblings.end() ? (at + 1)->get()
                     : at != siblings.begin() ? (at - 1)->get()
                                              : item->parent;
    }
    Forget(item);
    // Read now, since the item is freed before Erased is sent with its parent.
    CBookmarkItem* parent = item->parent;
    std::vector<std::unique_ptr<CBookmarkItem>> removed;
    removed.push_back(std::move(*at));
    siblings.erase(at);
    Dismantle(std::move(removed));
    m_erased.Emit(parent);
    if (selectionMoves) m_selectionChanged.Emit();
}

void CBookmarkTree::DeleteAllItems() {
    // One top-level item after the other, each told before and after it goes; nothing that
    // the tree hands out points into it meanwhile.
    const bool hadSelection = m_selected != nullptr;
    // Cleared ahead of the first signal: during Removed, FindItem finds nothing and Count is 0,
    // although TopLevel still lists the items yet to go.
    m_byData.clear();
    m_count = 0;
    m_selected = m_edited = nullptr;
    while (!m_top.empty()) {
        m_removed.Emit(m_top.front().get());
        std::vector<std::unique_ptr<CBookmarkItem>> removed;
        removed.push_back(std::move(m_top.front()));
        m_top.erase(m_top.begin());
        Dismantle(std::move(removed));
        m_erased.Emit(nullptr);
    }
    if (hadSelection) m_selectionChanged.Emit();
}

void CBookmarkTree::SetImage(CBookmarkItem* item, int image) {
    if (item->image == image) return;
    item->image = image;
    m_changed.Emit(item);
}

void CBookmarkTree::SetLabel(CBookmarkItem* item, std::string label) {
    if (item->label == label) return;
    // The item keeps its place even if the new label sorts elsewhere; SortChildren puts it right.
    item->label = std::move(label);
    m_changed.Emit(item);
}

void CBookmarkTree::Expand(CBookmarkItem* item, bool expand) {
    if (item->expanded == expand) return;
    item->expanded = expand;
    m_changed.Emit(item);
}

void CBookmarkTree::Select(CBookmarkItem* item) {
    if (m_selected == item) return;
    m_selected = item;
    m_selectionChanged.Emit();
}

void CBookmarkTree::EditLabel(CBookmarkItem* item) {
    if (m_edited == item) return;
    CBookmarkItem* before = m_edited;
    // Set before either signal, so listeners for the old and the new item both see the final
    // state.
    m_edited = item;
    if (before) m_changed.Emit(before);
    if (item) m_changed.Emit(item);
}

CBookmarkItem* CBookmarkTree::Root() const {
    return m_top.empty() ? nullptr : m_top.front().get();
}

CBookmarkItem* CBookmarkTree::FindItem(std::int32_t data) const {
    auto found = m_byData.find(data);
    if (found == m_byData.end()) return nullptr;
    // One entry needs no walk. With several, the list is in order of insertion, so the tree itself
    // is walked to find which comes first.
    if (found->second.size() == 1) return found->second.front();
    CBookmarkItem* first = nullptr;
    ForEach([&](const CBookmarkItem& item) {
        if (!first && item.data == data) first = const_cast<CBookmarkItem*>(&item);
    });
    return first;
}

void CBookmarkTree::SortChildren(CBookmarkItem* parent) {
    auto& siblings = Siblings(parent);
    auto less = [](const auto& a, const auto& b) { return LabelLess(a->label, b->label); };
    if (std::is_sorted(siblings.begin(), siblings.end(), less)) return;
    // Stable, so labels that differ only in case keep their relative order.
    std::stable_sort(siblings.begin(), siblings.end(), less);
    m_moved.Emit(parent);
}

bool CBookmarkTree::IsInBranch(const CBookmarkItem* item, const CBookmarkItem* branch) {
    for (; item; item = item->parent) {
        if (item == branch) return true;
    }
    return false;
}
