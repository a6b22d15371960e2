/*
 * Checks the connection lists of one profile against a test database: their sorted order, the
 * selection they share, when Add and Remove are refused, and what is stored. Each test gets a
 * fresh database and model, and calls Show before it selects, because indexes refer to the lists
 * Show has built. Stored() asks the database directly, so a change kept only in the model's lists
 * would fail there.
 */
#include "mail/mail_connections_model.h"

#include <gtest/gtest.h>

#include <utility>

#include "appdb/test_database.h"

using namespace bmtest;

namespace {

using CNames = std::vector<std::string>;

class MailConnectionsModelTest : public ::testing::Test, public CMemoryDatabase {
protected:
    void SetUp() override {
        db.OpenDatabase();
        ASSERT_TRUE(db.IsDatabaseOpen());
    }
    // The index holds only until the next Add, Remove or Show, so tests look it up anew each time.
    // An absent name gives the list's size, not -1.
    int AvailableIndex(const std::string& name) const {
        const CNames& list = model.Available();
        return static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
    }
    CNames Stored(const std::string& account) {
        CNames needed, available;
        db.ListRASConnections(needed, available, account);
        return needed;
    }

    // The names are out of order and differ in case on purpose: a byte-wise sort would put "home"
    // after "Permanent Connection".
    CMailConnectionsModel model{db, {"Office", "home", "Backup"}};
};

TEST_F(MailConnectionsModelTest, ListsAreSortedAndShareOneSelection) {
    model.Show("");
    EXPECT_EQ(model.Available(), (CNames{"Backup", "home", "Office", "Permanent Connection"}));
    EXPECT_TRUE(model.AccountConnections().empty());
    EXPECT_FALSE(model.AccountListEnabled());
    EXPECT_FALSE(model.AddEnabled());
    EXPECT_FALSE(model.RemoveEnabled());

    // Stored behind the model's back and in unsorted order, so the lists below prove that Show
    // reads the database and sorts.
    db.AddRASConnection("Work", "Office");
    db.AddRASConnection("Work", "Backup");
    model.Show("Work");
    EXPECT_EQ(model.AccountConnections(), (CNames{"Backup", "Office"}));
    EXPECT_EQ(model.Available(), (CNames{"home", "Permanent Connection"}));
    model.SelectAccountConnection(1);
    EXPECT_TRUE(model.RemoveEnabled());
    model.SelectAvailable(0);
    EXPECT_EQ(model.SelectedAccountConnection(), -1);
    EXPECT_FALSE(model.RemoveEnabled());
    EXPECT_TRUE(model.AddEnabled());
    model.SelectAvailable(7);  // out of range: nothing
    EXPECT_FALSE(model.AddEnabled());
}

// The view hears once of each request, Add and Remove with their new selection too, and
// nothing of a refused button.
TEST_F(MailConnectionsModelTest, EachChangeIsToldOnce) {
    int told = 0;
    model.Changed().Connect([&told] { ++told; });
    model.Show("Work");
    model.SelectAvailable(AvailableIndex("Office"));
    // One for Show and one for the selection; std::exchange sets the counter back to 0, so each
    // check counts only what came since the last.
    EXPECT_EQ(std::exchange(told, 0), 2);
    ASSERT_TRUE(model.Add("Work"));
    EXPECT_EQ(std::exchange(told, 0), 1);
    model.SelectAccountConnection(0);
    ASSERT_TRUE(model.Remove("Work"));
    EXPECT_EQ(std::exchange(told, 0), 2);
    EXPECT_FALSE(model.Remove("Work"));  // nothing selected: the button is off
    EXPECT_EQ(told, 0);
}

TEST_F(MailConnectionsModelTest, PermanentConnectionStandsAlone) {
    model.Show("Work");
    model.SelectAvailable(AvailableIndex("Permanent Connection"));
    ASSERT_TRUE(model.Add("Work"));
    for (const char* other : {"Backup", "home", "Office"}) {
        model.SelectAvailable(AvailableIndex(other));
        EXPECT_FALSE(model.AddEnabled()) << other;
    }
    // The loop left "Office" selected, so this refusal comes from "Permanent Connection" in the
    // account's list, not from a missing selection.
    EXPECT_FALSE(model.Add("Work"));

    model.Show("Home");
    model.SelectAvailable(AvailableIndex("home"));
    ASSERT_TRUE(model.Add("Home"));
    model.SelectAvailable(AvailableIndex("Permanent Connection"));
    EXPECT_FALSE(model.AddEnabled());  // not into a list that holds others
}

TEST_F(MailConnectionsModelTest, AddAndRemoveMoveTheNameAndTheSelection) {
    model.Show("New");  // a profile not stored as an account yet
    model.SelectAvailable(AvailableIndex("Office"));
    ASSERT_TRUE(model.Add("New"));
    EXPECT_EQ(model.AccountConnections(), (CNames{"Office"}));
    // "Office" was at index 2 of four; once it has gone, index 2 is "Permanent Connection".
    EXPECT_EQ(model.Available()[static_cast<std::size_t>(model.SelectedAvailable())],
              "Permanent Connection");  // the item now at the same place
    model.SelectAvailable(AvailableIndex("Backup"));
    ASSERT_TRUE(model.Add("New"));
    // The database gives the names in the order they were added, while the model's own list is
    // sorted, which puts "Office" at index 1 below.
    EXPECT_EQ(Stored("New"), (CNames{"Office", "Backup"}));

    model.SelectAccountConnection(1);  // "Office", the last
    ASSERT_TRUE(model.Remove("New"));
    EXPECT_EQ(model.SelectedAccountConnection(), 0);  // the one before
    EXPECT_EQ(Stored("New"), (CNames{"Backup"}));
    EXPECT_EQ(model.Available(), (CNames{"home", "Office", "Permanent Connection"}));
    EXPECT_FALSE(model.Add(""));
}

}  // namespace
