#include "cli/cli_bookmarks.h"

#include <algorithm>

#include "cli/command_document.h"
#include "shell/bookmarks_dlg.h"

namespace {

// The item at path: labels from the root down, separated by "/" (leading ones
// are ignored); the first child of that label at each level.
CBookmarkItem* FindPath(CBookmarkTree& tree, std::string_view path) {
    CBookmarkItem* item = tree.Root();
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (item) {
        const std::size_t slash = path.find('/');
        const std::string_view label = path.substr(0, slash);
        auto child = std::find_if(item->children.begin(), item->children.end(),
                                  [label](const auto& c) { return c->label == label; });
        item = child == item->children.end() ? nullptr : child->get();
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return item;
}

// The tree as --list-bookmarks prints it: two blanks a level, "/" after a folder's label, a
// tab and the parameter string after a bookmark's.
void PrintTree(const CBookmarkItem& item, int depth,
               const std::function<std::string(const CBookmarkItem&)>& parameters,
               std::ostream& out) {
    for (const auto& child : item.children) {
        out << std::string(2 * static_cast<std::size_t>(depth), ' ') << child->label;
        if (child->image == CBookmarkTree::kBookmark) {
            out << '\t' << parameters(*child) << '\n';
        } else {
            out << "/\n";
        }
        PrintTree(*child, depth + 1, parameters, out);
    }
}

void ListBookmarks(CTarnwickDB& database, const CBookmarkTree& tree, std::ostream& out,
                   std::string* body) {
    const auto parameters = [&database](const CBookmarkItem& item) {
        std::string text;
        database.GetBookmarkParameters(item.data, text);
        return text;
    };
    if (body) {
        *body = BookmarksBody(tree, parameters);
    } else if (const CBookmarkItem* root = tree.Root()) {
        PrintTree(*root, 0, parameters, out);
    }
}

}  // namespace

bool IsDatabaseCommand(const CCliOptions& options) {
    return !options.exportBookmarks.empty() || !options.importBookmarks.empty() ||
           options.listBookmarks || options.compactDatabase;
}

void RunDatabaseCommand(CTarnwickDB& database, const CCliOptions& options, std::ostream& out,
                        std::string* body) {
    database.OpenDatabase();
    if (!database.IsDatabaseOpen()) return;
    if (options.compactDatabase) {
        database.CompactDatabase();
    } else {
        CBookmarksDlg window(database, "", "");
        window.OnInitDialog();
        if (options.listBookmarks) ListBookmarks(database, window.Tree(), out, body);
        if (!options.exportBookmarks.empty()) {
            window.OnExport(options.exportBookmarks);
            if (body) *body = BookmarksExportBody(options.exportBookmarks, window.Tree());
        }
        if (!options.importBookmarks.empty()) window.OnImport(options.importBookmarks);
    }
    database.CloseDatabase();
}

bool UseBookmark(CTarnwickDB& database, const CCliOptions& options, std::string& parameters,
                 std::string& error) {
    database.OpenDatabase();
    if (!database.IsDatabaseOpen()) return false;  // the failure was shown
    CBookmarksDlg window(database, "", "");
    window.OnInitDialog();
    CBookmarkItem* item = FindPath(window.Tree(), options.bookmark);
    if (!item || item == window.Tree().Root()) {
        error = "no bookmark " + options.bookmark;
    } else if (!item->children.empty() || database.IsBookmarkFolder(item->data)) {
        error = options.bookmark + " is a folder, not a bookmark";
    } else {
        window.Tree().Select(item);
        window.OnSelChanged();
        const auto useIn = std::find(CBookmarksDlg::kUseIn.begin(), CBookmarksDlg::kUseIn.end(),
                                     "Use in " + options.useIn);
        window.SetUseIn(useIn == CBookmarksDlg::kUseIn.end()
                            ? -1
                            : static_cast<int>(useIn - CBookmarksDlg::kUseIn.begin()));
        window.SetDontCopyParameters(options.dontCopyParameters);
        window.OnUse();
        parameters = window.Result();
    }
    database.CloseDatabase();
    return error.empty();
}
