// CTarnwickDB: export and import of bookmark files (bookmark_file.h has the
// formats). Texts of an imported file that are longer than their fields are
// cut between characters, and a note says how many; its Type is taken as a
// folder for "1" and as a bookmark otherwise. An import is one batch of the
// database: a program killed during it leaves the database as it was.
#include <filesystem>
#include <fstream>
#include <limits>

#include "appdb/tarnwick_db.h"
#include "bookmarks/bookmark_file.h"
#include "foundation/message_box.h"
#include "foundation/utf8_cut.h"
#include "platform/replace_file.h"

namespace {

constexpr std::int32_t kFolder = 1;
constexpr std::int32_t kBookmark = 2;
constexpr char kImportedFolder[] = "Imported Bookmarks";
constexpr char kImportNotSynced[] =
    "The bookmarks are imported, but the database file could not be synced to the disk: look "
    "at them before you import the file again";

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

// The message for an Index that would pass the largest 32-bit number.
void ShowNoIndexLeft(std::int32_t maxIndex) {
    Show("Cannot import: the bookmark Index would pass 2147483647 (the database's highest "
         "Index is " +
         std::to_string(maxIndex) + "), aborting import!");
}

void ShowCorruptedFile() {
    Show("This Bookmarks file is corrupted, aborting import!");
}

// A file that ends inside a record was cut short (a full disk, a kill while it was written).
void ShowCutFile() {
    Show("This Bookmarks file ends inside a record (it was cut short), aborting import!");
}

}  // namespace

bool CTarnwickDB::SetBookmarkText(CDBTable& table, std::string_view field, std::string_view text) {
    const std::string_view kept = CutAtCharacter(text, table.FieldLength(field));
    table.SetField(field, kept);
    return kept.size() != text.size();
}

int CTarnwickDB::AppendBookmarkRecord(CDBTable& table, const CBookmarkRecord& record, int* cut) {
    if (int result = table.AddNew(); result != DBOK) return result;
    // The texts are cut between characters before they are stored.
    CBookmarkRecord fitted = record;
    for (const CRecordField<CBookmarkRecord>& field : kBookmarkFields) {
        const auto* member = std::get_if<std::string CBookmarkRecord::*>(&field.member);
        const std::uint32_t length = table.FieldLength(field.name);
        if (!member || length == 0) continue;
        std::string& text = fitted.**member;
        const std::size_t kept = CutAtCharacter(text, length).size();
        if (kept == text.size()) continue;
        text.resize(kept);
        if (cut) ++*cut;
    }
    WriteRecord<CBookmarkRecord>(table, kBookmarkFields, fitted);
    return table.Update();
}

void CTarnwickDB::ExportBookmarks(const CBookmarkTree& tree, const std::string& path) {
    CDBTable table;
    if (!OpenTable(table, "Bookmark") || !tree.Root()) return;
    // A new file that replaces the old one once complete: a full disk or a kill leaves the
    // earlier export as it was.
    platform::CReplacingFile file;
    if (!file.Open(path)) {
        Show("Cannot export to " + path);
        return;
    }
    // The items are written in the tree's order, each from the first record of its
    // "Index", which the table's index finds without a walk: a record is read when it is
    // written, and only the block of the file being written is held.
    constexpr std::size_t kBlock = 64 * 1024;
    std::string bytes;
    AppendFileText(bytes, kBookmarkFileMark);
    AppendFileText(bytes, kBookmarkFileVersion);
    table.ClearFilter();
    bool written = true;
    int result = DBOK;
    tree.ForEach([&](const CBookmarkItem& item) {
        if (!written || result != DBOK) return;
        table.SetFilter("Index", item.data);
        result = table.FindFirst();
        if (result == DBERROR_RECORDNOTFOUND) {
            result = DBOK;  // an item of no record (the root)
            return;
        }
        if (result != DBOK) return;
        CBookmarkRecord fields;
        ReadRecord<CBookmarkRecord>(table, kBookmarkFields, fields);
        for (std::int32_t number : {fields.index, fields.parent, fields.type})
            AppendFileText(bytes, std::to_string(number));
        for (const std::string* text : {&fields.label, &fields.parameters, &fields.notes})
            AppendFileText(bytes, *text);
        if (bytes.size() >= kBlock) {
            written = file.Write(bytes);
            bytes.clear();
        }
    });
    if (result != DBOK) {
        Fail();
        return;
    }
    if (!written || !file.Write(bytes) || !file.Commit()) Show("Cannot export to " + path);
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
    // Only a file is imported: a folder opens for reading, and a FIFO or a device would keep
    // the import waiting (the database held) for as long as nothing writes to it.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        Show("Cannot import " + path + ": it is not a file");
        return;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Show("Cannot import " + path);
        return;
    }
    ImportInBatch(tree, table, file, maxIndex, read);
}

void CTarnwickDB::ImportStream(CBookmarkTree& tree, std::istream& file, std::int32_t& maxIndex,
                               CFileReader read) {
    CDBTable table;
    if (OpenTable(table, "Bookmark")) ImportInBatch(tree, table, file, maxIndex, read);
}

void CTarnwickDB::ImportInBatch(CBookmarkTree& tree, CDBTable& table, std::istream& file,
                                std::int32_t& maxIndex, CFileReader read) {
    // The records reach the file together at the end, with one sync; a program
    // killed before leaves the database as it was.
    if (!Stored(BeginBatch())) return;
    int cut = 0;
    (this->*read)(tree, table, file, maxIndex, cut);
    if (!m_open) return;
    if (EndBatch() != DBOK) {
        // When only the last sync failed the file holds the import: say so, so that it is not
        // imported a second time.
        if (BatchWritten()) {
            ShowMessageBox(kImportNotSynced, EMessageIcon::Exclamation);
            CloseDatabase();
        } else {
            Fail();
        }
        return;
    }
    if (cut > 0) {
        ShowMessageBox(std::to_string(cut) + (cut == 1 ? " text was" : " texts were") +
                           " longer than the database keeps and cut to fit",
                       EMessageIcon::Information);
    }
}

void CTarnwickDB::ReadBookmarkFile(CBookmarkTree& tree, CDBTable& table, std::istream& file,
                                   std::int32_t& maxIndex, int& cut) {
    CBookmarkFileReader reader(file);
    std::string mark, version;
    reader.ReadText(mark);
    reader.ReadText(version);
    if (mark != kBookmarkFileMark || version != kBookmarkFileVersion) {
        Show("This is not a valid Tarnwick Bookmarks file!");
        return;
    }
    if (maxIndex == std::numeric_limits<std::int32_t>::max()) {
        ShowNoIndexLeft(maxIndex);
        return;
    }
    const std::int32_t before = maxIndex;
    const std::int32_t base = maxIndex + 1;
    // The folder is in the tree at once, for the records to find as their parent; it is stored
    // with the first record, so that a file refused before any leaves nothing behind.
    CBookmarkItem* folder =
        tree.InsertItem(tree.Root(), kImportedFolder, CBookmarkTree::kClosedFolder, base);
    bool folderStored = false;
    auto storeFolder = [&] {
        if (folderStored) return true;
        folderStored = true;
        maxIndex = std::max(maxIndex, base);
        return AddBookmarkRecord(table, {base, 0, kFolder, kImportedFolder, "", ""});
    };
    auto refuse = [&](void (*show)()) {
        show();
        if (!folderStored) tree.DeleteItem(folder);
    };
    const std::uint32_t labelLength = table.FieldLength("Label");
    for (;;) {
        std::string index, parent, type, label, parameters, notes;
        if (!reader.ReadText(index) && index.empty()) {  // the end of the file: complete
            storeFolder();
            return;
        }
        if (!reader.ReadText(parent) || !reader.ReadText(type)) return refuse(ShowCutFile);
        const bool decimal = IsDecimalText(index) && IsDecimalText(parent) && IsDecimalText(type);
        // Numbers that fit 32 bits but not once moved behind the database's Index.
        std::int32_t newIndex = 0, newParent = 0, value = 0;
        if (decimal && Offset(0, index, value) && Offset(0, parent, value) &&
            (!Offset(base, index, newIndex) || !Offset(base, parent, newParent))) {
            ShowNoIndexLeft(before);
            if (!folderStored) tree.DeleteItem(folder);
            return;
        }
        CBookmarkItem* parentItem = nullptr;
        if (decimal && Offset(base, index, newIndex) && Offset(base, parent, newParent)) {
            if (!reader.ReadText(label) || !reader.ReadText(parameters) ||
                !reader.ReadText(notes)) {
                return refuse(ShowCutFile);
            }
            // Index 0 is the file's root, the folder: no item of its own.
            if (newIndex != base) parentItem = tree.FindItem(newParent);
        }
        if (!parentItem) return refuse(ShowCorruptedFile);
        if (!storeFolder()) return;
        std::int32_t typeValue = 0;
        const std::int32_t kind =
            Offset(0, type, typeValue) && typeValue == kFolder ? kFolder : kBookmark;
        // The tree shows the label as it is stored.
        tree.InsertItem(parentItem, std::string(CutAtCharacter(label, labelLength)),
                        kind == kFolder ? CBookmarkTree::kClosedFolder : CBookmarkTree::kBookmark,
                        newIndex);
        if (!AddBookmarkRecord(table, {newIndex, newParent, kind, label, parameters, notes},
                               &cut)) {
            return;
        }
        maxIndex = std::max(maxIndex, newIndex);
    }
}

void CTarnwickDB::ReadAddressBook(CBookmarkTree& tree, CDBTable& table, std::istream& file,
                                  std::int32_t& maxIndex, int& cut) {
    // Each entry takes the next index; the file cannot hold more than fit.
    if (maxIndex > std::numeric_limits<std::int32_t>::max() - kAddressBookEntries - 1) {
        ShowNoIndexLeft(maxIndex);
        return;
    }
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
                               {index, folderIndex, kBookmark, label, parameters, entry.notes},
                               &cut)) {
            return;
        }
    }
}
