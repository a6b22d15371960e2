// Fuzz target: the application database reads a damaged "Tarnwick.db" (any bytes) as the
// program does at start: it opens it, loads the bookmark tree, lists the mail accounts, reads
// each one and walks them as the mail checker does. Checks:
// - a file that does not open says so and is left as it was (never emptied or made anew);
// - reading changes no byte of the file;
// - the database stays open exactly when nothing was shown: every failure is told once it
//   closes the database, and nothing is told without one;
// - the tree is finite, its labels fit their buffer, no item is above the highest index;
// - an account reads by its name as one of that name in the walk (host, port, user, password
//   and security); one of a file without a "Security" field reads as plain, whatever the
//   record held before;
// - the walk ends, with no more accounts than the list.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "appdb/tarnwick_db.h"
#include "appdb/test_database.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void ReadBookmarks(bmtest::CMemoryDatabase& memory) {
    CBookmarkTree tree;
    std::int32_t maxIndex = 0;
    memory.db.LoadBookmarks(tree, maxIndex);
    if (!memory.db.IsDatabaseOpen()) return;
    std::size_t items = 0;
    tree.ForEach([&](const CBookmarkItem& item) {
        Check(++items <= tree.Count());
        Check(item.label.size() < 1000);
        Check(item.data <= maxIndex);
    });
    Check(items == tree.Count());
}

void ReadAccounts(bmtest::CMemoryDatabase& memory) {
    CDBTable table;
    const bool hasSecurity =
        table.Open(memory.db, "MailAccount") == DBOK && table.HasField("Security");
    table.Close();
    std::vector<std::string> names;
    memory.db.ListMailAccounts(names);
    std::multimap<std::string, CMailAccount> walked;
    CMailAccount account;
    account.security = -1;
    for (int more = memory.db.GetFirstMailAccount(account); more;
         more = memory.db.GetNextMailAccount(account)) {
        Check(walked.size() < names.size());
        if (!hasSecurity) Check(account.security == kMailPlain);
        walked.emplace(account.account, account);
        account = CMailAccount();
        account.security = -1;
    }
    for (const std::string& name : names) {
        CMailAccount read;
        read.host = "\x01none";
        read.security = -1;
        memory.db.GetMailAccount(name, read);
        if (!memory.db.IsDatabaseOpen()) return;
        // A name field with bytes after its zero byte lists a name its search cannot find.
        if (read.host == "\x01none") continue;
        if (!hasSecurity) Check(read.security == kMailPlain);
        // The search compares the whole field, so in a damaged file it may find a later
        // record of the name than the first: one of them.
        const auto [first, last] = walked.equal_range(name);
        Check(std::any_of(first, last, [&](const auto& entry) {
            const CMailAccount& a = entry.second;
            return a.host == read.host && a.port == read.port && a.userName == read.userName &&
                   a.password == read.password && a.security == read.security;
        }));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const dbtest::Bytes image(data, data + size);
    bmtest::CMemoryDatabase memory;
    memory.files.SetContents(memory.Path(), image);
    memory.db.OpenDatabase();
    if (memory.db.IsDatabaseOpen()) {
        ReadBookmarks(memory);
        if (memory.db.IsDatabaseOpen()) ReadAccounts(memory);
    }
    Check(memory.db.IsDatabaseOpen() == memory.messages.texts.empty());
    memory.db.CloseDatabase();
    Check(memory.files.Exists(memory.Path()) && memory.files.Contents(memory.Path()) == image);
    return 0;
}
