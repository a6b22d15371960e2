// CBookmarkTree: the bookmark tree of the Bookmarks window as a model without
// widgets. Every item has a label, an image (0 closed folder, 1 open folder,
// 2 bookmark; the selected image is always the same) and the bookmark's "Index"
// as its item data; the root item "Tarnwick Bookmarks" carries 0. Children are
// kept sorted by label (ASCII letters without regard to case; an item goes
// after the items it equals). The tree also holds the selection, the item
// whose label is being edited and which items are expanded.
//
// Finding an item by its data is a hash look-up; when several items carry the
// same data, the first in depth-first order is the one found.
//
// The tree tells the views bound to it what changed (change_signal.h), each
// signal with the item it concerns: Inserted after an item was inserted;
// Removed before an item goes with its branch (DeleteAllItems tells it for every
// top-level item) and Erased after it has gone, with its former parent (none: the
// top level), so that a view can bracket the removal; Moved after the children of
// an item (none: the top level) were put in another order; Changed after an item's
// label, image or expansion changed, or its label edit began or ended.
// SelectionChanged follows every change of the selection, also one that a deletion
// makes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/change_signal.h"

struct CBookmarkItem {
    std::string label;
    int image = 0;
    std::int32_t data = 0;
    bool expanded = false;
    CBookmarkItem* parent = nullptr;  // none for the top-level items
    std::vector<std::unique_ptr<CBookmarkItem>> children;

    int SelectedImage() const { return image; }
};

class CBookmarkTree {
public:
    enum EImage { kClosedFolder = 0, kOpenFolder = 1, kBookmark = 2 };

    CBookmarkTree() = default;
    ~CBookmarkTree();
    CBookmarkTree(const CBookmarkTree&) = delete;
    CBookmarkTree& operator=(const CBookmarkTree&) = delete;

    // Inserts under parent (none: at the top level), sorted by label, or as the
    // first child.
    CBookmarkItem* InsertItem(CBookmarkItem* parent, std::string label, int image,
                              std::int32_t data, bool first = false);
    // Deletes the item with everything under it. A selection inside it moves to
    // the item's next sibling, else its previous sibling, else its parent.
    void DeleteItem(CBookmarkItem* item);
    void DeleteAllItems();

    // The first top-level item (the root), or none.
    CBookmarkItem* Root() const;
    const std::vector<std::unique_ptr<CBookmarkItem>>& TopLevel() const { return m_top; }
    CBookmarkItem* FindItem(std::int32_t data) const;
    std::size_t Count() const { return m_count; }

    void SetImage(CBookmarkItem* item, int image);
    void SetLabel(CBookmarkItem* item, std::string label);
    // Sorts the children of parent (none: the top level) by label again.
    void SortChildren(CBookmarkItem* parent);
    void Expand(CBookmarkItem* item, bool expand);

    CBookmarkItem* Selected() const { return m_selected; }
    void Select(CBookmarkItem* item);
    CBookmarkItem* EditedItem() const { return m_edited; }
    // The item whose label is being edited; none ends the edit.
    void EditLabel(CBookmarkItem* item);

    using CItemSignal = CSignal<const CBookmarkItem*>;
    CItemSignal& Inserted() { return m_inserted; }
    CItemSignal& Removed() { return m_removed; }
    CItemSignal& Erased() { return m_erased; }
    CItemSignal& Moved() { return m_moved; }
    CItemSignal& Changed() { return m_changed; }
    CChangeSignal& SelectionChanged() { return m_selectionChanged; }

    // True when item is branch or lies below it.
    static bool IsInBranch(const CBookmarkItem* item, const CBookmarkItem* branch);
    // Orders labels as the tree sorts them.
    static bool LabelLess(std::string_view a, std::string_view b);

    // Calls visit(item) for every item in pre-order: an item, then its children
    // (each with its own children before the next sibling).
    template <typename Visit>
    void ForEach(Visit visit) const {
        std::vector<const CBookmarkItem*> pending;
        for (auto it = m_top.rbegin(); it != m_top.rend(); ++it) pending.push_back(it->get());
        while (!pending.empty()) {
            const CBookmarkItem* item = pending.back();
            pending.pop_back();
            visit(*item);
            for (auto it = item->children.rbegin(); it != item->children.rend(); ++it) {
                pending.push_back(it->get());
            }
        }
    }

private:
    std::vector<std::unique_ptr<CBookmarkItem>>& Siblings(CBookmarkItem* parent) {
        return parent ? parent->children : m_top;
    }
    void Forget(CBookmarkItem* item);

    std::vector<std::unique_ptr<CBookmarkItem>> m_top;
    std::unordered_map<std::int32_t, std::vector<CBookmarkItem*>> m_byData;
    std::size_t m_count = 0;
    // Items of this tree (owned by their parents' child lists); a removed branch clears them.
    CBookmarkItem* m_selected = nullptr;
    CBookmarkItem* m_edited = nullptr;
    CItemSignal m_inserted;
    CItemSignal m_removed;
    CItemSignal m_erased;
    CItemSignal m_moved;
    CItemSignal m_changed;
    CChangeSignal m_selectionChanged;
};
