/*
 * Compares the command documents with their exact JSON text, so a change in member order, spacing
 * or escaping fails here as well as a wrong value. Most cases call a body builder alone; the first
 * also wraps one in CommandDocument to cover the end object. Inputs are built in memory, from
 * plain structs, a list filled cell by cell and a small bookmark tree, so no network or window
 * takes part.
 */
#include "cli/command_document.h"

#include <gtest/gtest.h>

#include "foundation/result_columns.h"
#include "mail/mail_notifier.h"

namespace {

// The default end stands for success: code 0, no text, status 0 and the clock's epoch as the time,
// which makes the expected document fixed.
const CCommandEnd kFinished{};

TEST(CommandDocument, TheKindTheBodyAndTheEnd) {
    // The CR LF in the text must come out as a single escaped line feed, and the empty text of the
    // second document as null.
    const CCommandEnd failed{.code = 10060, .text = "No answer\r\nat all", .status = 1};
    EXPECT_EQ(CommandDocument("keep-alive", KeepAliveBody(true, 10060, "error"), failed),
              "{\"type\":\"keep-alive\",\"schema\":2,\"attempted\":true,\"error_code\":10060,"
              "\"light\":\"error\",\"end\":{\"reason\":\"timeout\",\"code\":10060,"
              "\"text\":\"No answer\\nat all\",\"status\":1,"
              "\"time\":\"1970-01-01T00:00:00.000Z\"}}\n");
    EXPECT_EQ(CommandDocument("keep-alive", KeepAliveBody(false, 0, "dark"), kFinished),
              "{\"type\":\"keep-alive\",\"schema\":2,\"attempted\":false,\"error_code\":null,"
              "\"light\":\"dark\",\"end\":{\"reason\":\"finished\",\"code\":0,\"text\":null,"
              "\"status\":0,\"time\":\"1970-01-01T00:00:00.000Z\"}}\n");
}

TEST(CommandDocument, MailAccountsWithNullCountsWhereThereAreNone) {
    std::vector<CMailAccountResult> results(2);
    results[0] = {.account = "Alice", .messages = 3, .bytes = 234, .newMessages = 1,
                  .newBytes = 78};
    // The quotes in the name check the escaping, and the counts left unset must show as null, not
    // 0.
    results[1] = {.account = "Bob \"B\"", .failed = true};
    EXPECT_EQ(MailCheckBody(results),
              "\"accounts\":[{\"account\":\"Alice\",\"failed\":false,\"messages\":3,\"bytes\":234,"
              "\"new_messages\":1,\"new_bytes\":78},{\"account\":\"Bob \\\"B\\\"\",\"failed\":true,"
              "\"messages\":null,\"bytes\":null,\"new_messages\":null,\"new_bytes\":null}]");
    // The New Mail window's cells; Carol's are no counts (the last more than 32 bits can say).
    const std::vector<std::vector<std::string>> cells = {{"Alice", "3", "234"},
                                                         {"Carol", "?", "99999999999"}};
    CMemoryList rows;
    rows.SetColumns({"Mail Account", "# Msgs", "# Bytes"});
    for (const std::vector<std::string>& account : cells) {
        // The row must exist before its other cells can be set, and InsertRow gives the index to
        // use for them.
        const int row = rows.InsertRow(rows.RowCount(), account[0]);
        rows.SetCell(row, kMailMessages, account[1]);
        rows.SetCell(row, kMailBytes, account[2]);
    }
    EXPECT_EQ(NewMailBody(rows),
              "\"accounts\":[{\"account\":\"Alice\",\"messages\":3,\"bytes\":234},"
              "{\"account\":\"Carol\",\"messages\":null,\"bytes\":null}]");
}

// The tree keeps its items in label order, as the window shows them.
TEST(CommandDocument, TheBookmarkTreeAndItsCounts) {
    CBookmarkTree tree;
    CBookmarkItem* root = tree.InsertItem(nullptr, "Bookmarks", CBookmarkTree::kOpenFolder, 0);
    CBookmarkItem* ping = tree.InsertItem(root, "Ping", CBookmarkTree::kClosedFolder, 1);
    tree.InsertItem(ping, "local", CBookmarkTree::kBookmark, 2);
    // "Empty" is inserted after "Ping" but expected before it. It also shows that a folder without
    // children still writes an empty array.
    tree.InsertItem(root, "Empty", CBookmarkTree::kClosedFolder, 3);
    const auto parameters = [](const CBookmarkItem& item) {
        // The item's data, 2 for "local", shows up in the expected parameters, which proves that
        // the callback gets the bookmark itself.
        return "Ping://127.0.0.1?Index=" + std::to_string(item.data);
    };
    EXPECT_EQ(BookmarksBody(tree, parameters),
              "\"tree\":[{\"label\":\"Empty\",\"folder\":true,\"parameters\":null,"
              "\"children\":[]},{\"label\":\"Ping\",\"folder\":true,\"parameters\":null,"
              "\"children\":[{\"label\":\"local\",\"folder\":false,"
              "\"parameters\":\"Ping://127.0.0.1?Index=2\",\"children\":[]}]}]");
    // "Ping" and "Empty" make two folders; the "Bookmarks" root is left out of the count.
    EXPECT_EQ(BookmarksExportBody("out.cbm", tree),
              "\"file\":\"out.cbm\",\"bookmarks\":1,\"folders\":2");
    // A tree without a root gives an empty array.
    EXPECT_EQ(BookmarksBody(CBookmarkTree(), parameters), "\"tree\":[]");
}

TEST(CommandDocument, LocalInfoSplitsTheAddresses) {
    EXPECT_EQ(LocalInfoBody("myhost", "10.0.0.1, 192.168.1.5"),
              "\"host_name\":\"myhost\",\"addresses\":[\"10.0.0.1\",\"192.168.1.5\"]");
    // Empty text must give no addresses at all, not one empty address.
    EXPECT_EQ(LocalInfoBody("", ""), "\"host_name\":null,\"addresses\":[]");
}

}  // namespace
