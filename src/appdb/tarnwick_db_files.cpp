// CTarnwickDB: export and import of bookmark files (bookmark_file.h has the
// formats). Texts of an imported file that are longer than their fields are
// cut between characters, and a note says how many; its Type is taken as a
// folder for "1" and as a bookmark otherwise. An import is one batch of the
// database: a program killed during it leaves the database as it was.
#include <filesystem>
#include <fstream>
#include <limits>
#include <unordered_map>

#include "appdb/tarnwick_db.h"
#include "bookmarks/bookmark_file.h"
#include "foundation/message_box.h"
#include "foundation/utf8_cut.h"
#include "platform/replace_file.h"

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

// The message for an Index that would pass the largest 32-bit number.
void ShowNoIndexLeft(std::int32_t maxIndex) {
    Show("Cannot import: the bookmark Index would pass 2147483647 (the database's highest "
         "Index is " +
         std::to_string(maxIndex) + "), aborting import!");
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
    // Every record is read once, in the order of the file (so the file is read in
    // blocks, not a record at a time), and only the texts to be written are kept;
    // an item is written from the first record of its "Index".
    std::unordered_map<std::int32_t, std::string> records;
    table.ClearFilter();
    int result = table.FindFirst();
    for (; result == DBOK; result = table.FindNext()) {
        CBookmarkRecord fields;
        ReadRecord<CBookmarkRecord>(table, kBookmarkFields, fields);
        if (records.count(fields.index) != 0) continue;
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
    // The file is written in blocks as it grows.
    constexpr std::size_t kBlock = 64 * 1024;
    std::string bytes;
    AppendFileText(bytes, kBookmarkFileMark);
    AppendFileText(bytes, kBookmarkFileVersion);
    bool written = true;
    tree.ForEach([&](const CBookmarkItem& item) {
        auto found = records.find(item.data);
        if (found == records.end() || !written) return;
        bytes += found->second;
        if (bytes.size() >= kBlock) {
            written = file.Write(bytes);
            bytes.clear();
        }
    });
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
    // A folder opens for reading here, but it is no file to import.
    std::error_code error;
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path, error)) {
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
    if (!m_open || !Stored(EndBatch())) return;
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
    tree.InsertItem(tree.Root(), kImportedFolder, CBookmarkTree::kClosedFolder, base);
    if (!AddBookmarkRecord(table, {base, 0, kFolder, kImportedFolder, "", ""})) return;
    maxIndex = std::max(maxIndex, base);
    const std::uint32_t labelLength = table.FieldLength("Label");
    for (;;) {
        std::string index, parent, type, label, parameters, notes;
        if (!reader.ReadText(index) && index.empty()) return;  // the end of the file: complete
        if (!reader.ReadText(parent) || !reader.ReadText(type)) {
            ShowCutFile();
            return;
        }
        const bool decimal = IsDecimalText(index) && IsDecimalText(parent) && IsDecimalText(type);
        // Numbers that fit 32 bits but not once moved behind the database's Index.
        std::int32_t newIndex = 0, newParent = 0, value = 0;
        if (decimal && Offset(0, index, value) && Offset(0, parent, value) &&
            (!Offset(base, index, newIndex) || !Offset(base, parent, newParent))) {
            ShowNoIndexLeft(before);
            return;
        }
        CBookmarkItem* parentItem = nullptr;
        if (decimal && Offset(base, index, newIndex) && Offset(base, parent, newParent)) {
            if (!reader.ReadText(label) || !reader.ReadText(parameters) ||
                !reader.ReadText(notes)) {
                ShowCutFile();
                return;
            }
            parentItem = tree.FindItem(newParent);
        }
        if (!parentItem) {
            Show("This Bookmarks file is corrupted, aborting import!");
            return;
        }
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
