/*
 * Checks which heading a column shows in the window and how two of its cells compare, going from
 * heading to kind to comparison as a sorted list would. The cells are mostly pairs that plain text
 * order would put the wrong way round.
 */
#include "shell/column_kind.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnKind, TheWindowHeadsATimeWithItsUnit) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Time", "Time (ms)"}, {"Avg", "Avg (ms)"},   {"Jitter", "Jitter (ms)"},
        {"TTL", "TTL"},        {"Address", "Address"}, {"Host Name", "Host Name"},
        {"Loss %", "Loss %"},  {"#", "#"},
    };
    for (const auto& [heading, shown] : cases) EXPECT_EQ(WindowHeading(heading), shown) << heading;
}

// Each pair of cells in the order a list sorted up shows them.
TEST(ColumnKind, CellsCompareAsWhatTheyHold) {
    struct CCase {
        const char* heading;
        std::string_view first, second;
    };
    // As text "10" would come before "2". Under "Service" that text order is the expected one.
    // "Beta.test" and "beta.test" differ in case alone and still must not count as equal.
    const CCase cases[] = {
        {"#", "2", "10"},
        {"Port", "9", "80"},
        {"Time", "3", "12"},
        {"Time", "0.5", "1"},
        {"Time", "12", "*"},
        {"TTL", "64", ""},
        {"Loss %", "2.5", "10"},
        {"Address", "10.0.0.2", "10.0.0.10"},
        {"Address", "9.255.255.255", "10.0.0.0"},
        {"Address", "255.255.255.255", "::1"},
        {"Address", "::1", "fe80::1"},
        {"Address", "fe80::1", "Request timed out"},
        {"Host Name", "alpha.test", "Beta.test"},
        {"Host Name", "Beta.test", "beta.test"},
        {"Service", "10", "9"},
    };
    // Both directions are checked, because a sort needs the sign to flip when the cells change
    // places.
    for (const CCase& c : cases) {
        const EColumnKind kind = ColumnKindOf(c.heading);
        EXPECT_LT(CompareCells(kind, c.first, c.second), 0) << c.heading << " " << c.first;
        EXPECT_GT(CompareCells(kind, c.second, c.first), 0) << c.heading << " " << c.first;
    }
    // Equality goes by the parsed value, so a leading blank or another spelling of one IPv6
    // address makes no difference.
    EXPECT_EQ(CompareCells(EColumnKind::kNumber, "7", " 7"), 0);
    EXPECT_EQ(CompareCells(EColumnKind::kAddress, "::1", "0::1"), 0);
}

}  // namespace
