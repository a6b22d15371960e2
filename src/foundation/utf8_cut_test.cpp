#include "foundation/utf8_cut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Cut, CutsOnlyBetweenCharacters) {
    const struct {
        std::string text;
        std::size_t most;
        std::string cut;
    } cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 3, "abc"},
        {"ab\xC3\xA9", 3, "ab"},                  // é would be split after its first byte
        {"a\xE2\x82\xAC" "b", 3, "a"},            // € split after two of its three bytes
        {"a\xE2\x82\xAC" "b", 4, "a\xE2\x82\xAC"},  // the cut falls after the whole €
        {"\xF0\x9F\x99\x82z", 2, ""},             // a four-byte character does not fit
        {"ab\x80\x80\x80\x80\x80", 4, "ab\x80\x80"},  // not UTF-8: cut where it falls
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CutAtCharacter(test.text, test.most), test.cut) << test.text;
    }
}

}  // namespace
