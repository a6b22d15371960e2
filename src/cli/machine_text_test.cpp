#include "cli/machine_text.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonString, EscapesWhatJsonMustAndKeepsValidUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"", R"("")"},
        {"plain text", R"("plain text")"},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {"a\r\nb\tc", R"("a\r\nb\tc")"},
        {std::string("nul\0bell\a del\x7f", 14), R"("nul\u0000bell\u0007 del\u007f")"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(JsonString(text), json) << text;
}

TEST(JsonString, BytesThatAreNoUtf8BecomeTheirLatin1Characters) {
    const std::pair<std::string, std::string> cases[] = {
        {"caf\xe9", "\"caf\xc3\xa9\""},                   // a Latin-1 byte alone
        {"\x80", "\"\xc2\x80\""},                         // a stray continuation byte
        {"\xc3", "\"\xc3\x83\""},                         // a sequence cut off at the end
        {"\xe2\x82x", "\"\xc3\xa2\xc2\x82x\""},           // cut off before another character
        {"\xc0\xaf", "\"\xc3\x80\xc2\xaf\""},             // an overlong form
        {"\xed\xa0\x80", "\"\xc3\xad\xc2\xa0\xc2\x80\""}, // a surrogate
        {"\xf4\x90\x80\x80", "\"\xc3\xb4\xc2\x90\xc2\x80\xc2\x80\""},  // above U+10FFFF
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(JsonString(text), json) << json;
}

TEST(CsvLine, QuotesOnlyTheCellsThatNeedIt) {
    EXPECT_EQ(CsvLine({}), "\n");
    EXPECT_EQ(CsvLine({"1", "", "127.0.0.1"}), "1,,127.0.0.1\n");
    // Line ends inside a cell are shown, so every row is one line (foundation/csv_cell.h).
    EXPECT_EQ(CsvLine({"RSPF, CPHB", "say \"hi\"", "two\r\nlines", "a\nb"}),
              "\"RSPF, CPHB\",\"say \"\"hi\"\"\",two^M^Jlines,a^Jb\n");
}

}  // namespace
