#include "foundation/outputs.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/memory_outputs.h"

namespace {

constexpr std::size_t kLimit = ITextPane::kTextPaneLimit;
constexpr std::size_t kKeep = ITextPane::kTextPaneKeep;

// A server that never stops: the pane keeps its last lines only, each of them whole.
TEST(TextPaneBoundTest, AnEndlessAnswerKeepsTheLastWholeLines) {
    CMemoryTextPane pane;
    std::string last;
    for (int i = 0; i < 400'000; ++i) {
        last = "line " + std::to_string(i) + " of an answer that does not end\r\n";
        pane.Append(last);
        if (i % 4096 == 0) {
            ASSERT_LE(pane.Text().size(), kLimit);
        }
    }
    const std::string text = pane.Text();
    EXPECT_GE(text.size(), kKeep - last.size());
    EXPECT_TRUE(text.starts_with("line ")) << text.substr(0, 40);
    EXPECT_TRUE(text.ends_with(last));
}

// Within the bound nothing is dropped; past it, inside a line longer than what is kept, the cut
// falls before a character and never into one.
TEST(TextPaneBoundTest, CutsOnlyPastTheLimitAndNeverInsideACharacter) {
    std::string text(kLimit, 'a');
    BoundPaneText(text);
    EXPECT_EQ(text.size(), kLimit);

    const std::string euro = "\xE2\x82\xAC";  // three bytes
    std::string line;
    while (line.size() <= kLimit + 3) line += euro;
    for (std::size_t shift = 0; shift < 3; ++shift) {
        std::string cut = line.substr(shift);
        BoundPaneText(cut);
        EXPECT_LE(cut.size(), kKeep);
        EXPECT_GE(cut.size(), kKeep - 2);
        EXPECT_EQ(cut.substr(0, 3), euro) << shift;
        EXPECT_EQ(cut.size() % 3, 0u);
    }
}

}  // namespace
