#include "appdb/tarnwick_db.h"

#include <cstdio>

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
    // A missing file is made with empty tables; when that fails, opening it fails.
    if (!Files().Exists(path)) CreateInitialDatabase(Files(), path);
    if (Open(path, 0) != DBOK) {
        ShowLastError();
        return;
    }
    if (m_mailCursor.Open(*this, "MailAccount") != DBOK ||
        m_connectionCursor.Open(*this, "RAS") != DBOK) {
        ShowLastError();
        Close();
        return;
    }
    m_open = true;
}

void CTarnwickDB::CloseDatabase() {
    if (!m_open) return;
    m_open = false;
    m_mailCursor.Close();
    m_connectionCursor.Close();
    if (IsOpen()) Close();
}

void CTarnwickDB::CompactDatabase() {
    CloseDatabase();
    const std::string database = PathOf(kFileName);
    const std::string compacted = PathOf(kCompactedName);
    const std::string backup = PathOf(kBackupName);
    char text[1024];
    if (Compact(database, compacted) != DBOK) {
        ShowLastError();
        OpenDatabase();  // the database file is as it was
        return;
    }
    int systemError = 0;
    if (Files().Exists(backup)) {
        if (int cause = Files().Remove(backup, systemError); cause != kFileCauseNone) {
            std::snprintf(text, sizeof text, "Internal Error: (%d, %d, %s)", cause, systemError,
                          backup.c_str());
            ShowMessageBox(text, EMessageIcon::None);
            OpenDatabase();
            return;
        }
    }
    const std::pair<const std::string*, const std::string*> renames[] = {{&database, &backup},
                                                                         {&compacted, &database}};
    for (const auto& [from, to] : renames) {
        if (int cause = Files().Rename(*from, *to, systemError); cause != kFileCauseNone) {
            std::snprintf(text, sizeof text, "Internal Error: (%d, %d, %s, %s)", cause, systemError,
                          from->c_str(), to->c_str());
            ShowMessageBox(text, EMessageIcon::None);
            // Reopened only while "Tarnwick.db" is still the previous file.
            if (from == &database) OpenDatabase();
            return;
        }
    }
    OpenDatabase();
}

void CTarnwickDB::Fail() {
    ShowLastError();
    CloseDatabase();
}

bool CTarnwickDB::OpenTable(CDBTable& table, std::string_view name) {
    if (!m_open) return false;
    if (table.Open(*this, name) == DBOK) return true;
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
