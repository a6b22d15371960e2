#include "foundation/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Show(std::string_view bytes) {
    return DisplayText(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

TEST(DisplayTextTest, RunsOfCrAndLfBecomeCrLfLineEnds) {
    struct SCase {
        std::string_view bytes;
        std::string_view shown;
    };
    using namespace std::string_view_literals;
    const SCase cases[] = {
        {"line1\nline2\r\n", "line1\r\nline2\r\n"},
        {"a\n\rb", "a\r\nb"},  // LF CR is one line end
        {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},  // a bare CR
        {"a\nb", "a\r\nb"},
        {"a\r\rb", "a\r\n\r\nb"},
        {"a\n\nb", "a\r\n\r\nb"},
        {"a\r\n\r\nb", "a\r\n\r\nb"},
        {"a\r\n\rb", "a\r\n\r\nb"},
        {"a\n\r\nb", "a\r\n\r\nb"},
        {"\r\n", "\r\n"},
        {"\n", "\r\n"},
        {"\r", "\r\n"},
        {"plain", "plain"},
        {"", ""},
        {"ab\0cd\r\nef"sv, "ab\r\nef"},  // a zero byte cuts off the rest of its run
        {"\0abc\nd"sv, "\r\nd"},
        {"ab\0\r\0cd"sv, "ab\r\n"},
        {"\x01\x7f\xff\n"sv, "\x01\x7f\xff\r\n"},  // other bytes are text
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Show(c.bytes), c.shown) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(DisplayTextTest, ChunksAreTakenOneByOne) {
    // A CR at the end of one chunk and an LF at the start of the next give two line ends.
    EXPECT_EQ(Show("a\r") + Show("\nb"), "a\r\n\r\nb");
}

// The stream of an answer gives the text of the whole answer however it is split: at every one
// and every two places, through CR LF and LF CR pairs, runs of line ends, zero bytes and the
// bytes of multi-byte characters.
TEST(DisplayTextStreamTest, TheTextDoesNotDependOnWhereTheChunksFall) {
    using namespace std::string_view_literals;
    const std::string_view answers[] = {
        "line1\r\nline2\n\rline3\r\r\n\n\rx"sv,
        "ab\0cd\r\nef\0\0gh\n\0\r"sv,
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC\r\n\xF0\x9F\x99\x82 ok\n"sv,
        "\r\n\r\n\n\n\r\r"sv,
    };
    auto bytes = [](std::string_view text) {
        return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    for (std::string_view answer : answers) {
        const std::string whole = Show(answer);
        for (std::size_t first = 0; first <= answer.size(); ++first) {
            for (std::size_t second = first; second <= answer.size(); ++second) {
                CDisplayTextStream stream;
                std::string text;
                stream.Append(bytes(answer.substr(0, first)), text);
                stream.Append(bytes(answer.substr(first, second - first)), text);
                stream.Append(bytes(answer.substr(second)), text);
                ASSERT_EQ(text, whole) << testing::PrintToString(std::string(answer))
                                       << " split at " << first << " and " << second;
            }
        }
    }
    // Reset starts a new answer: nothing is carried into it.
    CDisplayTextStream stream;
    std::string text;
    stream.Append(bytes("a\r"), text);
    stream.Reset();
    stream.Append(bytes("\nb"), text);
    EXPECT_EQ(text, "a\r\n\r\nb");
}

}  // namespace
