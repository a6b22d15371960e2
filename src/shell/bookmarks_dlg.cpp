/*
 * Turns what the user does in the bookmarks window into calls on the item tree and the database,
 * and signals the view as each handler ends. Most handlers take their subject from the tree's
 * selection. Database calls that are given the tree may select another item or start a label edit,
 * so the handlers that create or delete items save the selection first and let Follow bring the
 * pane, the buttons and m_labelEditing back in step. OnUse leaves the chosen string in m_result
 * for the opener to read.
 */
#include "shell/bookmarks_dlg.h"

#include <algorithm>
#include <vector>

#include "bookmarks/bookmark_file.h"
#include "bookmarks/parameter_string.h"
#include "foundation/message_box.h"

namespace {

// Emits the signal when the request that made it ends, however it returns.
class CTellAtEnd {
public:
    explicit CTellAtEnd(const CChangeSignal& signal) : m_signal(signal) {}
    // Handlers declare the guard first, so it is destroyed last, when their state is final. A
    // handler that calls another signals more than once: a double click on a bookmark signals for
    // OnUse and again for itself.
    ~CTellAtEnd() { m_signal.Emit(); }
    CTellAtEnd(const CTellAtEnd&) = delete;
    CTellAtEnd& operator=(const CTellAtEnd&) = delete;

private:
    // Held by reference, so the signal must outlive the guard.
    const CChangeSignal& m_signal;
};

// A moved item is copied with its label up to this many characters.
constexpr std::size_t kMovedLabel = 499;

}  // namespace

// m_result starts as the string to add, so OnUse with the root or nothing selected gives that
// string back unchanged.
CBookmarksDlg::CBookmarksDlg(CTarnwickDB& database, std::string functionName,
                             std::string newBookmark)
    : m_db(database), m_functionName(std::move(functionName)), m_result(std::move(newBookmark)) {}

bool CBookmarksDlg::IsBookmark(const CBookmarkItem* item) {
    // The root has data 0 and counts as no bookmark, without asking the database.
    return item && item->data != 0 && !m_db.IsBookmarkFolder(item->data);
}

void CBookmarksDlg::Select(CBookmarkItem* item) {
    m_tree.Select(item);
    OnSelChanged();
}

void CBookmarksDlg::Expand(CBookmarkItem* item) {
    m_tree.Expand(item, true);
    OnItemExpanded(item, true);
}

void CBookmarksDlg::Follow(CBookmarkItem* selectedBefore) {
    // selectedBefore may point to an item the operation has deleted, so it is compared but not
    // dereferenced.
    if (m_tree.Selected() != selectedBefore) OnSelChanged();
    m_labelEditing = m_tree.EditedItem() != nullptr;
}

void CBookmarksDlg::OnInitDialog() {
    const CTellAtEnd tell(m_changed);
    if (!m_db.IsDatabaseOpen()) return;
    m_db.LoadBookmarks(m_tree, m_maxIndex);
    if (CBookmarkItem* root = m_tree.Root()) {
        // The root is selected first and stays so when no child carries the function's name.
        Expand(root);
        Select(root);
        for (const auto& child : root->children) {
            if (child->label == m_functionName) {
                Expand(child.get());
                Select(child.get());
                break;
            }
        }
    }
    // A choice matches when its text contains the function name, as "Use in Time" does for "Time";
    // -1 stands for no match.
    auto useIn = std::find_if(kUseIn.begin(), kUseIn.end(), [this](std::string_view choice) {
        return choice.find(m_functionName) != std::string_view::npos;
    });
    m_useIn = useIn == kUseIn.end() ? -1 : static_cast<int>(useIn - kUseIn.begin());
    auto type = std::find(kBookmarkTypes.begin(), kBookmarkTypes.end(), m_functionName);
    m_type = type == kBookmarkTypes.end() ? -1 : static_cast<int>(type - kBookmarkTypes.begin());
    // This comes last for two reasons: the folder selected above decides where the bookmark goes,
    // and showing the bookmark sets m_type from its own string, which the search by function name
    // would otherwise overwrite.
    if (!m_result.empty()) {
        CBookmarkItem* before = m_tree.Selected();
        m_db.NewBookmark(m_tree, m_result, m_maxIndex);
        Follow(before);
    }
}

void CBookmarksDlg::OnTypeChanged(int type) {
    const CTellAtEnd tell(m_changed);
    m_type = type;
}

void CBookmarksDlg::OnSelChanged() {
    const CTellAtEnd tell(m_changed);
    CBookmarkItem* item = m_tree.Selected();
    if (!item) {
        m_buttons = CButtons();
        return;
    }
    const bool bookmark = IsBookmark(item);
    if (bookmark) {
        m_typeListEnabled = true;
        std::string parameters, notes;
        m_db.GetBookmarkDetails(item->data, parameters, notes);
        ShowParametersInPane(parameters, m_type, m_pane);
        m_pane.notes = notes;
    } else {
        // m_type keeps its value for a folder; Layout passes -1 instead while the list is
        // disabled.
        m_typeListEnabled = false;
    }
    m_buttons.newFolder = m_buttons.newBookmark = m_buttons.rename = true;
    // A folder can be deleted only once it is empty, and the root not even then.
    m_buttons.deleteItem = item->children.empty() && item != m_tree.Root();
    m_buttons.update = bookmark;
}

void CBookmarksDlg::OnItemExpanded(CBookmarkItem* item, bool expanded) {
    const CTellAtEnd tell(m_changed);
    // Only folders open and close ("*" expands every item, the bookmarks too).
    if (item == nullptr || IsBookmark(item)) return;
    m_tree.SetImage(item, expanded ? CBookmarkTree::kOpenFolder : CBookmarkTree::kClosedFolder);
}

void CBookmarksDlg::OnDoubleClick(CBookmarkItem* item) {
    const CTellAtEnd tell(m_changed);
    if (IsBookmark(item)) {
        OnUse();
    } else if (item) {
        m_tree.Expand(item, !item->expanded);
        // Expand has already flipped item->expanded, so this passes the new state and the picture
        // follows it.
        OnItemExpanded(item, item->expanded);
    }
}

void CBookmarksDlg::OnUse() {
    const CTellAtEnd tell(m_changed);
    CBookmarkItem* item = m_tree.Selected();
    if (item && item->data != 0) {
        std::string parameters;
        m_db.GetBookmarkParameters(item->data, parameters);
        // SetUseIn accepts any number, so the index is checked before it reaches the array; -1
        // gives an empty choice.
        const bool choice = m_useIn >= 0 && m_useIn < static_cast<int>(kUseIn.size());
        m_result = ApplyUseRewrites(parameters, m_dontCopyParameters,
                                    choice ? kUseIn[m_useIn] : std::string_view());
    }
    m_used = m_ended = true;
}

void CBookmarksDlg::OnRename() {
    const CTellAtEnd tell(m_changed);
    if (!m_tree.Selected()) return;
    m_tree.EditLabel(m_tree.Selected());
    m_labelEditing = true;
}

void CBookmarksDlg::OnEndLabelEdit(const std::string* label) {
    const CTellAtEnd tell(m_changed);
    m_labelEditing = false;
    // The edited item must be read before EditLabel(nullptr) ends the edit.
    CBookmarkItem* item = m_tree.EditedItem();
    m_tree.EditLabel(nullptr);
    if (!label || !item) return;
    m_db.RenameBookmark(item->data, *label);
    m_tree.SetLabel(item, *label);
    m_tree.SortChildren(item->parent);
}

void CBookmarksDlg::OnNewFolder() {
    const CTellAtEnd tell(m_changed);
    CBookmarkItem* before = m_tree.Selected();
    m_db.NewBookmarkFolder(m_tree, m_maxIndex);
    Follow(before);
}

void CBookmarksDlg::OnNewBookmark() {
    const CTellAtEnd tell(m_changed);
    CBookmarkItem* before = m_tree.Selected();
    m_db.NewBookmark(m_tree, "", m_maxIndex);
    Follow(before);
}

void CBookmarksDlg::OnDelete() {
    const CTellAtEnd tell(m_changed);
    CBookmarkItem* before = m_tree.Selected();
    // The button state is not consulted here, and the Delete key comes this way too;
    // DeleteBookmark itself leaves a folder that still has items.
    m_db.DeleteBookmark(m_tree);
    Follow(before);  // a deleted selection has moved to a neighbour
}

void CBookmarksDlg::OnKeyDelete() {
    const CTellAtEnd tell(m_changed);
    if (!m_labelEditing) OnDelete();
}

void CBookmarksDlg::OnUpdate() {
    const CTellAtEnd tell(m_changed);
    CBookmarkItem* item = m_tree.Selected();
    if (!item) return;
    if (m_pane.host.empty()) {
        ShowMessageBox("Please enter a host name or address", EMessageIcon::None);
        return;
    }
    if (m_type < 0) return;
    m_db.UpdateBookmark(item->data, BuildPaneString(m_type, m_pane), m_pane.notes);
}

void CBookmarksDlg::OnExport(const std::string& path) {
    const CTellAtEnd tell(m_changed);
    m_db.ExportBookmarks(m_tree, path);
}

void CBookmarksDlg::OnImport(const std::string& path) {
    const CTellAtEnd tell(m_changed);
    if (IsAddressBookPath(path)) {
        m_db.ImportAddressBook(m_tree, path, m_maxIndex);
    } else {
        m_db.ImportBookmarks(m_tree, path, m_maxIndex);
    }
    if (CBookmarkItem* root = m_tree.Root()) {
        Select(root);
        Expand(root);
    }
}

bool CBookmarksDlg::OnDrop(CBookmarkItem* dragged, CBookmarkItem* target) {
    const CTellAtEnd tell(m_changed);
    if (!dragged || !target) return true;  // nothing was dragged
    // IsInBranch also covers a drop on the item itself. A copy made inside the dragged branch
    // would be deleted along with the original.
    if (CBookmarkTree::IsInBranch(target, dragged) || target == dragged->parent) return false;
    // Read now, because dragged is gone after DeleteItem.
    CBookmarkItem* parent = dragged->parent;
    CBookmarkItem* before = m_tree.Selected();
    if (CBookmarkItem* moved = MoveBranch(dragged, target)) {
        const bool draggedSelected = before == dragged;
        // Only the tree's old nodes go; the database records were given their new parent in
        // MoveBranch and are still in use.
        m_tree.DeleteItem(dragged);
        if (parent && parent->children.empty()) {
            m_tree.SetImage(parent, CBookmarkTree::kClosedFolder);
        }
        // The item dropped stays selected in its new place, rather than its old parent.
        if (draggedSelected) m_tree.Select(moved);
        if (m_tree.Selected() != before) OnSelChanged();
    }
    return true;
}

CBookmarkItem* CBookmarksDlg::MoveBranch(CBookmarkItem* item, CBookmarkItem* target) {
    // An item dropped on a bookmark joins that bookmark's folder.
    if (target->data != 0 && !m_db.IsBookmarkFolder(target->data)) target = target->parent;
    if (!target) return nullptr;
    CBookmarkItem* moved = nullptr;
    // The branch is copied item by item, each under the copy of its parent; only
    // the top item gets a new "Parent" in the database, the others keep theirs.
    std::vector<std::pair<const CBookmarkItem*, CBookmarkItem*>> pending{{item, target}};
    bool top = true;
    while (!pending.empty()) {
        // The pair is copied out, since pop_back destroys the element.
        auto [original, under] = pending.back();
        pending.pop_back();
        CBookmarkItem* copy = m_tree.InsertItem(under, original->label.substr(0, kMovedLabel),
                                                original->image, original->data);
        if (moved == nullptr) moved = copy;
        // Moving folder 1, which holds bookmark 4, onto folder 6 stores parent 6 for item 1. For
        // item 4, under is the copy of 1, whose data is still 1, so its parent stays 1.
        m_db.MoveBookmark(original->data, top ? target->data : under->data);
        top = false;
        // The originals stay in the tree until OnDrop deletes them, so these pointers hold for the
        // whole loop.
        for (const auto& child : original->children) pending.emplace_back(child.get(), copy);
    }
    return moved;
}
