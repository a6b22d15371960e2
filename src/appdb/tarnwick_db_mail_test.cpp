/*
 * Runs the account, counter, new mail list and dial-up connection methods of CTarnwickDB against a
 * database held in memory. Each fixture test starts with a newly made, open database, changes it
 * through the public methods and then checks what later reads, lists and iterations return.
 * Message boxes are collected in messages.texts, so an empty list there means that no error was
 * shown. The mail log and the trace are written to real files in temporary folders and read back
 * after they are closed. The rule for counting new mail is tested first, without a database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "appdb/new_mail.h"
#include "appdb/tarnwick_db.h"
#include "appdb/test_database.h"
#include "foundation/memory_outputs.h"
#include "foundation/program_trace.h"
#include "platform/test_support.h"

using namespace bmtest;

namespace {

// Deriving from CMemoryDatabase lets the tests use db, files, messages and Path() directly.
// GoogleTest makes a new object for each test, so no account carries over from one to the next.
class MailAccountsTest : public ::testing::Test, public CMemoryDatabase {
protected:
    void SetUp() override {
        db.OpenDatabase();
        // A fatal failure in SetUp keeps the test body from running on a closed database.
        ASSERT_TRUE(db.IsDatabaseOpen());
    }
    // With confirm, the counts just set become the confirmed ones as well. Without it the earlier
    // confirmed counts stay, and the difference is the new mail.
    void SetCounters(const std::string& account, int messages, int size, bool confirm) {
        db.UpdateMailAccountCounters(account, messages, size);
        if (confirm) db.ResetMailAccountCounters(account);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        db.ListMailAccounts(names);
        return names;
    }
};

TEST(NewMailRule, CountsWhatLiesBeyondTheConfirmedCounts) {
    struct CCase {
        std::uint32_t messages, bytes, confirmedMessages, confirmedBytes;
        bool leave;
        CNewMail expected;
    };
    // Without leaving mail on the server, everything there is new. With it, 5 messages of 9000
    // bytes against 3 of 4000 leave 2 of 5000. If either the messages or the bytes have not grown,
    // the result is 0 of both, so that an unsigned 3 - 5 cannot turn into 4294967294.
    const CCase cases[] = {
        {0, 0, 0, 0, false, {0, 0}},          {0, 500, 0, 0, true, {0, 0}},
        {5, 9000, 3, 4000, false, {5, 9000}}, {5, 9000, 3, 4000, true, {2, 5000}},
        {3, 9000, 5, 4000, true, {0, 0}},     {5, 4000, 3, 4000, true, {0, 0}},
        {5, 4000, 5, 3000, true, {0, 0}},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(
            GetNewMailCounts(c.messages, c.bytes, c.confirmedMessages, c.confirmedBytes, c.leave),
            c.expected)
            << c.messages << " " << c.bytes << " " << c.leave;
    }
}

TEST_F(MailAccountsTest, AccountsAreKeptByTheirExactName) {
    db.AddMailAccount({"home", "pop.home", 110, "joe", "pw1"});
    db.AddMailAccount({"work", "pop.work", 995, "jo", "pw2"});
    db.AddMailAccount({"", "nameless", 1, "x", "y"});  // refused
    EXPECT_EQ(Names(), (std::vector<std::string>{"home", "work"}));

    CMailAccount found;
    db.GetMailAccount("work", found);
    EXPECT_EQ(found.host, "pop.work");
    EXPECT_EQ(found.port, 995);
    EXPECT_EQ(found.userName, "jo");
    EXPECT_EQ(found.password, "pw2");
    // Given a host of its own, so that a search that fails can be seen to leave the record alone.
    CMailAccount untouched;
    untouched.host = "h";
    db.GetMailAccount("Work", untouched);  // names compare with case
    EXPECT_EQ(untouched.host, "h");

    // Changes host, port and password together, so both the stored fields and the place of the
    // password have to follow.
    db.UpdateMailAccount({"home", "pop2.home", 111, "joe", "new pass"});
    db.GetMailAccount("home", found);
    EXPECT_EQ(found.host, "pop2.home");
    EXPECT_EQ(found.password, "new pass");

    // Two connections for "work" make the delete loop run more than once; the one for "home" must
    // survive it.
    db.AddRASConnection("work", "Office");
    db.AddRASConnection("work", "Permanent Connection");
    db.AddRASConnection("home", "Modem");
    db.DeleteMailAccount("work");
    EXPECT_EQ(Names(), std::vector<std::string>{"home"});
    // "office" stays in the list because the "Office" of "work" was deleted with its account.
    // "Modem" is taken out, as "home" still uses it.
    std::vector<std::string> connections, available{"office", "Modem", "Other"};
    db.ListRASConnections(connections, available, "work");
    EXPECT_TRUE(connections.empty());
    db.ListRASConnections(connections, available, "home");
    EXPECT_EQ(connections, std::vector<std::string>{"Modem"});
    EXPECT_EQ(available, (std::vector<std::string>{"office", "Other"}));
    // Checked before the failing delete, so that the message expected below can only come from
    // that delete.
    EXPECT_TRUE(messages.texts.empty());

    db.DeleteMailAccount("nobody");  // shows the error and closes the database
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Record not found (DBERROR_RECORDNOTFOUND)"});
    EXPECT_FALSE(db.IsDatabaseOpen());
}

TEST_F(MailAccountsTest, PasswordsAreScrambledInTheFile) {
    db.AddMailAccount({"home", "pop.home", 110, "joe", "Very-Secret"});
    db.CloseDatabase();
    // The raw bytes are searched, since GetMailAccount would return the password unscrambled.
    const dbtest::Bytes file = files.Contents(Path());
    const std::string bytes(file.begin(), file.end());
    EXPECT_EQ(bytes.find("Very-Secret"), std::string::npos);
    // The host is stored in clear. Finding it shows that the search works on real content, so the
    // missing password means something.
    EXPECT_NE(bytes.find("pop.home"), std::string::npos);
}

TEST_F(MailAccountsTest, ATextLongerThanItsFieldIsRefusedNotStoredCut) {
    // Exactly fills the field of 255 bytes and must be accepted.
    ASSERT_TRUE(db.AddMailAccount({"home", "pop.home", 110, "joe", std::string(255, 'p')}));
    // The first two cases name the stored account "home", so a wrongly accepted update would show
    // in the last check. The third is a name one byte too long.
    const struct {
        CMailAccount account;
        std::string message;
    } cases[] = {
        {{"home", "pop.home", 110, "joe", std::string(300, 'p')},
         "Cannot store the mail account: its Password is 300 bytes long, at most 255 fit"},
        {{"home", std::string(256, 'h'), 110, "joe", "p"},
         "Cannot store the mail account: its Host is 256 bytes long, at most 255 fit"},
        {{std::string(255, 'a') + "x", "h", 110, "joe", "p"},
         "Cannot store the mail account: its Account is 256 bytes long, at most 255 fit"},
    };
    for (const auto& test : cases) {
        messages.texts.clear();
        EXPECT_FALSE(db.AddMailAccount(test.account));
        EXPECT_FALSE(db.UpdateMailAccount(test.account));
        // The same text twice: once from the add and once from the update.
        EXPECT_EQ(messages.texts, (std::vector<std::string>{test.message, test.message}));
        EXPECT_TRUE(db.IsDatabaseOpen());
    }
    // No refused add left a record, not even a second "home".
    EXPECT_EQ(Names(), std::vector<std::string>{"home"});
    CMailAccount stored;
    db.GetMailAccount("home", stored);
    EXPECT_EQ(stored.password, std::string(255, 'p'));  // a text that fills its field is whole
}

TEST_F(MailAccountsTest, TheSecurityIsStoredWithTheAccount) {
    CMailAccount pop3s{"secure", "pop.secure", 995, "joe", "pw"};
    pop3s.security = kMailPop3s;
    ASSERT_TRUE(db.AddMailAccount(pop3s));
    ASSERT_TRUE(db.AddMailAccount({"plain", "pop.plain", 110, "jo", "pw"}));
    CMailAccount found;
    db.GetMailAccount("secure", found);
    EXPECT_EQ(found.security, kMailPop3s);
    // Changes the security and the port of a stored account, so the iteration below must give the
    // new value and not kMailPop3s.
    pop3s.security = kMailStls;
    pop3s.port = 110;
    ASSERT_TRUE(db.UpdateMailAccount(pop3s));
    std::vector<std::pair<std::string, std::int32_t>> iterated;
    CMailAccount account;
    // One record is reused for all accounts, so "plain" also shows that the TLS setting of
    // "secure" does not carry over.
    for (int more = db.GetFirstMailAccount(account); more; more = db.GetNextMailAccount(account)) {
        iterated.emplace_back(account.account, account.security);
    }
    EXPECT_EQ(iterated, (std::vector<std::pair<std::string, std::int32_t>>{{"secure", kMailStls},
                                                                           {"plain", kMailPlain}}));
    EXPECT_TRUE(messages.texts.empty());
}

// A file made before accounts had a security: its accounts are plain, and a TLS choice is
// refused rather than stored as plain.
TEST_F(MailAccountsTest, AnOlderFileWithoutTheSecurityField) {
    std::vector<CDBTableSchema> older(TarnwickTables().begin(), TarnwickTables().end());
    for (CDBTableSchema& table : older) {
        // Security is the last field of MailAccount, so dropping the last field gives the older
        // layout. The assertion below checks that the right one went.
        if (table.name == "MailAccount") table.fields.pop_back();
    }
    ASSERT_EQ(older[1].fields.back().name, "MailBoxSizeConfirmed");
    db.CloseDatabase();
    // The file is exchanged while the database is closed, and the next open reads the older
    // layout.
    files.SetContents(Path(), BuildDatabaseImage(older));
    db.OpenDatabase();
    ASSERT_TRUE(db.IsDatabaseOpen());
    ASSERT_TRUE(db.AddMailAccount({"old", "pop.old", 110, "joe", "pw"}));
    // Plain whatever the caller's record held before.
    CMailAccount found;
    found.security = kMailPop3s;
    db.GetMailAccount("old", found);
    EXPECT_EQ(found.security, kMailPlain);
    CMailAccount account;
    // The iteration must overwrite this value as well, though the file has no field to read it
    // from.
    account.security = kMailStls;
    ASSERT_EQ(db.GetFirstMailAccount(account), 1);
    EXPECT_EQ(account.security, kMailPlain);
    EXPECT_TRUE(messages.texts.empty());

    CMailAccount tls{"old", "pop2.old", 995, "joe", "pw"};
    tls.security = kMailPop3s;
    EXPECT_FALSE(db.UpdateMailAccount(tls));
    // A new name sends the same TLS choice through AddMailAccount, and the second message must
    // name that account.
    tls.account = "new";
    EXPECT_FALSE(db.AddMailAccount(tls));
    const std::string refusal = " with TLS: this database has no \"Security\" field";
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Cannot store the mail account old" + refusal,
                                        "Cannot store the mail account new" + refusal}));
    EXPECT_TRUE(db.IsDatabaseOpen());
    EXPECT_EQ(Names(), std::vector<std::string>{"old"});
    // The refused update also had a new host and port; neither may have been written.
    db.GetMailAccount("old", found);
    EXPECT_EQ(found.host, "pop.old");
    EXPECT_EQ(found.port, 110);
}

TEST_F(MailAccountsTest, CountersAndTheNewMailList) {
    for (const char* name : {"a", "b", "c"}) db.AddMailAccount({name, "host", 110, "u", "p"});
    // "a" ends with 5 confirmed and 7 on the server, "b" with all of its 3 confirmed, and "c" with
    // 4 and none confirmed. So "a" and "c" get rows and "b" does not.
    SetCounters("a", 5, 9000, true);
    SetCounters("a", 7, 12000, false);  // 2 new of 3000 bytes when left on the server
    SetCounters("b", 3, 100, true);
    SetCounters("c", 4, 400, false);
    CMemoryList list;
    list.SetColumns({"Mail Account", "# Msgs", "# Bytes"});
    db.SetLeaveMailOnServer(true);
    db.FillNewMailList(list);
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.Row(0), (std::vector<std::string>{"a", "2", "3000"}));
    EXPECT_EQ(list.Row(1), (std::vector<std::string>{"c", "4", "400"}));

    // Now 4 - 3 = 1 message of 150 - 100 = 50 bytes is new. "b" had no row, so one is added at the
    // end.
    SetCounters("b", 4, 150, false);
    db.RefreshNewMailRow(list, "B");  // no account "B": nothing changes
    EXPECT_EQ(list.RowCount(), 2);
    db.RefreshNewMailRow(list, "b");
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Row(2), (std::vector<std::string>{"b", "1", "50"}));
    // 8 - 5 = 3 messages and 13000 - 9000 = 4000 bytes. The row of "a" is changed in place.
    SetCounters("a", 8, 13000, false);
    db.RefreshNewMailRow(list, "a");
    EXPECT_EQ(list.Row(0), (std::vector<std::string>{"a", "3", "4000"}));

    // Every account's counts become its confirmed counts, so nothing is new while mail stays on
    // the server.
    db.ResetAllMailAccountCounters();
    CMemoryList after;
    after.SetColumns({"Mail Account", "# Msgs", "# Bytes"});
    db.FillNewMailList(after);
    EXPECT_EQ(after.RowCount(), 0);
    db.SetLeaveMailOnServer(false);  // then everything on the server is new
    db.FillNewMailList(after);
    EXPECT_EQ(after.RowCount(), 3);
}

// A server's counts above 2^31 are kept in the file's signed fields; they show as they came.
TEST_F(MailAccountsTest, CountsAboveTwoToTheThirtyFirstShowUnsigned) {
    db.AddMailAccount({"big", "host", 110, "u", "p"});
    // The casts turn 3000000000 into -1294967296 and 4294967295 into -1, which is how the signed
    // fields hold them.
    SetCounters("big", static_cast<std::int32_t>(3000000000u), static_cast<std::int32_t>(4294967295u),
                false);
    CMemoryList list;
    list.SetColumns({"Mail Account", "# Msgs", "# Bytes"});
    db.SetLeaveMailOnServer(false);
    db.FillNewMailList(list);
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.Row(0), (std::vector<std::string>{"big", "3000000000", "4294967295"}));
}

TEST_F(MailAccountsTest, TheIterationSkipsAccountsWithoutAnActiveConnection) {
    platform::CTempFolder folder("tarnwick-mail-");
    platform::CExclusiveFile log;
    ASSERT_TRUE(log.Create(folder.Path() + "/CheckForMail.log"));
    // The database is given the address of log, which is declared in the test body and so lives
    // through all the calls below.
    db.SetMailLog(&log);
    for (const char* name : {"one", "two", "three"}) db.AddMailAccount({name, "h", 0, "u", "pw"});
    db.UpdateMailAccountCounters("three", 4, 44);
    std::vector<std::string> asked;
    // Notes every account that is asked about and refuses only "two", so skipped accounts can be
    // told from those never reached.
    db.SetConnectionCheck([&](const std::string& account) {
        asked.push_back(account);
        return account != "two";
    });
    std::vector<std::string> checked;
    CMailAccount account;
    for (int more = db.GetFirstMailAccount(account); more; more = db.GetNextMailAccount(account)) {
        checked.push_back(account.account);
        if (account.account == "three") {
            EXPECT_EQ(account.messages, 4);
            EXPECT_EQ(account.size, 44);
            // A new record starts with port 110, so 0 shows that the stored value was read.
            EXPECT_EQ(account.port, 0);
            EXPECT_EQ(account.password, "pw");
        }
    }
    EXPECT_EQ(checked, (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"one", "two", "three"}));
    log.Close();
    const std::string logged = platform::ReadWholeFile(folder.Path() + "/CheckForMail.log");
    // The refusal must follow the header of "two" directly, and the header of "three" must come
    // next.
    EXPECT_NE(logged.find("\r\nChecking Account: two\r\nNone of the required RAS connections are "
                          "active\r\n\r\n--- "),
              std::string::npos)
        << logged;
    // The date format has no dashes of its own, so 3 headers of 3 dashes make 9.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '-'), 9);  // three "--- " lines
    EXPECT_EQ(logged.find("pw"), std::string::npos);              // never a password

    db.CloseDatabase();
    // The same iteration on a closed database ends at once.
    EXPECT_EQ(db.GetFirstMailAccount(account), 0);
}

TEST_F(MailAccountsTest, ConnectionIteration) {
    db.AddRASConnection("acc", "First");
    db.AddRASConnection("other", "Elsewhere");
    // Added after the connection of another account, so the iteration has to pass over a record in
    // between.
    db.AddRASConnection("acc", "Second");
    db.AddRASConnection("", "refused");
    std::vector<std::string> seen;
    std::string connection;
    // The second call is given another name on purpose: the filter set by the first call decides.
    for (int more = db.GetFirstRASConnection("acc", connection); more;
         more = db.GetNextRASConnection("ignored", connection)) {
        seen.push_back(connection);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(db.GetFirstRASConnection("", connection), 0);
    // With the first record gone, a new iteration must start at "Second".
    db.RemoveRASConnection("acc", "First");
    EXPECT_EQ(db.GetFirstRASConnection("acc", connection), 1);
    EXPECT_EQ(connection, "Second");
    EXPECT_EQ(db.GetFirstRASConnection("nobody", connection), 0);
}

TEST_F(MailAccountsTest, TheIterationWritesItsTraceLines) {
    platform::CTempFolder folder("tarnwick-mail-trace-");
    // Added before the trace is switched on, so that only the calls below are recorded.
    db.AddMailAccount({"x", "h", 110, "u", "p"});
    CProgramTrace& trace = CProgramTrace::Instance();
    trace.SetFolder(folder.Path() + "/");
    trace.SetEnabled(true);
    CMailAccount account;
    std::string connection;
    // Gives two trace lines from one call, because GetFirstMailAccount goes on to
    // GetNextMailAccount.
    db.GetFirstMailAccount(account);
    db.ResetAllMailAccountCounters();
    db.ResetMailAccountCounters("x");
    db.UpdateMailAccountCounters("x", 1, 2);
    db.GetFirstRASConnection("x", connection);
    db.GetNextRASConnection("x", connection);
    // The trace is one object shared by the whole program, so it is switched off again for later
    // tests. It is closed before its file is read.
    trace.SetEnabled(false);
    trace.Close();
    std::istringstream text(platform::ReadWholeFile(folder.Path() + "/Tarnwick.trace"));
    std::vector<std::string> names;
    std::string line;
    while (std::getline(text, line)) {
        const std::size_t at = line.find("CTarnwickDB::");
        // getline takes off the line feed; one more character behind the name is dropped, so that
        // each name ends with its closing bracket.
        if (at != std::string::npos) names.push_back(line.substr(at, line.size() - at - 1));
    }
    EXPECT_EQ(
        names,
        (std::vector<std::string>{
            "CTarnwickDB::GetFirstMailAccount()", "CTarnwickDB::GetNextMailAccount()",
            "CTarnwickDB::ResetAllMailAccountCounters()", "CTarnwickDB::ResetMailAccountCounters()",
            "CTarnwickDB::UpdateMailAccountCounters()", "CTarnwickDB::GetFirstRASConnection()",
            "CTarnwickDB::GetNextRASConnection()"}));
}

}  // namespace
