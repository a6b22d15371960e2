#include "appdb/mail_passwords.h"

#include <gtest/gtest.h>

#include "appdb/tarnwick_db.h"
#include "appdb/test_database.h"
#include "appdb/test_keyring.h"

using namespace bmtest;

namespace {

class MailPasswordsTest : public ::testing::Test, public CMemoryDatabase {
protected:
    void SetUp() override {
        db.OpenDatabase();
        ASSERT_TRUE(db.IsDatabaseOpen());
    }
    // The record's field itself.
    std::string Field(const std::string& account) {
        CDBTable table;
        std::string field;
        if (table.Open(db, "MailAccount") != DBOK) return "no table";
        table.SetFilter("Account", account);
        if (table.FindFirst() != DBOK || table.GetField("Password", field) != DBOK) return "none";
        return field;
    }
    std::string Password(const std::string& account) {
        CMailAccount read;
        db.GetMailAccount(account, read);
        return read.password;
    }

    bmtest::CMemoryKeyring keyring;
};

TEST_F(MailPasswordsTest, WithAKeyringTheRecordHoldsOnlyTheMarker) {
    db.Passwords().SetStore(&keyring);
    ASSERT_TRUE(db.AddMailAccount({"Home", "pop.home", 110, "joe", "wonder"}));
    EXPECT_EQ(Field("Home"), CMailPasswords::kKeyringMarker);
    EXPECT_EQ((keyring.secrets[{"Home", "pop.home", 110, "joe"}]), "wonder");
    EXPECT_EQ(Password("Home"), "wonder");
    EXPECT_EQ(db.MailPasswordPlace("Home"), CMailPasswords::kInKeyring);
    // The checker's iteration gives the password too.
    CMailAccount next;
    ASSERT_EQ(db.GetFirstMailAccount(next), 1);
    EXPECT_EQ(next.password, "wonder");
}

// An old record (or one written without a keyring) moves into the keyring when it is read.
TEST_F(MailPasswordsTest, APasswordInTheRecordMovesIntoTheKeyringWhenOneAppears) {
    ASSERT_TRUE(db.AddMailAccount({"Old", "pop.old", 110, "ann", "secret"}));
    EXPECT_EQ(Field("Old"), "secret");
    EXPECT_EQ(db.MailPasswordPlace("Old"), CMailPasswords::kInDatabase);
    db.Passwords().SetStore(&keyring);
    CMailAccount next;
    ASSERT_EQ(db.GetFirstMailAccount(next), 1);
    EXPECT_EQ(next.password, "secret");
    EXPECT_EQ(Field("Old"), CMailPasswords::kKeyringMarker);
    EXPECT_EQ((keyring.secrets[{"Old", "pop.old", 110, "ann"}]), "secret");
}

// A keyring that stops answering gives no password, and the page says so; passwords looked up
// once are kept while the database is open, so a pass does not ask again.
TEST_F(MailPasswordsTest, AKeyringThatDoesNotAnswerGivesNoPassword) {
    db.Passwords().SetStore(&keyring);
    ASSERT_TRUE(db.AddMailAccount({"Home", "pop.home", 110, "joe", "wonder"}));
    db.CloseDatabase();
    db.OpenDatabase();
    keyring.calls = 0;
    EXPECT_EQ(Password("Home"), "wonder");
    EXPECT_EQ(Password("Home"), "wonder");
    EXPECT_EQ(keyring.calls, 1);
    db.CloseDatabase();
    db.OpenDatabase();
    keyring.running = false;
    EXPECT_EQ(Password("Home"), "");
    EXPECT_EQ(db.MailPasswordPlace("Home"), CMailPasswords::kKeyringUnavailable);
    // Without a keyring a new account keeps its password in the record.
    ASSERT_TRUE(db.AddMailAccount({"Work", "pop.work", 110, "jo", "builder"}));
    EXPECT_EQ(Field("Work"), "builder");
}

// The keyring's entry follows the account's key: a changed host leaves no entry behind, and a
// deleted account takes its entry along.
TEST_F(MailPasswordsTest, UpdatesAndDeletesKeepTheKeyringTidy) {
    db.Passwords().SetStore(&keyring);
    ASSERT_TRUE(db.AddMailAccount({"Home", "pop.home", 110, "joe", "wonder"}));
    ASSERT_TRUE(db.UpdateMailAccount({"Home", "pop.new", 995, "joe", "changed"}));
    ASSERT_EQ(keyring.secrets.size(), 1u);
    EXPECT_EQ((keyring.secrets[{"Home", "pop.new", 995, "joe"}]), "changed");
    EXPECT_EQ(Password("Home"), "changed");
    db.DeleteMailAccount("Home");
    EXPECT_TRUE(keyring.secrets.empty());
}

}  // namespace
