// CTarnwickDB: export and import of bookmark files (bookmark_file.h has the
// formats). Texts of an imported file are cut as the database's fields cut
// them; its Type is taken as a folder for "1" and as a bookmark otherwise.
#include <filesystem>
#include <fstream>
#include <limits>
#include <unordered_map>

#include "appdb/tarnwick_db.h"
#include "bookmarks/bookmark_file.h"
#include "foundation/message_box.h"

namespace {

constexpr std::int32_t kFolder = 1;
constexpr std::int32_t kBookmark = 2;
constexpr char kImportedFolder[] = "Imported Bookmarks";

void Show(std::string_view text) {
    ShowMessageBox(text, EMessageIcon::None);
}

// The value of a decimal text plus base, when that is still a 32-bit number.
bool Offset(std::int32_t base, std::string_view digits, std::int32_t& result) {
    std::int64_t value = 0;
    for (char digit : digits) {
        value = value * 10 + (digit - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return false;
    }
    value += base;
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
    result = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

int CTarnwickDB::AppendBookmarkRecord(CDBTable& table, const CBookmarkRecord& record) {
    if (int result = table.AddNew(); result != DBOK) return result;
    WriteRecord<CBookmarkRecord>(table, kBookmarkFields, record);
    return table.Update();
}

void CTarnwickDB::ExportBookmarks(const CBookmarkTree& tree, const std::string& path) {
    CDBTable table;
    if (!OpenTable(table, "Bookmark") || !tree.Root()) return;
    platform::CExclusiveFile file;
    if (!file.Create(path)) {
        Show("Cannot export to " + path);
        return;
    }
    // Every record is read once; an item is written from the first record of its "Index".
    std::unordered_map<std::int32_t, std::string> records;
    table.ClearFilter();
    int result = table.FindFirst();
    for (; result == DBOK; result = table.FindNext()) {
        CBookmarkRecord fields;
        ReadRecord<CBookmarkRecord>(table, kBookmarkFields, fields);
        std::string record;
        for (std::int32_t number : {fields.index, fields.parent, fields.type})
            AppendFileText(record, std::to_string(number));
        for (const std::string* text : {&fields.label, &fields.parameters, &fields.notes})
            AppendFileText(record, *text);
        records.emplace(fields.index, std::move(record));
    }
    if (result != DBERROR_RECORDNOTFOUND) {
        Fail();
        return;
    }
    std::string bytes;
    AppendFileText(bytes, kBookmarkFileMark);
    AppendFileText(bytes, kBookmarkFileVersion);
    tree.ForEach([&](const CBookmarkItem& item) {
        auto found = records.find(item.data);
        if (found != records.end()) bytes += found->second;
    });
    if (!file.Write(bytes)) Show("Cannot export to " + path);
}

void CTarnwickDB::ImportBookmarks(CBookmarkTree& tree, const std::string& path,
                                  std::int32_t& maxIndex) {
    ImportFile(tree, path, maxIndex, &CTarnwickDB::ReadBookmarkFile);
}

void CTarnwickDB::ImportBookmarks(CBookmarkTree& tree, std::istream& file, std::int32_t& maxIndex) {
    ImportStream(tree, file, maxIndex, &CTarnwickDB::ReadBookmarkFile);
}

void CTarnwickDB::ImportAddressBook(CBookmarkTree& tree, const std::string& path,
                                    std::int32_t& maxIndex) {
    ImportFile(tree, path, maxIndex, &CTarnwickDB::ReadAddressBook);
}

void CTarnwickDB::ImportAddressBook(CBookmarkTree& tree, std::istream& file,
                                    std::int32_t& maxIndex) {
    ImportStream(tree, file, maxIndex, &CTarnwickDB::ReadAddressBook);
}

void CTarnwickDB::ImportFile(CBookmarkTree& tree, const std::string& path, std::int32_t& maxIndex,
                             CFileReader read) {
    CDBTable table;
    if (!OpenTable(table, "Bookmark")) return;
    // A folder opens for reading here, but it is no file to import.
    std::error_code error;
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path, error)) {
        Show("Cannot import " + path);
        return;
    }
    (this->*read)(tree, table, file, maxIndex);
}

void CTarnwickDB::ImportStream(CBookmarkTree& tree, std::istream& file, std::int32_t& maxIndex,
                               CFileReader read) {
    CDBTable table;
    if (OpenTable(table, "Bookmark")) (this->*read)(tree, table, file, maxIndex);
}

void CTarnwickDB::ReadBookmarkFile(CBookmarkTree& tree, CDBTable& table, std::istream& file,
                                   std::int32_t& maxIndex) {
    CBookmarkFileReader reader(file);
    std::string mark, version;
    reader.ReadText(mark);
    reader.ReadText(version);
    if (mark != kBookmarkFileMark || version != kBookmarkFileVersion) {
        Show("This is not a valid Tarnwick Bookmarks file!");
        return;
    }
    if (maxIndex == std::numeric_limits<std::int32_t>::max()) {
        Show("This Bookmarks file is corrupted, aborting import!");
        return;
    }
    const std::int32_t base = maxIndex + 1;
    tree.InsertItem(tree.Root(), kImportedFolder, CBookmarkTree::kClosedFolder, base);
    if (!AddBookmarkRecord(table, {base, 0, kFolder, kImportedFolder, "", ""})) return;
    maxIndex = std::max(maxIndex, base);
    for (;;) {
        std::string index, parent, type, label, parameters, notes;
        if (!reader.ReadText(index)) return;  // the end of the file: complete
        reader.ReadText(parent);
        reader.ReadText(type);
        std::int32_t newIndex = 0, newParent = 0;
        bool valid = IsDecimalText(index) && IsDecimalText(parent) && IsDecimalText(type) &&
                     Offset(base, index, newIndex) && Offset(base, parent, newParent);
        CBookmarkItem* parentItem = nullptr;
        if (valid) {
            reader.ReadText(label);
            reader.ReadText(parameters);
            reader.ReadText(notes);
            parentItem = tree.FindItem(newParent);
        }
        if (!parentItem) {
            Show("This Bookmarks file is corrupted, aborting import!");
            return;
        }
        std::int32_t typeValue = 0;
        const std::int32_t kind =
            Offset(0, type, typeValue) && typeValue == kFolder ? kFolder : kBookmark;
        tree.InsertItem(parentItem, label.substr(0, kBookmarkFileText),
                        kind == kFolder ? CBookmarkTree::kClosedFolder : CBookmarkTree::kBookmark,
                        newIndex);
        if (!AddBookmarkRecord(table, {newIndex, newParent, kind, label, parameters, notes})) {
            return;
        }
        maxIndex = std::max(maxIndex, newIndex);
    }
}

void CTarnwickDB::ReadAddressBook(CBookmarkTree& tree, CDBTable& table, std::istream& file,
                                  std::int32_t& maxIndex) {
    // Each entry takes the next index; the file cannot hold more than fit.
    if (maxIndex > std::numeric_limits<std::int32_t>::max() - kAddressBookEntries - 1) return;
    const std::int32_t folderIndex = ++maxIndex;
    CBookmarkItem* folder =
        tree.InsertItem(tree.Root(), kImportedFolder, CBookmarkTree::kClosedFolder, folderIndex);
    if (!AddBookmarkRecord(table, {folderIndex, 0, kFolder, kImportedFolder, "", ""})) return;
    CAddressBookEntry entry;
    for (int n = 0; n < kAddressBookEntries && ReadAddressBookEntry(file, entry); ++n) {
        if (entry.text == "Empty") continue;
        const std::int32_t index = ++maxIndex;
        tree.InsertItem(folder, entry.text, CBookmarkTree::kBookmark, index);
        std::string label, parameters;
        AddressBookBookmark(entry.text, label, parameters);
        if (!AddBookmarkRecord(table,
                               {index, folderIndex, kBookmark, label, parameters, entry.notes})) {
            return;
        }
    }
}
