#include "shell/list_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

// The rows of a column in the order the list shows them.
std::vector<std::string> Shown(const CListOrder& order, const std::vector<std::string>& cells) {
    std::vector<int> rows(cells.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        return order.Before(cells[static_cast<std::size_t>(a)], a,
                            cells[static_cast<std::size_t>(b)], b);
    });
    std::vector<std::string> shown;
    for (int row : rows) shown.push_back(cells[static_cast<std::size_t>(row)]);
    return shown;
}

using Cells = std::vector<std::string>;

// Clicks on the same heading: up, down, the run's order; equal cells keep the run's order.
TEST(ListOrder, AThirdClickBringsBackTheRunsOrder) {
    CListOrder order;
    order.SetColumns({"#", "Address", "Host Name", "Msg Type", "TTL", "Time"});
    const Cells times = {"12", "3", "*", "3", "100"};
    EXPECT_EQ(Shown(order, times), times);
    order.OnHeadingClicked(5);
    EXPECT_EQ(order.SortColumn(), 5);
    EXPECT_EQ(Shown(order, times), (Cells{"3", "3", "12", "100", "*"}));
    order.OnHeadingClicked(5);
    EXPECT_TRUE(order.Descending());
    EXPECT_EQ(Shown(order, times), (Cells{"*", "100", "12", "3", "3"}));
    order.OnHeadingClicked(5);
    EXPECT_EQ(order.SortColumn(), -1);
    EXPECT_EQ(Shown(order, times), times);
}

TEST(ListOrder, AnotherHeadingSortsUpByItsColumn) {
    CListOrder order;
    order.SetColumns({"#", "Address"});
    order.OnHeadingClicked(0);
    order.OnHeadingClicked(0);
    order.OnHeadingClicked(1);
    EXPECT_EQ(order.SortColumn(), 1);
    EXPECT_FALSE(order.Descending());
    EXPECT_EQ(Shown(order, {"10.0.0.10", "10.0.0.9", "::1"}),
              (Cells{"10.0.0.9", "10.0.0.10", "::1"}));
    // A click outside the columns changes nothing; new columns bring back the run's order.
    order.OnHeadingClicked(2);
    EXPECT_EQ(order.SortColumn(), 1);
    order.SetColumns({"Port", "Service", "Protocol"});
    EXPECT_EQ(order.SortColumn(), -1);
}

}  // namespace
