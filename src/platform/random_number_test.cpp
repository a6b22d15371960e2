#include "platform/random_number.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A hundred draws in a row are nearly all different: no clock, no counter.
TEST(RandomNumberTest, DrawsInARowDiffer) {
    std::set<std::uint16_t> seen;
    for (int i = 0; i < 100; ++i) seen.insert(platform::Random16());
    EXPECT_GE(seen.size(), 95u);
}

}  // namespace
