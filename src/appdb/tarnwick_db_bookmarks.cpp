// CTarnwickDB: the bookmark tree.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "appdb/tarnwick_db.h"
#include "foundation/message_box.h"

const CRecordField<CBookmarkRecord> kBookmarkFields[6] = {
    {"Index", &CBookmarkRecord::index},
    {"Parent", &CBookmarkRecord::parent},
    {"Type", &CBookmarkRecord::type},
    {"Label", &CBookmarkRecord::label},
    {"Parameters", &CBookmarkRecord::parameters},
    {"Notes", &CBookmarkRecord::notes},
};

namespace {

constexpr std::int32_t kFolder = 1;
constexpr std::int32_t kBookmark = 2;
constexpr std::size_t kLabelBuffer = 1000;  // labels are read into a buffer of this size

void ShowInternalError(int number) {
    ShowMessageBox("Internal Error (" + std::to_string(number) +
                       ") while loading bookmarks, the Tarnwick database is possibly corrupted!",
                   EMessageIcon::None);
}

int ImageOf(std::int32_t type) {
    return type == kFolder ? CBookmarkTree::kClosedFolder : CBookmarkTree::kBookmark;
}

// The records of the table in record order, and where the first record of
// each "Index" is among them.
struct CBookmarkRecords {
    std::vector<CBookmarkRecord> records;
    std::unordered_map<std::int32_t, std::size_t> first;

    const CBookmarkRecord* Find(std::int32_t index) const {
        auto found = first.find(index);
        return found == first.end() ? nullptr : &records[found->second];
    }
};

// Puts the folder `index` and the folders above it that are not in the tree yet
// into it, the topmost first. False (after the message, the caller closes the
// database) when one has no record (3), the chain of parents runs in a circle
// (4) or one is not a folder (5).
int LoadBookmarkParent(CBookmarkTree& tree, const CBookmarkRecords& records, std::int32_t index) {
    std::vector<const CBookmarkRecord*> chain;
    std::unordered_set<std::int32_t> seen;
    for (std::int32_t missing = index; !tree.FindItem(missing);) {
        const CBookmarkRecord* record = records.Find(missing);
        if (!record) return 3;
        if (!seen.insert(missing).second) return 4;
        chain.push_back(record);
        missing = record->parent;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        CBookmarkItem* parent = tree.FindItem((*it)->parent);
        if (!parent) return 4;
        if ((*it)->type != kFolder) return 5;
        tree.InsertItem(parent, (*it)->label, CBookmarkTree::kClosedFolder, (*it)->index);
    }
    return 0;
}

}  // namespace

void CTarnwickDB::LoadBookmarks(CBookmarkTree& tree, std::int32_t& maxIndex) {
    CDBTable table;
    if (!OpenTable(table, "Bookmark")) return;
    // The records are read once, in record order; a parent that comes later in
    // the file than its items is taken from them.
    CBookmarkRecords all;
    table.ClearFilter();
    int result = table.FindFirst();
    for (; result == DBOK; result = table.FindNext()) {
        CBookmarkRecord record;
        ReadRecord<CBookmarkRecord>(table, std::span(kBookmarkFields).first(kBookmarkTreeFields),
                                    record);
        if (record.label.size() >= kLabelBuffer) record.label.resize(kLabelBuffer - 1);
        all.first.emplace(record.index, all.records.size());
        all.records.push_back(std::move(record));
    }
    // The root is shown even for an empty table, so that a new database can
    // take its first folder.
    tree.InsertItem(nullptr, "Tarnwick Bookmarks", CBookmarkTree::kClosedFolder, 0, true);
    for (const CBookmarkRecord& record : all.records) {
        maxIndex = std::max(maxIndex, record.index);
        if (!tree.FindItem(record.parent)) {
            if (int error = LoadBookmarkParent(tree, all, record.parent); error != 0) {
                ShowInternalError(error);
                CloseDatabase();
                return;
            }
        }
        CBookmarkItem* parent = tree.FindItem(record.parent);
        if (!parent) {
            ShowInternalError(6);
            CloseDatabase();
            return;
        }
        if (tree.FindItem(record.index)) continue;  // loaded before as a parent
        tree.InsertItem(parent, record.label, ImageOf(record.type), record.index);
    }
    if (result != DBERROR_RECORDNOTFOUND) Fail();
}

bool CTarnwickDB::IsBookmarkFolder(std::int32_t index) {
    CDBTable table;
    if (!OpenTable(table, "Bookmark") || !FindBookmark(table, index)) return false;
    std::int32_t type = 0;
    table.GetField("Type", type);
    return type == kFolder;
}

bool CTarnwickDB::MoveBookmark(std::int32_t index, std::int32_t newParent) {
    CDBTable table;
    if (!OpenTable(table, "Bookmark") || !FindBookmark(table, index)) return false;
    table.SetField("Parent", newParent);
    Stored(table.Update());
    return true;
}

void CTarnwickDB::NewBookmarkFolder(CBookmarkTree& tree, std::int32_t& maxIndex) {
    NewItem(tree, true, "", maxIndex);
}

void CTarnwickDB::NewBookmark(CBookmarkTree& tree, const std::string& parameters,
                              std::int32_t& maxIndex) {
    NewItem(tree, false, parameters, maxIndex);
}

void CTarnwickDB::NewItem(CBookmarkTree& tree, bool folder, const std::string& parameters,
                          std::int32_t& maxIndex) {
    CBookmarkItem* selected = tree.Selected();
    if (!selected || !m_open) return;
    CBookmarkItem* target = selected;
    if (selected->data != 0 && !IsBookmarkFolder(selected->data)) {
        // A bookmark is selected: the new item goes into the bookmark's folder.
        CDBTable table;
        if (!OpenTable(table, "Bookmark") || !FindBookmark(table, selected->data)) return;
        std::int32_t parent = 0;
        table.GetField("Parent", parent);
        target = tree.FindItem(parent);
        if (!target) return;
    }
    CDBTable table;
    if (!OpenTable(table, "Bookmark") || table.AddNew() != DBOK) return;
    const std::int32_t index = ++maxIndex;
    table.SetField("Index", index);
    table.SetField("Parent", target->data);
    table.SetField("Type", folder ? kFolder : kBookmark);
    const char* label = folder ? "New Folder" : "New Bookmark";
    table.SetField("Label", label);
    table.SetField("Parameters", folder ? std::string() : parameters);
    if (!Stored(table.Update())) return;
    CBookmarkItem* item = tree.InsertItem(
        target, label, folder ? CBookmarkTree::kClosedFolder : CBookmarkTree::kBookmark, index);
    tree.SetImage(target, CBookmarkTree::kOpenFolder);
    tree.Select(item);
    tree.EditLabel(item);
}

void CTarnwickDB::GetBookmarkDetails(std::int32_t index, std::string& parameters,
                                     std::string& notes) {
    CDBTable table;
    if (!OpenTable(table, "Bookmark") || !FindBookmark(table, index)) return;
    table.GetField("Parameters", parameters);
    table.GetField("Notes", notes);
}

void CTarnwickDB::GetBookmarkParameters(std::int32_t index, std::string& parameters) {
    CDBTable table;
    if (!OpenTable(table, "Bookmark") || !FindBookmark(table, index)) return;
    table.GetField("Parameters", parameters);
}

void CTarnwickDB::UpdateBookmark(std::int32_t index, const std::string& parameters,
                                 const std::string& notes) {
    CDBTable table;
    if (!OpenTable(table, "Bookmark") || !FindBookmark(table, index)) return;
    SetBookmarkText(table, "Parameters", parameters);
    SetBookmarkText(table, "Notes", notes);
    Stored(table.Update());
}

void CTarnwickDB::RenameBookmark(std::int32_t index, const std::string& label) {
    CDBTable table;
    if (!OpenTable(table, "Bookmark") || !FindBookmark(table, index)) return;
    SetBookmarkText(table, "Label", label);
    Stored(table.Update());
}

void CTarnwickDB::DeleteBookmark(CBookmarkTree& tree) {
    CBookmarkItem* item = tree.Selected();
    if (!item || !item->children.empty()) return;  // a folder that holds items stays
    CDBTable table;
    if (!OpenTable(table, "Bookmark") || !FindBookmark(table, item->data)) return;
    if (!Stored(table.Delete())) return;
    CBookmarkItem* parent = item->parent;
    tree.DeleteItem(item);
    if (parent && parent->children.empty()) tree.SetImage(parent, CBookmarkTree::kClosedFolder);
}
