#include "appdb/tarnwick_db.h"

#include <cstdio>
#include <memory>

#include "appdb/initial_database.h"
#include "foundation/message_box.h"

CTarnwickDB::CTarnwickDB(IDBFileSystem& files, std::string folder)
    : CDBFile(files), m_folder(std::move(folder)) {}

CTarnwickDB::~CTarnwickDB() {
    CloseDatabase();
}

void CTarnwickDB::OpenDatabase() {
    if (m_open) return;
    const std::string path = PathOf(kFileName);
    // A missing file is made with empty tables, unless what is left of a
    // compaction shows that there was one; when that fails, opening it fails.
    if (!Files().Exists(path)) {
        const bool leftOver =
            Files().Exists(PathOf(kBackupName)) || Files().Exists(PathOf(kCompactedName));
        if (leftOver && !Recovered()) return;
        if (!leftOver) CreateInitialDatabase(Files(), path);
    }
    if (Open(path, 0) != DBOK) {
        ShowOpenFailure(path);
        return;
    }
    // Held now, so no compaction runs: a copy beside it is what a kill left, older than the
    // database, and is never to be taken for it.
    int ignored = 0;
    if (Files().Exists(PathOf(kCompactedName))) Files().Remove(PathOf(kCompactedName), ignored);
    OpenCursors();
}

void CTarnwickDB::ShowOpenFailure(const std::string& path) {
    const long holder = GetError() == DBERROR_CANNOTOPEN ? Files().Holder(path) : -1;
    if (holder < 0) {
        ShowLastError();
        return;
    }
    std::string text = std::string(DBErrorText(DBERROR_CANNOTOPEN)) +
                       ": Tarnwick.db is in use by another Tarnwick";
    if (holder > 0) text += " (process " + std::to_string(holder) + ")";
    ShowMessageBox(text, EMessageIcon::None);
    SetError(DBOK);
}

bool CTarnwickDB::Recovered() {
    const std::string path = PathOf(kFileName);
    const std::string compacted = PathOf(kCompactedName);
    const std::string backup = PathOf(kBackupName);
    if (IsCompleteCopy(compacted)) {
        int systemError = 0;
        if (Files().Rename(compacted, path, systemError) == kFileCauseNone) {
            ShowMessageBox("Tarnwick.db was missing; it was made again from the complete "
                           "compacted copy Tarnwick.dbc",
                           EMessageIcon::Exclamation);
            return true;
        }
    }
    if (Files().Exists(backup)) {
        ShowMessageBox("Tarnwick.db is missing, but its backup Tarnwick.db1 is there: the "
                       "database stays closed. Rename Tarnwick.db1 to Tarnwick.db to use the "
                       "backup, or remove it to start with an empty database",
                       EMessageIcon::Stop);
    } else if (Files().Exists(compacted)) {
        ShowMessageBox("Tarnwick.db is missing, and Tarnwick.dbc is an incomplete compacted "
                       "copy: the database stays closed. Remove Tarnwick.dbc to start with an "
                       "empty database",
                       EMessageIcon::Stop);
    }
    return false;
}

bool CTarnwickDB::IsCompleteCopy(const std::string& path) {
    // A compaction writes the header last: a copy cut short does not open.
    CDBFile copy(Files());
    return Files().Exists(path) && copy.Open(path, 0) == DBOK;
}

bool CTarnwickDB::HasItsFields() {
    for (const CDBTableSchema& schema : TarnwickTables()) {
        CDBTable table;
        if (table.Open(*this, schema.name) != DBOK) return false;
        for (const CDBFieldSchema& field : schema.fields) {
            if (!table.HasField(field.name) ? !IsLaterField(field.name)
                                            : table.IsScrambled(field.name) != field.scrambled) {
                SetError(DBERROR_DBCORRUPTED);
                return false;
            }
        }
    }
    return true;
}

void CTarnwickDB::OpenCursors() {
    // A table that lacks a field the program reads (a damaged name), or keeps it otherwise
    // scrambled, would be read wrong without a word: the file is taken for damaged.
    if (!HasItsFields() || m_mailCursor.Open(*this, "MailAccount") != DBOK ||
        m_connectionCursor.Open(*this, "RAS") != DBOK) {
        ShowLastError();
        Close();
        return;
    }
    m_open = true;
}

void CTarnwickDB::CloseDatabase() {
    m_passwords.ForgetCache();
    if (!m_open) return;
    m_open = false;
    m_mailCursor.Close();
    m_connectionCursor.Close();
    if (IsOpen()) Close();
}

void CTarnwickDB::CompactDatabase() {
    OpenDatabase();
    if (!m_open) return;
    // The database stays open, and so held, until the compacted copy is in its place. The
    // previous file becomes the backup Tarnwick.db1 only once the copy is in place, so every
    // step that fails leaves the old backup as it was. A symbolic link as Tarnwick.db is
    // followed: the file it names is replaced, beside its own copy and backup.
    m_open = false;
    m_mailCursor.Close();
    m_connectionCursor.Close();
    const std::string database = Files().Resolve(PathOf(kFileName));
    const std::string folder = database.substr(0, database.rfind('/') + 1);
    const std::string compacted = folder + kCompactedName;
    const std::string backup = folder + kBackupName;
    const std::string previous = folder + kPreviousName;
    std::unique_ptr<IDBStream> copy;
    if (CompactInto(compacted, copy) != DBOK) {
        ShowLastError();
        OpenCursors();  // the database file is as it was
        return;
    }
    char text[1024];
    int systemError = 0;
    auto failed = [&](int cause, const std::string& from, const std::string& to) {
        if (cause == kFileCauseNone) return false;
        std::snprintf(text, sizeof text, "Internal Error: (%d, %d, %s, %s)", cause, systemError,
                      from.c_str(), to.c_str());
        ShowMessageBox(text, EMessageIcon::None);
        return true;
    };
    // A second name of the file that a kill left from an earlier compaction goes first.
    int ignored = 0;
    if (Files().Exists(previous)) Files().Remove(previous, ignored);
    if (failed(Files().Link(database, previous, systemError), database, previous) ||
        failed(Files().Rename(compacted, database, systemError), compacted, database)) {
        copy.reset();
        Files().Remove(compacted, ignored);
        Files().Remove(previous, ignored);
        OpenCursors();
        return;
    }
    // The copy is the database now; the previous file is a file of its own.
    if (failed(Files().Rename(previous, backup, systemError), previous, backup)) {
        Files().Remove(previous, ignored);  // the old backup stays
    }
    if (Adopt(std::move(copy)) != DBOK) {
        ShowLastError();
        return;
    }
    OpenCursors();
}

void CTarnwickDB::Fail() {
    ShowLastError();
    CloseDatabase();
}

bool CTarnwickDB::OpenTable(CDBTable& table, std::string_view name) {
    if (!m_open) return false;
    if (table.Open(*this, name) == DBOK) {
        // Bookmarks are looked up by "Index": the file keeps a map of it.
        if (name == "Bookmark" && table.HasField("Index")) table.IndexBy("Index");
        return true;
    }
    Fail();
    return false;
}

bool CTarnwickDB::Found(int result) {
    if (result == DBOK) return true;
    if (result != DBERROR_RECORDNOTFOUND) Fail();
    return false;
}

bool CTarnwickDB::Stored(int result) {
    if (result == DBOK) return true;
    Fail();
    return false;
}

bool CTarnwickDB::FindBookmark(CDBTable& table, std::int32_t index) {
    table.ClearFilter();
    table.SetFilter("Index", index);
    return Found(table.FindFirst());
}

bool CTarnwickDB::FindAccount(CDBTable& table, std::string_view tableName,
                              const std::string& account) {
    if (!OpenTable(table, tableName)) return false;
    table.ClearFilter();
    table.SetFilter("Account", account);
    return Found(table.FindFirst());
}
