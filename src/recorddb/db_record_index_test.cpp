// The index of a table's records, checked against a model of the table through
// appends, changes of the indexed field (a move), deletes, a batch, and
// compaction; and against a file opened anew, whose index is built from the file.
#include "recorddb/db_record_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "recorddb/db_test_image.h"

using namespace dbtest;

namespace {

// The records of "Notes" as the model keeps them: text by insertion, in order.
using CModel = std::vector<std::pair<std::int32_t, std::string>>;

// "index/text" of every record whose Index is `key`, in search order.
std::vector<std::string> FindKey(CDBFile& database, std::int32_t key) {
    CDBTable table;
    EXPECT_EQ(table.Open(database, "Notes"), DBOK);
    EXPECT_EQ(table.IndexBy("Index"), DBOK);
    table.ClearFilter();
    table.SetFilter("Index", key);
    std::vector<std::string> found;
    for (int result = table.FindFirst(); result == DBOK && found.size() < 1000;
         result = table.FindNext()) {
        std::string text;
        table.GetField("Text", text);
        found.push_back(std::to_string(key) + "/" + text);
    }
    return found;
}

std::vector<std::string> ModelKey(const CModel& model, std::int32_t key) {
    std::vector<std::string> found;
    for (const auto& [index, text] : model) {
        if (index == key) found.push_back(std::to_string(key) + "/" + text);
    }
    return found;
}

// Every key the model can hold, looked up in the open file and in the same bytes
// opened anew (its index built from the file alone).
void ExpectModel(CMemoryDBFileSystem& files, CDBFile& database, const std::string& path,
                 const CModel& model) {
    CMemoryDBFileSystem copy;
    copy.SetContents("copy.db", files.Contents(path));
    CDBFile fresh(copy);
    ASSERT_EQ(fresh.Open("copy.db", 0), DBOK);
    for (std::int32_t key = 0; key < 12; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(FindKey(database, key), ModelKey(model, key));
        EXPECT_EQ(FindKey(fresh, key), ModelKey(model, key));
    }
}

class DBRecordIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateDatabase(files, "t.db", NotesSchema()), DBOK);
        ASSERT_EQ(database.Open("t.db", 0), DBOK);
        ASSERT_EQ(table.Open(database, "Notes"), DBOK);
    }
    CMemoryDBFileSystem files;
    CDBFile database{files};
    CDBTable table;
};

TEST_F(DBRecordIndexTest, LookUpsFollowAppendsMovesDeletesABatchAndCompaction) {
    ASSERT_EQ(table.IndexBy("Index"), DBOK);
    CModel model;
    std::mt19937 random(20);
    int texts = 0;
    auto pick = [&] { return static_cast<std::int32_t>(random() % 12); };
    // Finds the n-th record of a key through the index, as the model has it.
    auto find = [&](std::int32_t key, std::size_t n) {
        table.ClearFilter();
        table.SetFilter("Index", key);
        int result = table.FindFirst();
        for (std::size_t i = 0; i < n && result == DBOK; ++i) result = table.FindNext();
        return result == DBOK;
    };
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        if (step == 150) {
            ASSERT_EQ(database.BeginBatch(), DBOK);
        }
        if (step == 160) {
            ASSERT_EQ(database.EndBatch(), DBOK);
        }
        const unsigned what = random() % 4;
        if (what < 2 || model.empty()) {
            const std::string text = "t" + std::to_string(texts++ % 1000);
            ASSERT_TRUE(AddNote(table, pick(), text.substr(0, 6)));
            model.emplace_back(0, text.substr(0, 6));
            table.SetField("Index", 0);
            // The key is set after the append, as an update would: a move.
            const std::int32_t key = pick();
            ASSERT_EQ(table.SetField("Index", key), DBOK);
            ASSERT_EQ(table.Update(), DBOK);
            model.back().first = key;
        } else {
            const std::size_t at = random() % model.size();
            const std::int32_t key = model[at].first;
            std::size_t n = 0;
            for (std::size_t i = 0; i < at; ++i) n += model[i].first == key;
            ASSERT_TRUE(find(key, n));
            if (what == 2) {
                const std::int32_t moved = pick();
                ASSERT_EQ(table.SetField("Index", moved), DBOK);
                ASSERT_EQ(table.Update(), DBOK);
                model[at].first = moved;
            } else {
                ASSERT_EQ(table.Delete(), DBOK);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        if (step % 25 == 0 && (step < 150 || step >= 160)) {
            ExpectModel(files, database, "t.db", model);
        }
    }
    ExpectModel(files, database, "t.db", model);

    // Compaction of the open file: the new file takes over, with an index of its own.
    std::unique_ptr<IDBStream> compacted;
    ASSERT_EQ(database.CompactInto("c.db", compacted), DBOK);
    table.Close();
    ASSERT_EQ(database.Adopt(std::move(compacted)), DBOK);
    ExpectModel(files, database, "c.db", model);
    ASSERT_EQ(table.Open(database, "Notes"), DBOK);
    ASSERT_TRUE(AddNote(table, 3, "after"));
    model.emplace_back(3, "after");
    ExpectModel(files, database, "c.db", model);
}

// A walk from the first record builds the index on its way; a change in the middle of it
// (as the mail check updates the account it walked to) leaves the walk and the index right.
TEST_F(DBRecordIndexTest, ChangesDuringTheWalkThatBuildsTheIndex) {
    CModel model;
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(AddNote(table, i, "n" + std::to_string(i)));  // appends build no index
        model.emplace_back(i, "n" + std::to_string(i));
    }
    CDBTable walker, other;
    ASSERT_EQ(walker.Open(database, "Notes"), DBOK);
    ASSERT_EQ(other.Open(database, "Notes"), DBOK);
    ASSERT_EQ(walker.IndexBy("Index"), DBOK);
    walker.ClearFilter();
    std::vector<std::int32_t> walked;
    for (int result = walker.FindFirst(); result == DBOK; result = walker.FindNext()) {
        std::int32_t index = 0;
        walker.GetField("Index", index);
        walked.push_back(index);
        if (index == 2) {
            ASSERT_EQ(walker.SetField("Text", "two"), DBOK);  // the current record
            ASSERT_EQ(walker.Update(), DBOK);
            model[1].second = "two";
            ASSERT_TRUE(AddNote(other, 7, "n7"));  // one more at the end
            model.emplace_back(7, "n7");
        }
        if (index == 4) {
            other.ClearFilter();
            other.SetFilter("Index", 5);  // the next one goes
            ASSERT_EQ(other.FindFirst(), DBOK);
            ASSERT_EQ(other.Delete(), DBOK);
            model.erase(model.begin() + 4);
        }
    }
    // The look-up of 5 built the index whole; the walk goes on through it, past the 5 that
    // went after 4 was read, to the 7 that came.
    EXPECT_EQ(walked, (std::vector<std::int32_t>{1, 2, 3, 4, 6, 7}));
    walker.ClearFilter();
    walked.clear();
    for (int result = walker.FindFirst(); result == DBOK; result = walker.FindNext()) {
        std::int32_t index = 0;
        walker.GetField("Index", index);
        walked.push_back(index);
    }
    EXPECT_EQ(walked, (std::vector<std::int32_t>{1, 2, 3, 4, 6, 7}));
    ExpectModel(files, database, "t.db", model);
}

TEST_F(DBRecordIndexTest, ABatchReachesTheFileWithOneSyncBeforeItsDefinitionsAndOneAfter) {
    ASSERT_TRUE(AddNote(table, 1, "before"));
    const Bytes before = files.Contents("t.db");
    const int flushes = files.Flushes();
    ASSERT_EQ(database.BeginBatch(), DBOK);
    for (int i = 2; i <= 100; ++i) ASSERT_TRUE(AddNote(table, i, "n" + std::to_string(i)));
    EXPECT_EQ(FindKey(database, 50), std::vector<std::string>{"50/n50"});  // seen at once
    EXPECT_EQ(files.Flushes(), flushes);
    // The file's table still ends at the record before the batch.
    const CDBTableDef written = TableDefs(files.Contents("t.db"))[0];
    EXPECT_EQ(written.lastRecord, TableDefs(before)[0].lastRecord);
    EXPECT_EQ(written.recordCount, 1u);
    EXPECT_EQ(files.Contents("t.db").size(), before.size());  // the records wait in memory
    ASSERT_EQ(database.EndBatch(), DBOK);
    EXPECT_EQ(files.Flushes(), flushes + 2);
    database.Close();
    ASSERT_EQ(database.Open("t.db", 0), DBOK);
    EXPECT_EQ(WalkTable(database, "Notes", {"Index"}, 200).records.size(), 100u);

    // A batch closed without its end leaves the table as it was, and the next
    // append goes on from there.
    ASSERT_EQ(table.Open(database, "Notes"), DBOK);
    ASSERT_EQ(database.BeginBatch(), DBOK);
    for (int i = 101; i <= 200; ++i) ASSERT_TRUE(AddNote(table, i, "x"));
    database.Close();
    ASSERT_EQ(database.Open("t.db", 0), DBOK);
    EXPECT_EQ(WalkTable(database, "Notes", {"Index"}, 300).records.size(), 100u);
    ASSERT_EQ(table.Open(database, "Notes"), DBOK);
    ASSERT_TRUE(AddNote(table, 300, "y"));
    EXPECT_EQ(FindKey(database, 300), std::vector<std::string>{"300/y"});
    EXPECT_EQ(WalkTable(database, "Notes", {"Index"}, 300).records.size(), 101u);
}

}  // namespace
