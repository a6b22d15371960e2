#include "foundation/csv_cell.h"

#include <gtest/gtest.h>

#include "foundation/utf8_sequence.h"

namespace {

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

// What a hostile server puts into a host name or a banner reaches the file as valid UTF-8 on
// one line, and a spreadsheet opening it takes no formula from it.
TEST(CsvCellTest, ServerTextIsMadeSafe) {
    const struct {
        const char* text;
        const char* cell;
    } cases[] = {
        {"host.example", "host.example"},
        {"", ""},
        {"caf\xc3\xa9", "caf\xc3\xa9"},          // UTF-8 stays
        {"caf\xe9\xff", "caf\xc3\xa9\xc3\xbf"},  // other bytes: their Latin-1 characters
        {"cr\rname", "cr^Mname"},                // control characters visible
        {"lf\nname", "lf^Jname"},
        {"esc\x1b[31mred", "esc^[[31mred"},
        {"bell\a", "bell^G"},
        {"tab\there", "tab^Ihere"},
        {"del\x7f", "del^?"},
        {"c1 \xc2\x85", "c1 M-^E"},  // U+0085 written as UTF-8
        {"c1 \x85", "c1 M-^E"},      // and as a Latin-1 byte
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+cmd", "'+cmd"},
        {"-2+3", "'-2+3"},
        {"@sum", "'@sum"},
        {"\tstart", "^Istart"},  // a TAB or CR head is shown, no longer a head
        {"\rstart", "^Mstart"},
        {"-3", "-3"},  // plain numbers stay numbers
        {"-0.25", "-0.25"},
        {"-", "'-"},
        {"a, b", "\"a, b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
    };
    for (const auto& c : cases) {
        const std::string cell = CsvCell(c.text);
        EXPECT_EQ(cell, c.cell) << c.text;
        EXPECT_TRUE(IsValidUtf8(cell)) << c.text;
        EXPECT_EQ(cell.find_first_of("\r\n"), std::string::npos) << c.text;
    }
    EXPECT_EQ(CsvCell(std::string_view("nul\0name", 8)), "nul^@name");
}

}  // namespace
