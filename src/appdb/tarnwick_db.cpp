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
        ShowLastError();
        return;
    }
    OpenCursors();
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

void CTarnwickDB::OpenCursors() {
    if (m_mailCursor.Open(*this, "MailAccount") != DBOK ||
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
    // The database stays open, and so held, until the compacted copy is in its
    // place; that is one rename. The previous file keeps the name Tarnwick.db1.
    m_open = false;
    m_mailCursor.Close();
    m_connectionCursor.Close();
    const std::string database = PathOf(kFileName);
    const std::string compacted = PathOf(kCompactedName);
    const std::string backup = PathOf(kBackupName);
    std::unique_ptr<IDBStream> copy;
    if (CompactInto(compacted, copy) != DBOK) {
        ShowLastError();
        OpenCursors();  // the database file is as it was
        return;
    }
    char text[1024];
    int systemError = 0;
    int cause = kFileCauseNone;
    if (Files().Exists(backup)) {
        if (cause = Files().Remove(backup, systemError); cause != kFileCauseNone) {
            std::snprintf(text, sizeof text, "Internal Error: (%d, %d, %s)", cause, systemError,
                          backup.c_str());
        }
    }
    const std::pair<const std::string*, const std::string*> steps[] = {{&database, &backup},
                                                                       {&compacted, &database}};
    for (const auto& [from, to] : steps) {
        if (cause != kFileCauseNone) break;
        cause = from == &database ? Files().Link(*from, *to, systemError)
                                  : Files().Rename(*from, *to, systemError);
        if (cause != kFileCauseNone) {
            std::snprintf(text, sizeof text, "Internal Error: (%d, %d, %s, %s)", cause,
                          systemError, from->c_str(), to->c_str());
        }
    }
    if (cause != kFileCauseNone) {
        ShowMessageBox(text, EMessageIcon::None);
        copy.reset();
        Files().Remove(compacted, systemError);
        OpenCursors();
        return;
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
