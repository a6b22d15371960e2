// CTarnwickDB: the mail accounts, their mailbox counters and the dial-up
// connections they need. The password is kept in the desktop's keyring where
// one answers (the field then holds a marker, see mail_passwords.h), else in its
// field, stored scrambled (the field carries the scramble flag); it is never
// written to the mail log.
#include <algorithm>

#include "appdb/new_mail.h"
#include "appdb/record_fields.h"
#include "appdb/tarnwick_db.h"
#include "foundation/message_box.h"
#include "foundation/program_trace.h"
#include "foundation/result_columns.h"
#include "foundation/text_compare.h"
#include "platform/local_time.h"

namespace {

using CField = CRecordField<CMailAccount>;
// What the user gives of an account: "Account" first, which names it.
const CField kAccountFields[] = {
    {"Account", &CMailAccount::account},   {"Host", &CMailAccount::host},
    {"Port", &CMailAccount::port},         {"Username", &CMailAccount::userName},
    {"Password", &CMailAccount::password}, {"Security", &CMailAccount::security, true},
};
// What the mail checker keeps of its mailbox.
const CField kCounterFields[] = {
    {"MailBoxMessages", &CMailAccount::messages},
    {"MailBoxSize", &CMailAccount::size},
    {"MailBoxMessagesConfirmed", &CMailAccount::confirmedMessages},
    {"MailBoxSizeConfirmed", &CMailAccount::confirmedSize},
};

// Works on the record that the caller has begun with AddNew or found, and leaves the storing to
// the caller's Update. The mailbox counters are not in kAccountFields, so editing an account does
// not touch them.
void SetAccountFields(CDBTable& table, const CMailAccount& details) {
    WriteRecord<CMailAccount>(table, kAccountFields, details);
}

// Whether the table can hold the account's security; a message box says when it cannot.
bool KeepsSecurity(const CDBTable& table, const CMailAccount& details) {
    // A plain account loses nothing in a file without the field, because reading such a file gives
    // kMailPlain again. Only a TLS choice needs the field.
    if (details.security == kMailPlain || table.HasField("Security")) return true;
    ShowMessageBox("Cannot store the mail account " + details.account +
                       " with TLS: this database has no \"Security\" field",
                   EMessageIcon::Exclamation);
    return false;
}

// Whether every text of the account fits its field; a message box names the first that does
// not, so that nothing is stored cut (a password cut short fails the login later).
bool FitsFields(const CDBTable& table, const CMailAccount& details) {
    // Only texts can be cut, so the port and the security are not checked. The password is
    // measured as the user gave it, before FieldValue decides what goes into the field.
    const std::pair<const char*, const std::string*> texts[] = {{"Account", &details.account},
                                                                {"Host", &details.host},
                                                                {"Username", &details.userName},
                                                                {"Password", &details.password}};
    for (const auto& [field, text] : texts) {
        const std::uint32_t length = table.FieldLength(field);
        // A length of 0 sets no limit here. A text that fills its field passes: with a length of
        // 255, 255 bytes are stored and 256 are refused.
        if (length == 0 || text->size() <= length) continue;
        ShowMessageBox("Cannot store the mail account: its " + std::string(field) + " is " +
                           std::to_string(text->size()) + " bytes long, at most " +
                           std::to_string(length) + " fit",
                       EMessageIcon::Exclamation);
        return false;
    }
    return true;
}

// Sets the confirmed counters of the current record to its counters.
void ConfirmCounters(CDBTable& table) {
    // Reads and writes whatever record the table stands on; nothing is stored until the caller's
    // Update.
    std::int32_t messages = 0, size = 0;
    table.GetField("MailBoxMessages", messages);
    table.GetField("MailBoxSize", size);
    table.SetField("MailBoxMessagesConfirmed", messages);
    table.SetField("MailBoxSizeConfirmed", size);
}

}  // namespace

// The password comes out as the field holds it, which may be the keyring marker. A caller that
// needs the real one goes on to ResolvePassword; the new mail list does not need it.
void CTarnwickDB::ReadMailAccount(CDBTable& table, CMailAccount& account) {
    account.security = kMailPlain;  // what a file without the "Security" field holds
    ReadRecord<CMailAccount>(table, kAccountFields, account);
    ReadRecord<CMailAccount>(table, kCounterFields, account);
}

// The table must still stand on the account's record: when Resolve returns true, reading the
// password becomes a write too, and the marker replaces what the field held.
void CTarnwickDB::ResolvePassword(CDBTable& table, CMailAccount& account) {
    if (!m_passwords.Resolve(account)) return;
    table.SetField("Password", std::string(CMailPasswords::kKeyringMarker));
    Stored(table.Update());
}

CMailPasswords::EPlace CTarnwickDB::MailPasswordPlace(const std::string& account) {
    CDBTable table;
    std::string field;
    // With an empty or unknown name the field text stays empty, and Place is asked about that.
    if (!account.empty() && FindAccount(table, "MailAccount", account)) {
        table.GetField("Password", field);
    }
    return m_passwords.Place(field);
}

// Without a log, or with a closed one, the text is dropped, so callers need no check of their own.
void CTarnwickDB::WriteMailLog(std::string_view text) {
    if (m_mailLog && m_mailLog->IsOpen()) m_mailLog->Write(text);
}

void CTarnwickDB::ListMailAccounts(std::vector<std::string>& list) {
    // Emptied before the table is opened, so a failed open gives an empty list and not the
    // caller's old one.
    list.clear();
    CDBTable table;
    if (!OpenTable(table, "MailAccount")) return;
    table.ClearFilter();
    int result = table.FindFirst();
    for (; result == DBOK; result = table.FindNext()) {
        std::string account;
        table.GetField("Account", account);
        list.push_back(account);
    }
    // The loop stops at the end of the table as well as on an error, so the last result goes to
    // Found, which takes a plain end without a message.
    Found(result);
}

// An unknown account leaves details as the caller filled it. The counters are not read here, so
// those in details stay too.
void CTarnwickDB::GetMailAccount(const std::string& account, CMailAccount& details) {
    CDBTable table;
    if (account.empty() || !FindAccount(table, "MailAccount", account)) return;
    // The account keeps the name it was asked by.
    details.security = kMailPlain;  // what a file without the "Security" field holds
    // Leaves out "Account", which must therefore stay the first entry of kAccountFields.
    ReadRecord<CMailAccount>(table, std::span(kAccountFields).subspan(1), details);
    CMailAccount keyed = details;  // the keyring knows the account by its stored name
    keyed.account = account;
    ResolvePassword(table, keyed);
    // Only the password is taken back from the keyed copy; the name in details is not changed.
    details.password = keyed.password;
}

bool CTarnwickDB::AddMailAccount(const CMailAccount& details) {
    CDBTable table;
    if (details.account.empty() || !OpenTable(table, "MailAccount")) return false;
    // Both checks ask the open table about its fields, and both come before FieldValue and AddNew,
    // so a refused account leaves nothing behind.
    if (!FitsFields(table, details) || !KeepsSecurity(table, details)) return false;
    CMailAccount stored = details;
    // The changed password goes into a copy; the caller's details keep the one the user typed.
    stored.password = m_passwords.FieldValue(details);
    if (!Stored(table.AddNew())) return false;
    SetAccountFields(table, stored);
    return Stored(table.Update());
}

// The account is found by details.account, so this changes everything the user gives except the
// name.
bool CTarnwickDB::UpdateMailAccount(const CMailAccount& details) {
    CDBTable table;
    if (details.account.empty()) return false;
    // Checked before the search: a name longer than its field would find the one it is cut to.
    if (!OpenTable(table, "MailAccount") || !FitsFields(table, details)) return false;
    // An account that is not there does not count as a failure: the result is true while the
    // database is open, and false once an error in the search has closed it.
    if (!FindAccount(table, "MailAccount", details.account)) return m_open;
    // Must come before Forget and FieldValue, so that a refusal leaves the record and the keyring
    // as they were.
    if (!KeepsSecurity(table, details)) return false;
    CMailAccount old;
    ReadRecord<CMailAccount>(table, kAccountFields, old);
    // The keyring's entry goes with the old key; the same key is simply written over.
    if (old.host != details.host || old.port != details.port || old.userName != details.userName) {
        m_passwords.Forget(old, old.password);
    }
    CMailAccount stored = details;
    stored.password = m_passwords.FieldValue(details);
    SetAccountFields(table, stored);
    return Stored(table.Update());
}

// The connections go before the account, so that none stays behind under the name of a deleted
// account.
void CTarnwickDB::DeleteMailAccount(const std::string& account) {
    CDBTable connections;
    // Each pass searches again from the start and deletes what it finds, so no search has to go on
    // from a deleted record.
    while (FindAccount(connections, "RAS", account)) {
        // Stops here on a failure, since the next search could find the same record again without
        // end.
        if (!Stored(connections.Delete())) return;
    }
    // FindAccount returns false both when no connection is left and after an error; only the open
    // flag tells them apart.
    if (!m_open) return;
    CDBTable table;
    if (!OpenTable(table, "MailAccount")) return;
    table.ClearFilter();
    table.SetFilter("Account", account);
    // Deleting an unknown account is an error, which shows a message and closes the database, so
    // the result of the search is tested directly here.
    if (table.FindFirst() != DBOK) {
        Fail();
        return;
    }
    CMailAccount old;
    // Read before the delete, because Forget needs the host, port, user name and stored password
    // text of the record.
    ReadRecord<CMailAccount>(table, kAccountFields, old);
    m_passwords.Forget(old, old.password);
    if (table.Delete() != DBOK) Fail();
}

// Starts the iteration that GetNextMailAccount continues. The cursor is a member and keeps its
// place between calls, so only one such iteration can run at a time.
int CTarnwickDB::GetFirstMailAccount(CMailAccount& account) {
    WriteTrace("CTarnwickDB::GetFirstMailAccount()");
    if (!m_open) return 0;
    m_mailCursor.ClearFilter();
    if (!Found(m_mailCursor.FindFirst())) return 0;
    return GetNextMailAccount(account);
}

// On entry the cursor stands on a record not yet read. With "one", "two" and "three", where "two"
// has no active connection, the first call returns "one", the second skips "two" and returns
// "three", and the third finds the end and returns 0.
int CTarnwickDB::GetNextMailAccount(CMailAccount& account) {
    WriteTrace("CTarnwickDB::GetNextMailAccount()");
    if (!m_open) return 0;
    account = CMailAccount();  // port 110, counters 0
    // The open flag is tested on each pass, because an error in the pass before may have closed
    // the database.
    while (m_open && !m_mailCursor.IsEOF()) {
        ReadMailAccount(m_mailCursor, account);
        ResolvePassword(m_mailCursor, account);
        // Moves on only after ResolvePassword, which may write to the current record, and before
        // the return, so that the next call starts at the next account.
        Found(m_mailCursor.FindNext());
        WriteMailLog("\r\n--- " + platform::FormatLocalTime("%A, %B %d, %Y %H:%M:%S") +
                     "\r\nChecking Account: " + account.account + "\r\n");
        // With no connection check set, every account passes.
        if (!m_connectionCheck || m_connectionCheck(account.account)) return 1;
        WriteMailLog("None of the required RAS connections are active\r\n");
    }
    return 0;
}

void CTarnwickDB::ResetAllMailAccountCounters() {
    WriteTrace("CTarnwickDB::ResetAllMailAccountCounters()");
    CDBTable table;
    if (!OpenTable(table, "MailAccount")) return;
    table.ClearFilter();
    int result = table.FindFirst();
    for (; result == DBOK; result = table.FindNext()) {
        ConfirmCounters(table);
        // A failed store ends the loop; the accounts before it stay confirmed.
        if (!Stored(table.Update())) return;
    }
    Found(result);
}

void CTarnwickDB::ResetMailAccountCounters(const std::string& account) {
    WriteTrace("CTarnwickDB::ResetMailAccountCounters()");
    CDBTable table;
    if (account.empty() || !FindAccount(table, "MailAccount", account)) return;
    ConfirmCounters(table);
    Stored(table.Update());
}

// Leaves the confirmed counters alone, since what is new is measured against them: 5 confirmed and
// 7 now makes 2 new messages when mail stays on the server.
void CTarnwickDB::UpdateMailAccountCounters(const std::string& account, std::int32_t messages,
                                            std::int32_t size) {
    WriteTrace("CTarnwickDB::UpdateMailAccountCounters()");
    CDBTable table;
    if (account.empty() || !FindAccount(table, "MailAccount", account)) return;
    table.SetField("MailBoxMessages", messages);
    table.SetField("MailBoxSize", size);
    Stored(table.Update());
}

bool CTarnwickDB::NewMailOf(const CMailAccount& account, std::uint32_t& messages,
                            std::uint32_t& bytes) const {
    // The casts undo the signed storage: a count of 3000000000 lies in the file as -1294967296 and
    // becomes 3000000000 again here.
    const CNewMail mail = GetNewMailCounts(
        static_cast<std::uint32_t>(account.messages), static_cast<std::uint32_t>(account.size),
        static_cast<std::uint32_t>(account.confirmedMessages),
        static_cast<std::uint32_t>(account.confirmedSize), m_leaveMailOnServer);
    messages = mail.messages;
    bytes = mail.bytes;
    // The messages decide, not the bytes: 500 bytes with 0 messages is no new mail.
    return mail.messages != 0;
}

namespace {

// The counts are the server's unsigned 32-bit numbers (kept in signed fields of the file).
void SetNewMailCells(IListOutput& list, int row, std::uint32_t messages, std::uint32_t bytes) {
    list.SetCell(row, kMailMessages, std::to_string(messages));
    list.SetCell(row, kMailBytes, std::to_string(bytes));
}

}  // namespace

// Adds rows behind those already there and does not clear the list. Accounts without new mail get
// no row.
void CTarnwickDB::FillNewMailList(IListOutput& list) {
    CDBTable table;
    if (!OpenTable(table, "MailAccount")) return;
    table.ClearFilter();
    int result = table.FindFirst();
    for (; result == DBOK; result = table.FindNext()) {
        CMailAccount account;
        ReadMailAccount(table, account);
        std::uint32_t messages = 0, bytes = 0;
        if (!NewMailOf(account, messages, bytes)) continue;
        // InsertRow returns the index of the new row, which the other two cells need.
        SetNewMailCells(list, list.InsertRow(list.RowCount(), account.account), messages, bytes);
    }
    Found(result);
}

void CTarnwickDB::RefreshNewMailRow(IListOutput& list, const std::string& account) {
    CDBTable table;
    if (account.empty() || !FindAccount(table, "MailAccount", account)) return;
    CMailAccount details;
    ReadMailAccount(table, details);
    std::uint32_t messages = 0, bytes = 0;
    if (!NewMailOf(details, messages, bytes)) return;
    int row = 0;
    // Ends with row equal to RowCount() when the account has no row yet, which the next step uses
    // to append one.
    while (row < list.RowCount() &&
           !SameTextIgnoringCase(list.GetCell(row, kMailAccount), account)) {
        ++row;
    }
    if (row == list.RowCount()) row = list.InsertRow(row, account);
    SetNewMailCells(list, row, messages, bytes);
}

// available is changed as well: each connection of the account is taken out of it, so the two
// lists can be shown as chosen and still to choose.
void CTarnwickDB::ListRASConnections(std::vector<std::string>& accountConnections,
                                     std::vector<std::string>& available,
                                     const std::string& account) {
    accountConnections.clear();
    CDBTable table;
    if (!FindAccount(table, "RAS", account)) return;
    // FindAccount has already placed the table on the first match, so that record is read before
    // the first FindNext.
    for (int result = DBOK; result == DBOK; result = table.FindNext()) {
        std::string connection;
        table.GetField("Connection", connection);
        accountConnections.push_back(connection);
        auto same = std::find_if(available.begin(), available.end(), [&](const std::string& item) {
            return SameTextIgnoringCase(item, connection);
        });
        if (same != available.end()) available.erase(same);
    }
}

// The record is tied to its account by name alone, and DeleteMailAccount finds it by that name.
void CTarnwickDB::AddRASConnection(const std::string& account, const std::string& connection) {
    CDBTable table;
    if (account.empty() || !OpenTable(table, "RAS") || !Stored(table.AddNew())) return;
    table.SetField("Account", account);
    table.SetField("Connection", connection);
    Stored(table.Update());
}

void CTarnwickDB::RemoveRASConnection(const std::string& account, const std::string& connection) {
    CDBTable table;
    if (account.empty() || !OpenTable(table, "RAS")) return;
    table.ClearFilter();
    table.SetFilter("Account", account);
    table.SetFilter("Connection", connection);
    // A pair that is not there is simply not deleted; this is no error, unlike in
    // DeleteMailAccount.
    if (Found(table.FindFirst())) Stored(table.Delete());
}

// Uses a cursor of its own, so connections can be looked up in the middle of an account iteration
// without losing its place. On a result of 0 the caller's text is unchanged.
int CTarnwickDB::GetFirstRASConnection(const std::string& account, std::string& connection) {
    WriteTrace("CTarnwickDB::GetFirstRASConnection()");
    if (!m_open || account.empty()) return 0;
    m_connectionCursor.ClearFilter();
    m_connectionCursor.SetFilter("Account", account);
    if (!Found(m_connectionCursor.FindFirst())) return 0;
    m_connectionCursor.GetField("Connection", connection);
    return 1;
}

int CTarnwickDB::GetNextRASConnection(const std::string& account, std::string& connection) {
    WriteTrace("CTarnwickDB::GetNextRASConnection()");
    (void)account;  // the filter of GetFirstRASConnection stays
    // The open flag comes first, so that the cursor is not used after the database was closed.
    if (!m_open || !Found(m_connectionCursor.FindNext())) return 0;
    m_connectionCursor.GetField("Connection", connection);
    return 1;
}
