// Benchmark: 10,000 bookmarks in 200 folders, stored in Tarnwick.db and in an
// SQLite file with an index on the bookmark index, in the same run. Measured:
// the import of a bookmarks file into an empty database against SQLite's inserts
// in one transaction, loading the bookmark tree model from each, 1,000 look-ups
// of a bookmark's parameters and notes by "Index" (what selecting a tree item
// does), and the export of every bookmark to a bookmarks file against a select
// written out in the same format. Prints the median of several rounds and the
// ratio Tarnwick / SQLite side by side; the load is also timed at a quarter and
// at half the size to show how it grows. For the export it also prints what each
// side read from its files and how far its memory rose, alone and with the
// database opened and the tree loaded first, as `tarnwick-cli --export-bookmarks`
// does.
//
//   bookmarks_bench [BOOKMARKS] [ROUNDS]     defaults 10000 and 5
//   bookmarks_bench --export-run tarnwick|sqlite FOLDER    (the bench's own export runs)
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "appdb/initial_database.h"
#include "appdb/tarnwick_db.h"
#include "bookmarks/bookmark_file.h"
#include "bookmarks/bookmark_tree.h"
#include "recorddb/memory_db_file_system.h"

namespace {

constexpr int kFolders = 200;
constexpr int kLookUps = 1000;

// The folders first, then the bookmarks, spread over the folders.
std::vector<CBookmarkRecord> MakeBookmarks(int count) {
    std::vector<CBookmarkRecord> all;
    for (int f = 1; f <= kFolders; ++f)
        all.push_back({f, 0, 1, "Folder " + std::to_string(f), "", ""});
    for (int b = 0; b < count; ++b) {
        const std::int32_t index = kFolders + 1 + b;
        all.push_back(
            {index, 1 + b % kFolders, 2, "host-" + std::to_string(b) + ".example",
             "Ping://10.0." + std::to_string(b % 256) + ".1?Timeout=5?Delay=1000?Packets=4",
             "notes of bookmark " + std::to_string(b)});
    }
    return all;
}

// Tarnwick.db written in memory (no flush per record), then put in the folder.
void WriteTarnwickDb(const std::vector<CBookmarkRecord>& all, const std::string& folder) {
    CMemoryDBFileSystem files;
    CTarnwickDB db(files, "/");
    db.OpenDatabase();
    CDBTable table;
    table.Open(db, "Bookmark");
    for (const CBookmarkRecord& b : all) CTarnwickDB::AppendBookmarkRecord(table, b);
    table.Close();
    db.CloseDatabase();
    const CMemoryDBFileSystem::Bytes bytes = files.Contents("/Tarnwick.db");
    std::ofstream(folder + "/Tarnwick.db", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The records as a bookmarks file (folders first, so that every parent comes first).
void WriteBookmarkFile(const std::vector<CBookmarkRecord>& all, const std::string& path) {
    std::string bytes;
    AppendFileText(bytes, kBookmarkFileMark);
    AppendFileText(bytes, kBookmarkFileVersion);
    for (const CBookmarkRecord& b : all) {
        for (std::int32_t number : {b.index, b.parent, b.type})
            AppendFileText(bytes, std::to_string(number));
        for (const std::string* text : {&b.label, &b.parameters, &b.notes})
            AppendFileText(bytes, *text);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error);
        std::exit(1);
    }
}

void WriteSqlite(const std::vector<CBookmarkRecord>& all, const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    Exec(db,
         "CREATE TABLE bookmark (idx INTEGER, parent INTEGER, type INTEGER, label TEXT, "
         "parameters TEXT, notes TEXT); CREATE INDEX bookmark_idx ON bookmark (idx); BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO bookmark VALUES (?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (const CBookmarkRecord& b : all) {
        sqlite3_bind_int(insert, 1, b.index);
        sqlite3_bind_int(insert, 2, b.parent);
        sqlite3_bind_int(insert, 3, b.type);
        sqlite3_bind_text(insert, 4, b.label.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, b.parameters.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, b.notes.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The same tree the program builds: the root, then every row under its parent.
std::size_t LoadSqliteTree(const std::string& path, CBookmarkTree& tree) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT idx, parent, type, label FROM bookmark ORDER BY rowid", -1,
                       &select, nullptr);
    tree.InsertItem(nullptr, "Tarnwick Bookmarks", CBookmarkTree::kClosedFolder, 0, true);
    while (sqlite3_step(select) == SQLITE_ROW) {
        const std::int32_t index = sqlite3_column_int(select, 0);
        CBookmarkItem* parent = tree.FindItem(sqlite3_column_int(select, 1));
        const int image = sqlite3_column_int(select, 2) == 1 ? CBookmarkTree::kClosedFolder
                                                             : CBookmarkTree::kBookmark;
        if (parent && !tree.FindItem(index)) {
            tree.InsertItem(parent, reinterpret_cast<const char*>(sqlite3_column_text(select, 3)),
                            image, index);
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return tree.Count();
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void ExportSqlite(const std::string& path, const std::string& target);

// A number of this process's /proc/self file after its name ("rchar:", "VmHWM:").
long long ProcValue(const char* file, const char* name) {
    std::ifstream in(file);
    std::string word;
    long long value = 0;
    while (in >> word) {
        if (word == name) {
            in >> value;
            return value;
        }
    }
    return -1;
}

// What a process of its own read through system calls and how far its resident memory
// rose over what it held before, first for the database opened, the tree loaded and the
// export, then for a second export alone (what the load freed is given back to the
// system first, so that the export cannot hide in it).
struct CUsage {
    double readMB = 0, peakMiB = 0;
};

CUsage Since(long long read, long long resident) {
    return {(ProcValue("/proc/self/io", "rchar:") - read) / 1e6,
            (ProcValue("/proc/self/status", "VmHWM:") - resident) / 1024.0};
}

// Runs in the process that `bookmarks_bench --export-run tarnwick|sqlite FOLDER` starts.
int ExportRun(const std::string& side, const std::string& folder) {
    const std::string target = folder + "/usage-" + side + ".cbm";
    const std::string lite = folder + "/bookmarks.sqlite";
    long long read = ProcValue("/proc/self/io", "rchar:");
    long long resident = ProcValue("/proc/self/status", "VmRSS:");
    CTarnwickDB db(PosixDBFileSystem(), folder + "/");
    CBookmarkTree tree;
    std::int32_t maxIndex = 0;
    if (side == "tarnwick") {
        db.OpenDatabase();
        db.LoadBookmarks(tree, maxIndex);
        db.ExportBookmarks(tree, target);
    } else {
        LoadSqliteTree(lite, tree);
        ExportSqlite(lite, target);
    }
    const CUsage run = Since(read, resident);
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    read = ProcValue("/proc/self/io", "rchar:");
    resident = ProcValue("/proc/self/status", "VmRSS:");
    if (side == "tarnwick") {
        db.ExportBookmarks(tree, target);
    } else {
        ExportSqlite(lite, target);
    }
    const CUsage alone = Since(read, resident);
    std::remove(target.c_str());
    std::printf("%f %f %f %f\n", run.readMB, run.peakMiB, alone.readMB, alone.peakMiB);
    return 0;
}

// Both sides' export runs, each in a process of its own.
void PrintExportUsage(const std::string& folder) {
    CUsage usage[2][2];
    const char* sides[] = {"tarnwick", "sqlite"};
    for (int side = 0; side < 2; ++side) {
        const std::string command =
            "/proc/" + std::to_string(getpid()) + "/exe --export-run " + sides[side] + " " + folder;
        std::FILE* pipe = popen(command.c_str(), "r");
        CUsage* runs = usage[side];
        if (!pipe || std::fscanf(pipe, "%lf %lf %lf %lf", &runs[0].readMB, &runs[0].peakMiB,
                                 &runs[1].readMB, &runs[1].peakMiB) != 4) {
            std::fprintf(stderr, "the export run failed\n");
            std::exit(2);
        }
        pclose(pipe);
    }
    const char* what[] = {"  open, load the tree, export", "  the export alone"};
    for (int run = 0; run < 2; ++run) {
        std::printf("%-34s tarnwick read %6.1f MB, peak +%5.1f MiB   sqlite read %6.1f MB, peak "
                    "+%5.1f MiB\n",
                    what[run], usage[0][run].readMB, usage[0][run].peakMiB, usage[1][run].readMB,
                    usage[1][run].peakMiB);
    }
}

struct CTimes {
    double tarnwick, sqlite;
};

CTimes TimeLoads(const std::string& folder, std::size_t expected, int rounds) {
    std::vector<double> ours, theirs;
    for (int r = 0; r < rounds; ++r) {
        ours.push_back(Seconds([&] {
            CTarnwickDB db(PosixDBFileSystem(), folder + "/");
            db.OpenDatabase();
            CBookmarkTree tree;
            std::int32_t maxIndex = 0;
            db.LoadBookmarks(tree, maxIndex);
            if (tree.Count() != expected) std::exit(2);
        }));
        theirs.push_back(Seconds([&] {
            CBookmarkTree tree;
            if (LoadSqliteTree(folder + "/bookmarks.sqlite", tree) != expected) std::exit(2);
        }));
    }
    return {Median(ours), Median(theirs)};
}

CTimes TimeLookUps(const std::string& folder, const std::vector<std::int32_t>& indexes,
                   int rounds) {
    std::vector<double> ours, theirs;
    CTarnwickDB db(PosixDBFileSystem(), folder + "/");
    db.OpenDatabase();
    sqlite3* lite = nullptr;
    sqlite3_open_v2((folder + "/bookmarks.sqlite").c_str(), &lite, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(lite, "SELECT parameters, notes FROM bookmark WHERE idx = ?", -1, &select,
                       nullptr);
    std::size_t ourBytes = 0, theirBytes = 0;
    for (int r = 0; r < rounds; ++r) {
        ours.push_back(Seconds([&] {
            for (std::int32_t index : indexes) {
                std::string parameters, notes;
                db.GetBookmarkDetails(index, parameters, notes);
                ourBytes += parameters.size() + notes.size();
            }
        }));
        theirs.push_back(Seconds([&] {
            for (std::int32_t index : indexes) {
                sqlite3_bind_int(select, 1, index);
                if (sqlite3_step(select) == SQLITE_ROW) {
                    theirBytes +=
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)))
                            .size();
                    theirBytes +=
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)))
                            .size();
                }
                sqlite3_reset(select);
            }
        }));
    }
    sqlite3_finalize(select);
    sqlite3_close(lite);
    if (ourBytes != theirBytes) {
        std::fprintf(stderr, "the look-ups found different bookmarks\n");
        std::exit(2);
    }
    return {Median(ours), Median(theirs)};
}

CTimes TimeImports(const std::vector<CBookmarkRecord>& all, int rounds) {
    char pattern[] = "/tmp/tarnwick-bookmarks-import-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string file = folder + "/import.cbm";
    const std::string lite = folder + "/import.sqlite";
    WriteBookmarkFile(all, file);
    std::vector<double> ours, theirs;
    for (int r = 0; r < rounds; ++r) {
        std::remove((folder + "/Tarnwick.db").c_str());
        std::remove(lite.c_str());
        CBookmarkTree tree;
        ours.push_back(Seconds([&] {
            CTarnwickDB db(PosixDBFileSystem(), folder + "/");
            db.OpenDatabase();
            std::int32_t maxIndex = 0;
            db.LoadBookmarks(tree, maxIndex);
            db.ImportBookmarks(tree, file, maxIndex);
        }));
        // The imported folder, the file's items and the root.
        if (tree.Count() != all.size() + 2) std::exit(2);
        theirs.push_back(Seconds([&] { WriteSqlite(all, lite); }));
    }
    for (const std::string& name : {std::string("/Tarnwick.db"), std::string("/import.cbm"),
                                    std::string("/import.sqlite")}) {
        std::remove((folder + name).c_str());
    }
    rmdir(folder.c_str());
    return {Median(ours), Median(theirs)};
}

// Every row in the bookmarks file format, in record order, as a select gives them.
void ExportSqlite(const std::string& path, const std::string& target) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT idx, parent, type, label, parameters, notes FROM bookmark "
                       "ORDER BY rowid",
                       -1, &select, nullptr);
    std::FILE* out = std::fopen(target.c_str(), "wb");
    std::string bytes;
    AppendFileText(bytes, kBookmarkFileMark);
    AppendFileText(bytes, kBookmarkFileVersion);
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int column = 0; column < 3; ++column)
            AppendFileText(bytes, std::to_string(sqlite3_column_int(select, column)));
        for (int column = 3; column < 6; ++column)
            AppendFileText(bytes, reinterpret_cast<const char*>(sqlite3_column_text(select, column)));
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        bytes.clear();
    }
    std::fclose(out);
    sqlite3_finalize(select);
    sqlite3_close(db);
}

CTimes TimeExports(const std::string& folder, int rounds) {
    const std::string ourFile = folder + "/export.cbm";
    const std::string theirFile = folder + "/export-sqlite.cbm";
    std::vector<double> ours, theirs;
    CTarnwickDB db(PosixDBFileSystem(), folder + "/");
    db.OpenDatabase();
    CBookmarkTree tree;
    std::int32_t maxIndex = 0;
    db.LoadBookmarks(tree, maxIndex);
    for (int r = 0; r < rounds; ++r) {
        ours.push_back(Seconds([&] { db.ExportBookmarks(tree, ourFile); }));
        theirs.push_back(Seconds([&] { ExportSqlite(folder + "/bookmarks.sqlite", theirFile); }));
    }
    std::ifstream a(ourFile, std::ios::binary), b(theirFile, std::ios::binary);
    const std::string ourBytes{std::istreambuf_iterator<char>(a), {}};
    const std::string theirBytes{std::istreambuf_iterator<char>(b), {}};
    // The same records, ours in the tree's order, theirs in record order.
    if (ourBytes.size() != theirBytes.size()) {
        std::fprintf(stderr, "the exports differ\n");
        std::exit(2);
    }
    std::remove(ourFile.c_str());
    std::remove(theirFile.c_str());
    return {Median(ours), Median(theirs)};
}

std::string MakeFolder(int count) {
    char pattern[] = "/tmp/tarnwick-bookmarks-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::vector<CBookmarkRecord> all = MakeBookmarks(count);
    WriteTarnwickDb(all, folder);
    WriteSqlite(all, folder + "/bookmarks.sqlite");
    return folder;
}

void RemoveFolder(const std::string& folder) {
    std::remove((folder + "/Tarnwick.db").c_str());
    std::remove((folder + "/bookmarks.sqlite").c_str());
    rmdir(folder.c_str());
}

void PrintRow(const char* what, const CTimes& times) {
    std::printf("%-34s tarnwick %9.3f ms   sqlite %9.3f ms   ratio %6.2f\n", what,
                times.tarnwick * 1000, times.sqlite * 1000, times.tarnwick / times.sqlite);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--export-run") return ExportRun(argv[2], argv[3]);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    for (int size : {count / 4, count / 2}) {
        const std::string folder = MakeFolder(size);
        const std::string what = "load " + std::to_string(size) + " bookmarks";
        PrintRow(what.c_str(), TimeLoads(folder, size + kFolders + 1, rounds));
        RemoveFolder(folder);
    }
    const std::string imported = "import of " + std::to_string(count) + " bookmarks";
    PrintRow(imported.c_str(), TimeImports(MakeBookmarks(count), rounds));
    const std::string folder = MakeFolder(count);
    const std::string what = "load " + std::to_string(count) + " bookmarks";
    PrintRow(what.c_str(), TimeLoads(folder, count + kFolders + 1, rounds));
    std::mt19937 random(7);
    std::vector<std::int32_t> indexes;
    for (int i = 0; i < kLookUps; ++i) indexes.push_back(1 + random() % (count + kFolders));
    PrintRow("1000 look-ups by Index", TimeLookUps(folder, indexes, rounds));
    const std::string exported = "export of " + std::to_string(count) + " bookmarks";
    PrintRow(exported.c_str(), TimeExports(folder, rounds));
    PrintExportUsage(folder);
    RemoveFolder(folder);
    return 0;
}
