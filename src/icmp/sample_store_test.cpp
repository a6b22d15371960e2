/*
 * Checks that the ring keeps samples oldest first, corrects times that go backwards and stays
 * inside both of its limits, the count and the 24 hours. Each test feeds a store of its own
 * through Add and then reads it back by index, by time or as text. Small capacities make the ring
 * wrap after a few samples, while the two long runs use the default capacity, one ending at the
 * count and the other at the time span.
 */
#include "icmp/sample_store.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kStart = 1798958400000;  // 2027-01-03T06:40:00Z

}  // namespace

TEST(SampleStoreTest, KeepsSamplesInOrderWithTheirLosses) {
    CSampleStore store(8);
    store.Add(kStart, false, 10.25);
    store.Add(kStart + 1000, true, 0);
    store.Add(kStart + 2000, false, 11.0);
    ASSERT_EQ(store.Size(), 3u);
    EXPECT_EQ(store.Points(), 2u);
    EXPECT_EQ(store.Lost(), 1u);
    EXPECT_EQ(store.At(1).timeMs, kStart + 1000);
    EXPECT_TRUE(store.At(1).lost);
    EXPECT_FLOAT_EQ(static_cast<float>(store.At(0).roundTripMs), 10.25f);
    EXPECT_EQ(store.LowerBound(kStart + 1), 1u);
    EXPECT_EQ(store.LowerBound(kStart + 5000), 3u);
    // 10.25 lies exactly halfway between two one-decimal values and a float holds it exactly, so
    // the tie goes to the even digit and prints as 10.2.
    EXPECT_EQ(store.Csv(),
              "Time,Round Trip (ms)\r\n"
              "2027-01-03T06:40:00.000Z,10.2\r\n"
              "2027-01-03T06:40:01.000Z,lost\r\n"
              "2027-01-03T06:40:02.000Z,11.0\r\n");
}

TEST(SampleStoreTest, AFullRingDropsTheOldest) {
    CSampleStore store(4);
    for (int i = 0; i < 10; ++i) store.Add(kStart + i * 1000, i % 3 == 0, i);
    ASSERT_EQ(store.Size(), 4u);
    EXPECT_EQ(store.At(0).timeMs, kStart + 6000);
    EXPECT_EQ(store.At(3).timeMs, kStart + 9000);
    EXPECT_EQ(store.Lost(), 2u);  // 6 and 9
    EXPECT_EQ(store.MemoryBytes(), 4u * 8);
}

TEST(SampleStoreTest, ASampleBeforeTheNewestTakesTheNewestsTime) {
    CSampleStore store(4);
    store.Add(kStart + 5000, false, 1);
    store.Add(kStart, false, 2);  // the clock went back
    EXPECT_EQ(store.At(1).timeMs, kStart + 5000);
    // Both samples now have the same time, and the search returns the first of equal times.
    EXPECT_EQ(store.LowerBound(kStart + 5000), 0u);
}

// Two days at one sample a second: the store holds the last 24 hours, in its bound.
TEST(SampleStoreTest, TwoDaysOfSamplesStayWithinTheBound) {
    CSampleStore store;
    const std::int64_t day = 86400;
    for (std::int64_t s = 0; s < 2 * day; ++s) store.Add(kStart + s * 1000, s % 20 == 0, 10);
    EXPECT_EQ(store.Size(), CSampleStore::kDefaultCapacity);
    EXPECT_LE(store.MemoryBytes(), CSampleStore::kDefaultCapacity * 8);
    EXPECT_EQ(store.At(0).timeMs, kStart + day * 1000);
    EXPECT_EQ(store.Lost(), static_cast<std::size_t>(day / 20));
}

// Slower than one a second, the 24 hours end first; a long run rebases its offsets.
TEST(SampleStoreTest, ThirtyDaysEveryTenSecondsKeepTheLastDay) {
    CSampleStore store;
    const std::int64_t step = 10'000;
    std::int64_t t = kStart;
    for (int i = 0; i < 30 * 8640; ++i, t += step) store.Add(t, false, i % 100);
    // 24 hours hold 8640 steps of 10 s, and a sample exactly 24 hours old is kept, so both ends
    // count: 8641. The run passes 2^31 - 1 ms after nearly 25 days, which forces the rebase.
    EXPECT_EQ(store.Size(), 8641u);
    EXPECT_EQ(store.At(store.Size() - 1).timeMs, t - step);
    EXPECT_EQ(store.At(0).timeMs, t - step - CSampleStore::kSpanMs);
    EXPECT_LE(store.MemoryBytes(), CSampleStore::kDefaultCapacity * 8);
}
