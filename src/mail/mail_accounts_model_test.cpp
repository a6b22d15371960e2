/*
 * Drives the mail accounts model over a real database object that the fixture opens and fills. The
 * tests set fields as a view would, press the buttons through Apply() and Delete(), and compare
 * the button rules, the selection, the stored record and the number of signals. One test swaps in
 * a database with an older table layout to see a refused write.
 */
#include "mail/mail_accounts_model.h"

#include <gtest/gtest.h>

#include <utility>

#include "appdb/test_database.h"
#include "appdb/test_keyring.h"

using namespace bmtest;

namespace {

// GoogleTest makes a new fixture for every test, so each one starts with the accounts Home and
// Work, whatever the test before it did.
class MailAccountsModelTest : public ::testing::Test, public CMemoryDatabase {
protected:
    void SetUp() override {
        db.OpenDatabase();
        // A fatal check: without an open database the accounts below are not added and the test
        // body does not run.
        ASSERT_TRUE(db.IsDatabaseOpen());
        db.AddMailAccount({"Home", "pop.home.test", 110, "me", "secret"});
        db.AddMailAccount({"Work", "pop.work.test", 995, "boss", "hidden"});
    }
};

// The line below the fields says where the password is kept.
TEST_F(MailAccountsModelTest, ThePageSaysWhereThePasswordIsKept) {
    CMailAccountsModel model(db);
    model.Select("Home");
    EXPECT_EQ(model.PasswordPlaceText(),
              "No keyring answers: the password is kept scrambled in Tarnwick.db.");
    CMemoryKeyring keyring;
    db.Passwords().SetStore(&keyring);
    model.Select("Home");  // read, and so moved into the keyring
    EXPECT_EQ(model.PasswordPlaceText(), "The password is kept in the desktop's keyring.");
    EXPECT_EQ(model.Fields().password, "secret");
    // The place is asked for at each call and not remembered from Select(), so the text changes
    // without a new selection.
    keyring.running = false;
    EXPECT_EQ(model.PasswordPlaceText(),
              "The password is kept in the desktop's keyring, which does not answer now.");
    // The keyring is a local variable and is destroyed before the fixture's database, which must
    // not keep a pointer to it.
    db.Passwords().SetStore(nullptr);
}

TEST_F(MailAccountsModelTest, ButtonRules) {
    const CMailAccount home{"Home", "pop.home.test", 110, "me", "secret"};
    // Copies the stored Home account and applies one change, so each row below differs from the
    // loaded state in a single field.
    auto with = [&](auto change) {
        CMailAccount fields = home;
        change(fields);
        return fields;
    };
    struct {
        const char* what;
        CMailAccount fields;
        const char* text;
        bool first, del;
    } cases[] = {
        {"as loaded", home, "Upd&ate", false, true},
        {"port changed", with([](auto& f) { f.port = 111; }), "Upd&ate", true, true},
        {"password changed", with([](auto& f) { f.password = "other"; }), "Upd&ate", true, true},
        {"security changed", with([](auto& f) { f.security = kMailStls; }), "Upd&ate", true, true},
        {"profile in other case", with([](auto& f) { f.account = "HOME"; }), "Upd&ate", true, true},
        {"new profile", with([](auto& f) { f.account = "Club"; }), "&Add", true, true},
        {"no profile", with([](auto& f) { f.account.clear(); }), "&Add", false, false},
        {"no host", with([](auto& f) { f.host.clear(); }), "&Add", false, false},
        {"no user", with([](auto& f) { f.userName.clear(); }), "&Add", false, false},
        {"no password", with([](auto& f) { f.password.clear(); }), "&Add", false, false},
    };
    CMailAccountsModel model(db);
    for (const auto& c : cases) {
        // Every row starts from a freshly loaded Home. SetFields() leaves the loaded copy alone,
        // so the row is compared with the stored values.
        model.Select("Home");
        model.SetFields(c.fields);
        EXPECT_EQ(model.FirstButtonText(), c.text) << c.what;
        EXPECT_EQ(model.FirstButtonEnabled(), c.first) << c.what;
        EXPECT_EQ(model.DeleteButtonEnabled(), c.del) << c.what;
    }
    model.Select("");  // no account selected: empty fields, port 110
    EXPECT_EQ(model.Fields().port, 110);
    EXPECT_EQ(model.FirstButtonText(), "&Add");
    EXPECT_FALSE(model.FirstButtonEnabled());
}

// The view hears once of each request that changes what it shows, and nothing of the fields
// it passed in itself or of a refused button.
TEST_F(MailAccountsModelTest, EachChangeIsToldOnce) {
    CMailAccountsModel model(db);
    int told = 0;
    model.Changed().Connect([&told] { ++told; });
    model.Select("Home");
    // Reads the count and sets it back to 0, so each expectation covers only the step just before
    // it.
    EXPECT_EQ(std::exchange(told, 0), 1);
    model.SetFields({"Home", "pop.home.test", 110, "me", "secret"});
    EXPECT_FALSE(model.Apply());  // unchanged: the button is off
    EXPECT_EQ(std::exchange(told, 0), 0);
    model.SetFields({"Club", "pop.club.test", 110, "we", "pw"});
    EXPECT_TRUE(model.Apply());
    EXPECT_EQ(std::exchange(told, 0), 1);
    EXPECT_EQ(model.Fields().account, "Club");
    // Apply() has loaded Club again, so the fields are complete and name a stored account, as
    // Delete() requires.
    EXPECT_TRUE(model.Delete());
    EXPECT_EQ(std::exchange(told, 0), 1);
    model.StepPort(1);
    EXPECT_EQ(std::exchange(told, 0), 1);
}

TEST_F(MailAccountsModelTest, AddUpdateAndDelete) {
    CMailAccountsModel model(db);
    // Nothing was selected before, so there is no loaded state to equal and complete fields alone
    // enable the button.
    model.SetFields({"Club", "pop.club.test", 110, "we", "pw"});
    ASSERT_TRUE(model.Apply());
    EXPECT_EQ(model.Accounts(), (std::vector<std::string>{"Club", "Home", "Work"}));
    // The new account is selected, as loaded.
    EXPECT_EQ(model.Fields().host, "pop.club.test");
    EXPECT_EQ(model.FirstButtonText(), "Upd&ate");
    EXPECT_FALSE(model.FirstButtonEnabled());
    EXPECT_TRUE(model.DeleteButtonEnabled());

    CMailAccount club{"Club", "pop2.club.test", 995, "we", "pw"};
    club.security = kMailPop3s;
    model.SetFields(club);
    ASSERT_TRUE(model.Apply());
    CMailAccount stored;
    db.GetMailAccount("Club", stored);
    EXPECT_EQ(stored.host, "pop2.club.test");
    EXPECT_EQ(stored.security, kMailPop3s);
    // Leaving Club and coming back forces a new read from the database; the fields could otherwise
    // still be those just typed.
    model.Select("Home");
    model.Select("Club");
    EXPECT_EQ(model.Fields().security, kMailPop3s);  // loaded with the account
    EXPECT_FALSE(model.FirstButtonEnabled());

    // A profile that names no stored account deletes nothing, and the database stays open.
    for (const char* typed : {"Nobody", "HOME"}) {
        // "HOME" would match Home in the search that ignores case, which chooses the button text,
        // but Delete() looks for the exact name.
        model.SetFields({typed, "pop.home.test", 110, "me", "secret"});
        EXPECT_FALSE(model.Delete()) << typed;
        EXPECT_TRUE(db.IsDatabaseOpen()) << typed;
        EXPECT_EQ(model.Accounts().size(), 3u) << typed;
    }

    // Deleting selects the entry now at the same place, or the one before the last.
    model.Select("Home");
    ASSERT_TRUE(model.Delete());
    EXPECT_EQ(model.Accounts(), (std::vector<std::string>{"Club", "Work"}));
    EXPECT_EQ(model.Fields().account, "Work");
    ASSERT_TRUE(model.Delete());
    EXPECT_EQ(model.Fields().account, "Club");
    // With the last account gone there is no successor, and an empty name is loaded, which clears
    // the fields.
    ASSERT_TRUE(model.Delete());
    EXPECT_TRUE(model.Accounts().empty());
    EXPECT_EQ(model.Fields().account, "");
}

TEST_F(MailAccountsModelTest, ARefusedTlsChoiceKeepsTheFieldsAsTyped) {
    std::vector<CDBTableSchema> older(TarnwickTables().begin(), TarnwickTables().end());
    older[1].fields.pop_back();  // "MailAccount" without "Security"
    // Closed before the file's contents are replaced, so that opening it again reads the older
    // layout. The accounts added by the fixture go with the old contents, hence the empty list
    // below.
    db.CloseDatabase();
    files.SetContents(Path(), BuildDatabaseImage(older));
    db.OpenDatabase();
    CMailAccountsModel model(db);
    CMailAccount club{"Club", "pop.club.test", 995, "we", "pw"};
    club.security = kMailPop3s;
    model.SetFields(club);
    // The refused insert returns before the list is read or an account loaded, so the typed POP3S
    // choice is still in the fields.
    EXPECT_FALSE(model.Apply());
    EXPECT_TRUE(model.Accounts().empty());
    EXPECT_EQ(model.Fields().security, kMailPop3s);
    EXPECT_EQ(model.FirstButtonText(), "&Add");
    EXPECT_EQ(messages.texts.size(), 1u);
    club.security = kMailPlain;
    model.SetFields(club);
    // The same account without TLS fits the older table and is stored.
    EXPECT_TRUE(model.Apply());
    EXPECT_EQ(model.Accounts(), std::vector<std::string>{"Club"});
}

TEST_F(MailAccountsModelTest, PortSpinStaysWithinTheRange) {
    struct CCase {
        std::int32_t port;
        int step;
        std::int32_t expected;
    };
    // The first two rows step inside the range and the next two stop at its ends. The last three
    // start at or beyond a limit: -5 with step 1 gives -4, which becomes 1.
    const CCase cases[] = {{110, 1, 111}, {110, -1, 109},     {65535, 1, 65535}, {1, -1, 1},
                           {0, -1, 1},    {70000, -1, 65535}, {-5, 1, 1}};
    CMailAccountsModel model(db);
    for (const CCase& test : cases) {
        CMailAccount fields;
        fields.port = test.port;
        model.SetFields(fields);
        model.StepPort(test.step);
        EXPECT_EQ(model.Fields().port, test.expected) << test.port << " " << test.step;
    }
}

}  // namespace
