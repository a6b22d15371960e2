// CBookmarksDlg: the logic of the Bookmarks window without its widgets. The
// window browses the bookmark tree of the application database, creates,
// renames, moves and deletes folders and bookmarks, edits a bookmark's
// parameters and notes in its pane, imports and exports bookmark files, and
// gives back the parameter string of the bookmark the user picks. Every change
// goes to the database at once. The view binds its controls to this state and
// forwards the user's actions; it keeps the mouse and the drag image itself
// and asks OnDrop when an item is dropped. Each action (the On... requests) emits
// Changed() when it ends, so the view shows the buttons, the type list and the
// pane again; the tree tells its own changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "appdb/tarnwick_db.h"
#include "bookmarks/bookmark_pane.h"
#include "bookmarks/bookmark_tree.h"
#include "foundation/change_signal.h"

class CBookmarksDlg {
public:
    // The choices of the "Use in ..." list, in order.
    static constexpr const auto& kUseIn = kBookmarkUseIn;

    struct CButtons {
        bool newFolder = false;
        bool newBookmark = false;
        bool rename = false;
        bool deleteItem = false;
        bool update = false;
    };

    // functionName: one of the bookmark types; newBookmark: a parameter string
    // to add as a new bookmark when the window opens, or "".
    CBookmarksDlg(CTarnwickDB& database, std::string functionName, std::string newBookmark);

    void OnInitDialog();
    // The tree's selection changed (to tree.Selected()).
    void OnSelChanged();
    void OnTypeChanged(int type);
    void OnItemExpanded(CBookmarkItem* item, bool expanded);
    void OnDoubleClick(CBookmarkItem* item);
    void OnUse();
    void OnRename();
    // A label edit ended: the new text, or none when it was cancelled.
    void OnEndLabelEdit(const std::string* label);
    void OnNewFolder();
    void OnNewBookmark();
    void OnDelete();
    // The Delete key in the tree: "&Delete" unless a label is being edited.
    void OnKeyDelete();
    void OnUpdate();
    void OnExport(const std::string& path);
    void OnImport(const std::string& path);
    // An item dragged onto another: false (the view beeps, nothing moves) for a
    // drop on itself, inside its own branch or on its own parent.
    bool OnDrop(CBookmarkItem* dragged, CBookmarkItem* target);
    void OnClose() { m_ended = true; }

    CChangeSignal& Changed() { return m_changed; }

    CBookmarkTree& Tree() { return m_tree; }
    CBookmarkPane& Pane() { return m_pane; }
    // The type list's selection (-1: none) and whether it is enabled.
    int Type() const { return m_type; }
    bool TypeListEnabled() const { return m_typeListEnabled; }
    // The pane's controls for the type shown (none while the list is disabled).
    CPaneLayout Layout() const { return PaneLayout(m_typeListEnabled ? m_type : -1); }
    int UseIn() const { return m_useIn; }
    void SetUseIn(int choice) { m_useIn = choice; }
    bool DontCopyParameters() const { return m_dontCopyParameters; }
    void SetDontCopyParameters(bool on) { m_dontCopyParameters = on; }
    const CButtons& Buttons() const { return m_buttons; }
    bool LabelEditing() const { return m_labelEditing; }
    std::int32_t MaxIndex() const { return m_maxIndex; }
    bool Ended() const { return m_ended; }
    bool Used() const { return m_used; }
    const std::string& Result() const { return m_result; }

private:
    bool IsBookmark(const CBookmarkItem* item);
    void Select(CBookmarkItem* item);
    void Expand(CBookmarkItem* item);
    // After a database operation that may have selected or opened an item.
    void Follow(CBookmarkItem* selectedBefore);
    // The copy of the branch under its new parent (nullptr: nothing moved).
    CBookmarkItem* MoveBranch(CBookmarkItem* item, CBookmarkItem* target);

    // Not owned: the main window's database, which outlives this model (it lives while the
    // Bookmarks window is open).
    CTarnwickDB& m_db;
    std::string m_functionName;
    std::string m_result;
    CBookmarkTree m_tree;
    CBookmarkPane m_pane;
    std::int32_t m_maxIndex = 0;
    int m_type = -1;
    bool m_typeListEnabled = true;
    int m_useIn = -1;
    bool m_dontCopyParameters = false;
    CButtons m_buttons;
    bool m_labelEditing = false;
    bool m_ended = false;
    bool m_used = false;
    CChangeSignal m_changed;
};
