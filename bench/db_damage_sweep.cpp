// The damaged-file sweep of the application database: a real Tarnwick.db (bookmarks in folders,
// two mail accounts, a deleted record) damaged in many ways, each from a seed: one to four bytes
// of its structure flipped (the header, the table and field definitions, the record headers),
// the file cut at some length, or both. Each damaged file is opened, its bookmarks exported and
// its mail accounts read, then compacted and read again, as the program does. A damaged file
// must be refused with a message, or read as it was; the sweep counts the files that were read
// without a word but not as they were ("opened with exit 0 but wrong"), before and after the
// compaction.
//
//   build/bench/db_damage_sweep [seeds]     (20000 by default)
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <map>
#include <new>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "appdb/initial_database.h"
#include "appdb/tarnwick_db.h"
#include "foundation/message_box.h"
#include "recorddb/db_layout.h"
#include "recorddb/memory_db_file_system.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr char kFolder[] = "/mem/";

class CCountingBox : public IMessageBox {
public:
    void Show(std::string_view, EMessageIcon) override { ++count; }
    int count = 0;
};

std::string Texts(std::initializer_list<std::string> texts) {
    std::string file;
    for (const std::string& text : texts) file += text + '\0';
    return file;
}

Bytes GoodDatabase() {
    CMemoryDBFileSystem files;
    CTarnwickDB db(files, kFolder);
    db.OpenDatabase();
    CBookmarkTree tree;
    std::int32_t maxIndex = 0;
    db.LoadBookmarks(tree, maxIndex);
    std::string file = Texts({"Tarnwick Bookmarks", "1"});
    file += Texts({"1", "0", "1", "Hosts", "", ""});
    for (int n = 2; n <= 7; ++n) {
        file += Texts({std::to_string(n), "1", "2", "host " + std::to_string(n),
                       "Ping://10.0.0." + std::to_string(n) + "?Timeout=5", "note"});
    }
    file += Texts({"8", "0", "2", "Finger", "Finger://host?Query=x", ""});
    std::istringstream in(file);
    db.ImportBookmarks(tree, in, maxIndex);
    tree.Select(tree.FindItem(4));  // a deleted record stays in the file
    db.DeleteBookmark(tree);
    db.AddMailAccount({"home", "pop.home.test", 110, "joe", "Secret-Word"});
    db.AddMailAccount({"work", "pop.work.test", 995, "ann", "Other-Word"});
    db.CloseDatabase();
    return files.Contents(std::string(kFolder) + CTarnwickDB::kFileName);
}

// What the program reads of the database; "" when it was refused (a message was shown).
std::string Read(CTarnwickDB& db, const CCountingBox& box, const std::string& exportPath) {
    db.OpenDatabase();
    if (!db.IsDatabaseOpen() || box.count > 0) return "";
    CBookmarkTree tree;
    std::int32_t maxIndex = 0;
    db.LoadBookmarks(tree, maxIndex);
    db.ExportBookmarks(tree, exportPath);
    std::ifstream exported(exportPath, std::ios::binary);
    std::string view((std::istreambuf_iterator<char>(exported)), std::istreambuf_iterator<char>());
    std::vector<std::string> accounts;
    db.ListMailAccounts(accounts);
    for (const std::string& name : accounts) {
        CMailAccount account;
        db.GetMailAccount(name, account);
        view += "|" + account.account + "," + account.host + "," + std::to_string(account.port) +
                "," + account.userName + "," + account.password;
    }
    return box.count > 0 || !db.IsDatabaseOpen() ? "" : view;
}

// What each byte of the structure is ("field+17": the 17th byte of a field definition).
std::map<std::size_t, std::string> g_kinds;

// The byte positions that hold the file's structure rather than texts and numbers of records.
std::vector<std::size_t> StructureBytes(const Bytes& image) {
    std::vector<std::size_t> at;
    auto add = [&](std::size_t from, std::size_t count, const char* kind) {
        for (std::size_t i = from; i < from + count && i < image.size(); ++i) {
            at.push_back(i);
            g_kinds[i] = std::string(kind) + "+" + std::to_string(i - from);
        }
    };
    add(0, kDBHeaderSize, "header");
    const CDBHeader header =
        CDBHeader::Decode(std::span<const std::uint8_t, kDBHeaderSize>(image.data(), kDBHeaderSize));
    std::uint32_t table = header.firstTable;
    for (int t = 0; t < header.tableCount && table != 0; ++t) {
        const CDBTableDef def = CDBTableDef::Decode(
            std::span<const std::uint8_t, kDBTableDefSize>(image.data() + table, kDBTableDefSize));
        add(table, kDBTableDefSize, "table");
        for (std::uint32_t field = def.firstField; field != 0;
             field = GetU32(std::span(image).subspan(field), kRecordNext)) {
            add(field, kDBFieldDefSize, "field");
        }
        for (std::uint32_t record = def.firstRecord; record != 0;) {
            add(record, kDBRecordHeaderSize, "record");
            if (record == def.lastRecord) break;
            record = GetU32(std::span(image).subspan(record), kRecordNext);
        }
        table = def.next;
    }
    return at;
}

}  // namespace

int main(int argc, char** argv) {
    const long seeds = argc > 1 ? std::atol(argv[1]) : 20000;
    const std::string exportPath = "/tmp/tarnwick-damage-sweep-" + std::to_string(getpid());
    const Bytes good = GoodDatabase();
    const std::vector<std::size_t> structure = StructureBytes(good);
    const std::string path = std::string(kFolder) + CTarnwickDB::kFileName;
    std::string reference;
    {
        CMemoryDBFileSystem files;
        files.SetContents(path, good);
        CCountingBox box;
        SetMessageBox(&box);
        CTarnwickDB db(files, kFolder);
        reference = Read(db, box, exportPath);
    }
    long refused = 0, intact = 0, wrong = 0, compactedWrong = 0, outOfMemory = 0;
    for (long seed = 0; seed < seeds; ++seed) {
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        Bytes damaged = good;
        const int kind = static_cast<int>(random() % 3);  // flips, a cut, both
        if (kind != 1) {
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
                damaged[structure[random() % structure.size()]] ^=
                    static_cast<std::uint8_t>(1 + random() % 255);
            }
        }
        if (kind != 0) damaged.resize(random() % damaged.size());
        CMemoryDBFileSystem files;
        files.SetContents(path, damaged);
        CCountingBox box;
        SetMessageBox(&box);
        CTarnwickDB db(files, kFolder);
        std::string view;
        try {
            view = Read(db, box, exportPath);
        } catch (const std::bad_alloc&) {  // a count from the file taken for memory to reserve
            ++outOfMemory;
            continue;
        }
        if (view.empty()) {
            ++refused;
            continue;
        }
        ++(view == reference ? intact : wrong);
        if (view != reference && std::getenv("SWEEP_SHOW")) {
            std::printf("seed %ld kind %d:", seed, kind);
            for (std::size_t i = 0; i < good.size(); ++i) {
                if (i < damaged.size() && damaged[i] != good[i]) {
                    std::printf(" %s", g_kinds[i].c_str());
                }
            }
            if (damaged.size() < good.size()) std::printf(" cut %zu", damaged.size());
            std::printf("\n");
        }
        db.CompactDatabase();
        db.CloseDatabase();
        CTarnwickDB again(files, kFolder);
        const std::string compacted = box.count == 0 ? Read(again, box, exportPath) : "";
        if (!compacted.empty() && compacted != reference && view == reference) ++compactedWrong;
    }
    SetMessageBox(nullptr);
    std::remove(exportPath.c_str());
    std::printf("damaged files: %ld (structure bytes: %zu of %zu)\n", seeds, structure.size(),
                good.size());
    std::printf("refused with a message: %ld\nread as they were: %ld\n", refused, intact);
    std::printf("opened with exit 0 but wrong: %ld\n", wrong);
    std::printf("ended by running out of memory: %ld\n", outOfMemory);
    std::printf("read as they were, wrong after the compaction: %ld\n", compactedWrong);
    return 0;
}
