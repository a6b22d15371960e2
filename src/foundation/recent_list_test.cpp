#include "foundation/recent_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Items = std::vector<std::string>;

// A list of count items "host0" .. "host<count-1>", host0 at the top.
CRecentList ListOf(int count) {
    CRecentList list;
    for (int i = count - 1; i >= 0; --i) {
        list.AddUntrimmed("host" + std::to_string(i));
    }
    return list;
}

TEST(RecentListTest, AddTrimsTheTextInPlaceAndPutsItOnTop) {
    CRecentList list;
    std::string field = " \t first.example \t";
    list.Add(field);
    EXPECT_EQ(field, "first.example");
    std::string second = "second.example";
    list.Add(second);
    EXPECT_EQ(list.Items(), (Items{"second.example", "first.example"}));
}

TEST(RecentListTest, EmptyTextChangesNothing) {
    CRecentList list = ListOf(2);
    for (const char* text : {"", "   ", "\t \t"}) {
        std::string field = text;
        list.Add(field);
        EXPECT_EQ(field, "");
    }
    list.AddUntrimmed("");
    EXPECT_EQ(list.Items(), (Items{"host0", "host1"}));
}

TEST(RecentListTest, EqualItemInAnyCaseMovesToTheTop) {
    CRecentList list = ListOf(3);
    std::string text = "HOST2";
    list.Add(text);
    EXPECT_EQ(list.Items(), (Items{"HOST2", "host0", "host1"}));

    std::string similar = "host2.example";  // only equal whole texts count
    list.Add(similar);
    EXPECT_EQ(list.Items().size(), 4u);
}

TEST(RecentListTest, FullListDropsItsLastItemForANewOne) {
    CRecentList list = ListOf(10);
    std::string text = "new";
    list.Add(text);
    EXPECT_EQ(list.Items(), (Items{"new", "host0", "host1", "host2", "host3", "host4", "host5",
                                   "host6", "host7", "host8"}));
}

TEST(RecentListTest, FullListKeepsAllItemsWhenOneRepeats) {
    CRecentList list = ListOf(10);
    std::string text = "Host9";
    list.Add(text);
    EXPECT_EQ(list.Items(), (Items{"Host9", "host0", "host1", "host2", "host3", "host4", "host5",
                                   "host6", "host7", "host8"}));
}

TEST(RecentListTest, AddUntrimmedKeepsBlanks) {
    CRecentList list;
    list.AddUntrimmed(" find me ");
    list.AddUntrimmed("find me");
    list.AddUntrimmed(" FIND ME ");
    EXPECT_EQ(list.Items(), (Items{" FIND ME ", "find me"}));
}

TEST(RecentListTest, AddingAnItemOfTheListItself) {
    CRecentList list = ListOf(4);
    list.AddUntrimmed(list.Items()[2]);
    EXPECT_EQ(list.Items(), (Items{"host2", "host0", "host1", "host3"}));
}

TEST(RecentListTest, FromText) {
    struct SCase {
        const char* stored;
        Items expected;
    };
    const SCase cases[] = {
        {"", {}},
        {"a;b;", {"a", "b"}},
        {"a;b;;c;", {"a", "b"}},
        {";a;", {}},
        {" a ;\tb\t;", {"a", "b"}},
        {"a; ;b;", {"a"}},
        {"host.example;HOST.example;", {"host.example"}},
        {"ns1.x;NS1.X;", {"ns1.x"}},
        {"ns1.x;ns1;", {"ns1.x", "ns1"}},
        {"a;b", {"a", "b"}},
        {"a;A;b;B;c;", {"a", "b", "c"}},
        {"0;1;2;3;4;5;6;7;8;9;10;11;", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"0;0;1;2;3;4;5;6;7;8;9;10;", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CRecentList::FromText(c.stored).Items(), c.expected) << c.stored;
    }
}

TEST(RecentListTest, FromTextUntrimmed) {
    EXPECT_EQ(CRecentList::FromTextUntrimmed(" a ; b ;").Items(), (Items{" a ", " b "}));
    EXPECT_EQ(CRecentList::FromTextUntrimmed(" ;x;").Items(), (Items{" ", "x"}));
    EXPECT_EQ(CRecentList::FromTextUntrimmed("x;;y;").Items(), (Items{"x"}));
}

TEST(RecentListTest, ToTextEndsEveryItemWithASemicolon) {
    EXPECT_EQ(CRecentList().ToText(), "");
    EXPECT_EQ(ListOf(3).ToText(), "host0;host1;host2;");
    EXPECT_EQ(CRecentList::FromText("a;b;").ToText(), "a;b;");
}

TEST(RecentListTest, ClearEmptiesTheList) {
    CRecentList list = ListOf(5);
    list.Clear();
    EXPECT_TRUE(list.Items().empty());
    EXPECT_EQ(list.ToText(), "");
}

}  // namespace
