/*
 * Runs tables of parameter strings through the text and number lookups, then checks the full list
 * of pairs. Each table row starts from a preset result, so a row also shows whether a lookup that
 * finds nothing usable leaves the caller's variable alone.
 */
#include "foundation/command_line.h"

#include <gtest/gtest.h>

namespace {

// One lookup and its outcome; for a key that is not found, value repeats the preset "untouched".
struct TextCase {
    const char* parameters;
    const char* key;
    bool found;
    const char* value;
};

// The rows cover the head's two names with and without a head, empty hosts and values, repeated
// keys, and a value that itself holds "=".
TEST(FilterCommandLine, TextValues) {
    const TextCase cases[] = {
        {"Ping://host.example?Timeout=5", "Client", true, "Ping"},
        {"Ping://host.example?Timeout=5", "Address", true, "host.example"},
        {"Ping://host.example?Timeout=5", "Timeout", true, "5"},
        {"Ping:// spaced ?Timeout=5", "Address", true, " spaced "},  // the host is not trimmed
        {"Finger://?Query=user", "Address", true, ""},
        {"Finger://?Query=user", "Query", true, "user"},
        {"WhoIs://h?Query=a=b", "Query", true, "a=b"},
        {"WhoIs://h?Query=first?Query=second", "Query", true, "first"},
        {"WhoIs://h?Query", "Query", true, ""},
        {"WhoIs://h?Query=a?b=c", "Query", true, "a"},
        {"WhoIs://h?Query=a?b=c", "b", true, "c"},
        {"Ping://host", "Timeout", false, "untouched"},
        {"Ping://host?timeout=5", "Timeout", false, "untouched"},  // keys are case-sensitive
        {"?Client=Time?Address=clock", "Client", true, "Time"},    // no head: ordinary keys
        {"?Client=Time?Address=clock", "Address", true, "clock"},
        {"Client=Time", "Client", true, "Time"},
        {"", "Client", false, "untouched"},
        {"??Key=v", "Key", true, "v"},
        {"Ping://h?Client=Time", "Client", true, "Ping"},  // the head wins
    };
    for (const TextCase& c : cases) {
        // Set afresh for each row, so no row can pass on a value left by the one before.
        std::string result = "untouched";
        EXPECT_EQ(FilterCommandLineText(c.parameters, c.key, result), c.found)
            << c.parameters << " / " << c.key;
        EXPECT_EQ(result, c.value) << c.parameters << " / " << c.key;
    }
}

struct NumberCase {
    const char* parameters;
    const char* key;
    std::int32_t value;  // the result, which starts at 77
};

// Rows expecting 77 are those where nothing may be written: a sign, a blank, a letter or a missing
// key. An empty value must give 1 instead, and twenty nines must stop at 2147483647 without
// overflowing.
TEST(FilterCommandLine, NumberValues) {
    const NumberCase cases[] = {
        {"Ping://h?Timeout=5?Packets=3", "Timeout", 5},
        {"Ping://h?Timeout=5?Packets=3", "Packets", 3},
        {"Ping://h?Timeout=-5", "Timeout", 77},  // a sign is not a digit
        {"Ping://h?Timeout= 5", "Timeout", 77},
        {"Ping://h?Timeout=5x", "Timeout", 77},
        {"Ping://h?Timeout=", "Timeout", 1},  // a key alone is a switch
        {"Ping://h?Timeout", "Timeout", 1},
        {"Ping://h?Timeout=x?Timeout=9", "Timeout", 77},  // the walk stops at the first match
        {"Ping://h?Timeout=007", "Timeout", 7},
        {"Ping://h?Timeout=99999999999999999999", "Timeout", 2147483647},
        {"Ping://h", "Timeout", 77},
        {"?Minimize To Tray?Don't Open DB", "Don't Open DB", 1},
        {"?Minimize To Tray?Don't Open DB", "Minimize To Tray", 1},
        {"Time://5?Address=9", "Address", 9},  // no special keys in the number form
    };
    for (const NumberCase& c : cases) {
        // No row has 77 as a parsed value, so finding it afterwards means the result was not
        // written.
        std::int32_t result = 77;
        FilterCommandLineNumber(c.parameters, c.key, result);
        EXPECT_EQ(result, c.value) << c.parameters << " / " << c.key;
    }
}

TEST(CommandLinePairs, TheHostThenEveryPairInOrder) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Timeout appears twice because the list, unlike a lookup, does not stop at the first match;
    // Quit has no "=" and gets an empty value.
    EXPECT_EQ(CommandLinePairs("Ping://h?Timeout=5?Quit?Query=a=b?Timeout=6"),
              (Pairs{{"Address", "h"}, {"Timeout", "5"}, {"Quit", ""}, {"Query", "a=b"},
                     {"Timeout", "6"}}));
    // A head with an empty host still yields its Address entry.
    EXPECT_EQ(CommandLinePairs("DBScanner://"), (Pairs{{"Address", ""}}));
    EXPECT_EQ(CommandLinePairs("?Don't Open DB"), (Pairs{{"Don't Open DB", ""}}));
    EXPECT_EQ(CommandLinePairs(""), Pairs{});
}

}  // namespace
