// CTarnwickDB: the program's one database, "Tarnwick.db" in the program
// folder, with the bookmark tree ("Bookmark"), the POP3 mail accounts and their
// mailbox counters ("MailAccount") and the dial-up connections an account needs
// ("RAS"). It is itself the open database file and keeps two standing cursors
// for the mail checker's iteration. Every other operation opens a cursor of its
// own and closes it before it returns.
//
// Failure rule: an operation that cannot open its table, or whose search or
// change of the file fails, shows the database's error text and closes the
// database; it stays closed (every operation then does nothing) until it is
// opened again.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "appdb/record_fields.h"
#include "bookmarks/bookmark_tree.h"
#include "foundation/outputs.h"
#include "platform/exclusive_file.h"
#include "appdb/mail_passwords.h"
#include "recorddb/db_file.h"
#include "recorddb/db_table.h"

// How an account reaches its POP3 server ("Security"): in the clear, over TLS from the
// start (POP3S, usually port 995), or switching to TLS with STLS on the plain port.
enum EMailSecurity : std::int32_t { kMailPlain = 0, kMailPop3s = 1, kMailStls = 2 };

// The fields of a "MailAccount" record. A file made before "Security" existed reads as plain.
struct CMailAccount {
    std::string account;
    std::string host;
    std::int32_t port = 110;
    std::string userName;
    std::string password;
    std::int32_t messages = 0;
    std::int32_t size = 0;
    std::int32_t confirmedMessages = 0;
    std::int32_t confirmedSize = 0;
    std::int32_t security = kMailPlain;
};

// The fields of a "Bookmark" record.
struct CBookmarkRecord {
    std::int32_t index = 0;
    std::int32_t parent = 0;  // 0: directly under the root
    std::int32_t type = 0;    // 1 folder, 2 bookmark
    std::string label;
    std::string parameters;
    std::string notes;
};
// Its mapping, in record order: "Index", "Parent", "Type", "Label", then "Parameters" and
// "Notes", which loading the tree passes over.
inline constexpr std::size_t kBookmarkTreeFields = 4;
extern const CRecordField<CBookmarkRecord> kBookmarkFields[6];

class CTarnwickDB : public CDBFile {
public:
    static constexpr char kFileName[] = "Tarnwick.db";
    static constexpr char kCompactedName[] = "Tarnwick.dbc";
    static constexpr char kBackupName[] = "Tarnwick.db1";
    // The previous file's second name while a compaction puts its copy in place.
    static constexpr char kPreviousName[] = "Tarnwick.db1.new";

    // folder: the program folder with its trailing "/".
    CTarnwickDB(IDBFileSystem& files, std::string folder);
    ~CTarnwickDB() override;

    // Opens "Tarnwick.db", creating it with its three empty tables when there is
    // none, and the standing cursors. Failures show the database's error text.
    // When there is none but a complete compacted copy "Tarnwick.dbc", that copy
    // becomes "Tarnwick.db" (a message says so); when there is none but a backup
    // "Tarnwick.db1" or an incomplete copy, a message says so and the database
    // stays closed: it never starts empty while a file holds its data.
    void OpenDatabase();
    void CloseDatabase();
    bool IsDatabaseOpen() const { return m_open; }
    // "Compact Database": the file is copied to "Tarnwick.dbc" without its deleted
    // records while it stays open and held, the previous file gets its second name
    // "Tarnwick.db1" (the backup) and the copy replaces "Tarnwick.db" in one rename,
    // so that at every step a "Tarnwick.db" holds all the data. A copy that fails
    // (a full disk) is removed.
    void CompactDatabase();
    std::string PathOf(std::string_view fileName) const { return m_folder + std::string(fileName); }

    // Bookmarks. The tree holds the root "Tarnwick Bookmarks" (data 0) and an
    // item per record; maxIndex is the highest "Index" the caller knows.
    void LoadBookmarks(CBookmarkTree& tree, std::int32_t& maxIndex);
    bool IsBookmarkFolder(std::int32_t index);
    bool MoveBookmark(std::int32_t index, std::int32_t newParent);
    void NewBookmarkFolder(CBookmarkTree& tree, std::int32_t& maxIndex);
    void NewBookmark(CBookmarkTree& tree, const std::string& parameters, std::int32_t& maxIndex);
    void GetBookmarkDetails(std::int32_t index, std::string& parameters, std::string& notes);
    void GetBookmarkParameters(std::int32_t index, std::string& parameters);
    void UpdateBookmark(std::int32_t index, const std::string& parameters,
                        const std::string& notes);
    void RenameBookmark(std::int32_t index, const std::string& label);
    void DeleteBookmark(CBookmarkTree& tree);
    // Bookmark files: ".cbm" export and import, ".pbk" address books (import).
    void ExportBookmarks(const CBookmarkTree& tree, const std::string& path);
    void ImportBookmarks(CBookmarkTree& tree, const std::string& path, std::int32_t& maxIndex);
    void ImportAddressBook(CBookmarkTree& tree, const std::string& path, std::int32_t& maxIndex);
    // The same imports from an open stream (the file's bytes).
    void ImportBookmarks(CBookmarkTree& tree, std::istream& file, std::int32_t& maxIndex);
    void ImportAddressBook(CBookmarkTree& tree, std::istream& file, std::int32_t& maxIndex);

    // Mail accounts, looked up by their exact "Account" name. Their passwords are in the keyring
    // where Passwords() has one (mail_passwords.h): the accounts read give the password all the
    // same, and an account read whose record still holds its password is moved there.
    void ListMailAccounts(std::vector<std::string>& list);
    CMailPasswords& Passwords() { return m_passwords; }
    // Where the password of the account of that name is kept (kInDatabase when there is none).
    CMailPasswords::EPlace MailPasswordPlace(const std::string& account);
    // Host, port, user name, password and security of the first record of that name.
    void GetMailAccount(const std::string& account, CMailAccount& details);
    // Both store the five fields and the security; false when nothing was stored because the
    // database failed, because a text is longer than its field, or because its file has no
    // place for a security other than plain (a message box says so). An update of a name that is not there stores nothing and is true.
    bool AddMailAccount(const CMailAccount& details);
    bool UpdateMailAccount(const CMailAccount& details);
    void DeleteMailAccount(const std::string& account);
    // The mail checker's iteration: 1 and the next account whose required dial-up
    // connections allow a check now, 0 at the end.
    int GetFirstMailAccount(CMailAccount& account);
    int GetNextMailAccount(CMailAccount& account);
    void ResetAllMailAccountCounters();
    void ResetMailAccountCounters(const std::string& account);
    void UpdateMailAccountCounters(const std::string& account, std::int32_t messages,
                                   std::int32_t size);
    // Rows "Mail Account", "# Msgs", "# Bytes" of the accounts with new mail.
    void FillNewMailList(IListOutput& list);
    void RefreshNewMailRow(IListOutput& list, const std::string& account);

    // Dial-up connections an account needs.
    void ListRASConnections(std::vector<std::string>& accountConnections,
                            std::vector<std::string>& available, const std::string& account);
    void AddRASConnection(const std::string& account, const std::string& connection);
    void RemoveRASConnection(const std::string& account, const std::string& connection);
    int GetFirstRASConnection(const std::string& account, std::string& connection);
    int GetNextRASConnection(const std::string& account, std::string& connection);

    // Appends a "Bookmark" record as it is given through a cursor on the table;
    // the error code of the first step that failed, or DBOK. Texts longer than
    // their fields are cut between characters; `cut` counts them.
    static int AppendBookmarkRecord(CDBTable& table, const CBookmarkRecord& record,
                                    int* cut = nullptr);
    // Sets a text field of a bookmark, cut between characters to the field's
    // length; true when it had to be cut.
    static bool SetBookmarkText(CDBTable& table, std::string_view field, std::string_view text);

    // What the mail iteration asks of the rest of the program: the mail log of
    // the current pass (none: no log lines), whether an account's dial-up
    // connections allow a check now (none: always), and the option "I Leave My
    // Mail On Server" of the new-mail rule.
    void SetMailLog(platform::CExclusiveFile* log) { m_mailLog = log; }
    void SetConnectionCheck(std::function<bool(const std::string& account)> check) {
        m_connectionCheck = std::move(check);
    }
    void SetLeaveMailOnServer(bool leave) { m_leaveMailOnServer = leave; }
    // A line of the mail log of the current pass; nothing without one.
    void WriteMailLog(std::string_view text);

private:
    // After a start that found no "Tarnwick.db": true when the compacted copy took its place.
    bool Recovered();
    bool IsCompleteCopy(const std::string& path);
    // Shows why the database did not open; a file another program holds says so, and which
    // process that is when it can be told.
    void ShowOpenFailure(const std::string& path);
    // Whether each table has the fields the program reads, scrambled as the program made them.
    bool HasItsFields();
    void OpenCursors();
    // Opens a cursor; on failure the failure rule applies and false is returned.
    bool OpenTable(CDBTable& table, std::string_view name);
    // Shows the last error and closes the database.
    void Fail();
    // A search by key: true when a record was found. A search that fails for
    // another reason than the end of the table applies the failure rule.
    bool Found(int result);
    bool FindBookmark(CDBTable& table, std::int32_t index);
    bool FindAccount(CDBTable& table, std::string_view tableName, const std::string& account);
    // Stores a change of the current record; false (failure rule applied) on failure.
    bool Stored(int result);
    void ReadMailAccount(CDBTable& table, CMailAccount& account);
    // The account of the current record with its password (from the keyring when it is kept
    // there); a password the keyring has just taken is replaced by the marker in the record.
    void ResolvePassword(CDBTable& table, CMailAccount& account);
    bool NewMailOf(const CMailAccount& account, std::uint32_t& messages,
                   std::uint32_t& bytes) const;
    void NewItem(CBookmarkTree& tree, bool folder, const std::string& parameters,
                 std::int32_t& maxIndex);
    // Appends a "Bookmark" record; false (failure rule applied) when that fails.
    bool AddBookmarkRecord(CDBTable& table, const CBookmarkRecord& record, int* cut = nullptr) {
        return Stored(AppendBookmarkRecord(table, record, cut));
    }
    // Reads a file into the table; gives the number of texts that were cut.
    using CFileReader = void (CTarnwickDB::*)(CBookmarkTree&, CDBTable&, std::istream&,
                                              std::int32_t&, int&);
    void ImportFile(CBookmarkTree& tree, const std::string& path, std::int32_t& maxIndex,
                    CFileReader read);
    void ImportStream(CBookmarkTree& tree, std::istream& file, std::int32_t& maxIndex,
                      CFileReader read);
    // Reads the file in one batch of the database: all of it is stored, or nothing.
    void ImportInBatch(CBookmarkTree& tree, CDBTable& table, std::istream& file,
                       std::int32_t& maxIndex, CFileReader read);
    void ReadBookmarkFile(CBookmarkTree& tree, CDBTable& table, std::istream& file,
                          std::int32_t& maxIndex, int& cut);
    void ReadAddressBook(CBookmarkTree& tree, CDBTable& table, std::istream& file,
                         std::int32_t& maxIndex, int& cut);

    std::string m_folder;
    bool m_open = false;
    CDBTable m_mailCursor;
    CDBTable m_connectionCursor;
    // Not owned: the mail checker's log of the current pass; the checker sets it and clears it,
    // with the connection check, before it goes.
    platform::CExclusiveFile* m_mailLog = nullptr;
    CMailPasswords m_passwords;
    std::function<bool(const std::string&)> m_connectionCheck;
    bool m_leaveMailOnServer = false;
};
