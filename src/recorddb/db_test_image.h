// Test aids of the record database: byte pieces for annotated file images, a
// small database made the way the program makes one, and a walk that reads
// every table, field and record a file offers (the corruption tests and the
// fuzz target check what it finds).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/message_box.h"
#include "recorddb/db_creator.h"
#include "recorddb/db_file.h"
#include "recorddb/db_table.h"
#include "recorddb/memory_db_file_system.h"

namespace dbtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Le(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// A 50-byte name field.
inline Bytes Name(std::string_view text) {
    Bytes name(text.begin(), text.end());
    name.resize(50);
    return name;
}

inline Bytes Zeros(std::size_t count) {
    return Bytes(count, 0);
}

inline Bytes Join(std::initializer_list<Bytes> pieces) {
    Bytes all;
    for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// "Notes": "Index" (4 bytes), "Text" (6 bytes, scrambled); records of 31 bytes.
inline const std::vector<CDBTableSchema>& NotesSchema() {
    static const std::vector<CDBTableSchema> schema = {
        {"Notes", {{"Index", 4}, {"Text", 6, true}}}};
    return schema;
}

// Two tables, "Notes" as above and "Pairs": "Key" (8), "Value" (4).
inline const std::vector<CDBTableSchema>& TwoTableSchema() {
    static const std::vector<CDBTableSchema> schema = {{"Notes", {{"Index", 4}, {"Text", 6, true}}},
                                                       {"Pairs", {{"Key", 8}, {"Value", 4}}}};
    return schema;
}

// Appends a "Notes" record; true when every step succeeded.
inline bool AddNote(CDBTable& table, std::int32_t index, std::string_view text) {
    return table.AddNew() == DBOK && table.SetField("Index", index) == DBOK &&
           table.SetField("Text", text) == DBOK && table.Update() == DBOK;
}

// Keeps the texts of the message boxes shown while it lives.
class CMessageLog : public IMessageBox {
public:
    CMessageLog() { SetMessageBox(this); }
    ~CMessageLog() { SetMessageBox(nullptr); }
    void Show(std::string_view text, EMessageIcon) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

// A file of both tables with their records interleaved: "Notes" 1 to 4 (texts
// "n1" to "n4") of which 1 and 3 are deleted, "Pairs" "k1" to "k4" (values 10 to
// 40) of which "k4" is deleted.
inline Bytes TwoTableFile() {
    CMemoryDBFileSystem files;
    CreateDatabase(files, "s.db", TwoTableSchema());
    CDBFile database(files);
    database.Open("s.db", 0);
    CDBTable notes, pairs;
    notes.Open(database, "Notes");
    pairs.Open(database, "Pairs");
    for (int i = 1; i <= 4; ++i) {
        AddNote(notes, i, "n" + std::to_string(i));
        pairs.AddNew();
        pairs.SetField("Key", "k" + std::to_string(i));
        pairs.SetField("Value", i * 10);
        pairs.Update();
    }
    for (int index : {1, 3}) {
        notes.ClearFilter();
        notes.SetFilter("Index", index);
        if (notes.FindFirst() == DBOK) notes.Delete();
    }
    pairs.ClearFilter();
    pairs.SetFilter("Key", "k4");
    if (pairs.FindFirst() == DBOK) pairs.Delete();
    database.Close();
    return files.Contents("s.db");
}

// What a walk over one table found: its records as "field=value" lines and
// the code that ended the walk (DBERROR_RECORDNOTFOUND when it reached the end).
struct CTableWalk {
    std::string name;
    int openResult = DBOK;
    std::vector<std::string> records;
    int endResult = DBOK;
};

// The table definitions along the header's chain, read directly from the bytes
// and bounded by the count, as the engine's look-up goes.
inline std::vector<CDBTableDef> TableDefs(const Bytes& file) {
    std::vector<CDBTableDef> tables;
    if (file.size() < kDBHeaderSize) return tables;
    const CDBHeader header =
        CDBHeader::Decode(std::span<const std::uint8_t, kDBHeaderSize>(file.data(), kDBHeaderSize));
    std::uint64_t position = header.firstTable;
    for (int i = 0; i < header.tableCount && position >= kDBHeaderSize &&
                    position + kDBTableDefSize <= file.size();
         ++i) {
        tables.push_back(CDBTableDef::Decode(std::span<const std::uint8_t, kDBTableDefSize>(
            file.data() + position, kDBTableDefSize)));
        position = tables.back().next;
    }
    return tables;
}

// The field names of a table definition, bounded as the engine bounds them.
inline std::vector<std::string> FieldNames(const Bytes& file, const CDBTableDef& table) {
    std::vector<std::string> names;
    std::uint64_t position = table.firstField;
    while (position >= kDBHeaderSize && position + kDBFieldDefSize <= file.size() &&
           names.size() < file.size() / kDBFieldDefSize) {
        const CDBFieldDef field =
            CDBFieldDef::Decode(std::span<const std::uint8_t, kDBFieldDefSize>(
                file.data() + position, kDBFieldDefSize));
        names.push_back(NameText(field.name));
        position = field.next;
    }
    return names;
}

// Reads every record of a table with every named field, bounded by maxRecords
// so that a walk that would not end shows as a failure instead of a hang.
inline CTableWalk WalkTable(CDBFile& database, const std::string& name,
                            const std::vector<std::string>& fields, std::size_t maxRecords) {
    CTableWalk walk;
    walk.name = name;
    CDBTable table;
    walk.openResult = table.Open(database, name);
    if (walk.openResult != DBOK) return walk;
    table.ClearFilter();
    for (int result = table.FindFirst();; result = table.FindNext()) {
        if (result != DBOK || walk.records.size() > maxRecords) {
            walk.endResult = result;
            break;
        }
        std::string line;
        for (const std::string& field : fields) {
            std::string text;
            std::int32_t number = 0;
            table.GetField(field, text);
            table.GetField(field, number);
            line += field + "=" + std::to_string(number) + "/" + text + ";";
        }
        walk.records.push_back(line);
    }
    return walk;
}

}  // namespace dbtest

namespace dbtest {

inline bool IsErrorCode(int code) {
    return code >= DBOK && code <= DBERROR_FATAL && code != DBERROR_FIELDNOTFOUND &&
           code != DBERROR_INVALIDFIELDTYPE && code != DBERROR_INVALIDFIELDLENGTH;
}

// Opens, walks, changes and compacts a database file of any content and checks
// what must hold for every file: each operation ends with an error code of the
// engine; a walk never returns a record twice (so never more records than fit
// in the file); a compaction either refuses or gives a file whose tables walk to
// their end with the same records as the source's tables that walked cleanly.
// Returns what went wrong, or "".
inline std::string CheckDatabaseFile(const Bytes& image) {
    CMessageLog quiet;
    CMemoryDBFileSystem files;
    files.SetContents("f.db", image);
    files.SetContents("g.db", image);
    CDBFile database(files);
    const int opened = database.Open("f.db", 0);
    if (!IsErrorCode(opened)) return "open gave " + std::to_string(opened);
    if (opened != DBOK) return "";
    std::vector<CTableWalk> walks;
    std::vector<std::vector<std::string>> fields;
    for (const CDBTableDef& def : TableDefs(image)) {
        fields.push_back(FieldNames(image, def));
        walks.push_back(WalkTable(database, NameText(def.name), fields.back(), image.size()));
        const CTableWalk& walk = walks.back();
        if (!IsErrorCode(walk.openResult) || !IsErrorCode(walk.endResult)) return "walk code";
        if (walk.records.size() > image.size() / kDBRecordHeaderSize) return "walk repeats";
    }
    // Changes come after every walk: two tables may carry one name.
    for (std::size_t t = 0; t < walks.size(); ++t) {
        CDBTable table;
        if (table.Open(database, walks[t].name) != DBOK || fields[t].empty()) continue;
        const int codes[] = {table.AddNew(),    table.SetField(fields[t][0], "x"),
                             table.Update(),    table.ClearFilter(),
                             table.FindFirst(), table.Delete(),
                             table.FindNext()};
        for (int code : codes) {
            if (!IsErrorCode(code)) return "change code " + std::to_string(code);
        }
    }
    database.Close();
    const int compacted = database.Compact("g.db", "c.db");
    if (!IsErrorCode(compacted)) return "compact gave " + std::to_string(compacted);
    if (compacted != DBOK) return "";
    if (database.Open("c.db", 0) != DBOK) return "compacted file does not open";
    for (std::size_t t = 0; t < walks.size(); ++t) {
        const CTableWalk& before = walks[t];
        if (before.openResult != DBOK || before.endResult != DBERROR_RECORDNOTFOUND) continue;
        const CTableWalk after = WalkTable(database, before.name, fields[t], image.size());
        if (after.endResult != DBERROR_RECORDNOTFOUND || after.records != before.records) {
            return "compacted table " + before.name + " differs";
        }
    }
    return "";
}

}  // namespace dbtest
