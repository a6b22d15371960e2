#include "dns/query_ids.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// No ID comes again within 4096 queries; over many they reach the whole range, high and low.
TEST(QueryIdsTest, RandomAndNeverOneOfTheRecent) {
    CQueryIds ids;
    std::map<std::uint16_t, int> lastSeen;
    std::set<int> highBytes, lowBytes;
    for (int i = 0; i < 20000; ++i) {
        const std::uint16_t id = ids.Next();
        const auto found = lastSeen.find(id);
        if (found != lastSeen.end()) {
            ASSERT_GT(i - found->second, static_cast<int>(CQueryIds::kRecent)) << id;
        }
        lastSeen[id] = i;
        highBytes.insert(id >> 8);
        lowBytes.insert(id & 0xFF);
    }
    EXPECT_EQ(highBytes.size(), 256u);
    EXPECT_EQ(lowBytes.size(), 256u);
}

}  // namespace
