/*
 * Checks how zero-terminated texts are split and cut: ReadAll drains a byte string through one
 * reader, and a table pairs each input with the texts and return values expected, in order.
 */
#include "bookmarks/bookmark_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {

// The texts ReadText gives for a file, each with what it returned, to the first false.
std::vector<std::pair<std::string, bool>> ReadAll(const std::string& bytes) {
    std::istringstream in(bytes);
    CBookmarkFileReader reader(in);
    std::vector<std::pair<std::string, bool>> texts;
    // The text returned with false is recorded too; the cap of 10 ends the loop even if the reader
    // never reports the end.
    for (bool more = true; more && texts.size() < 10;) {
        std::string text;
        more = reader.ReadText(text);
        texts.emplace_back(text, more);
    }
    return texts;
}

TEST(BookmarkFileReader, TextsEndAtTheirZeroAndAreKeptUpToTheirLimit) {
    const std::size_t most = CBookmarkFileReader::kMaxText;
    const std::string longer(most + 10, 'x');
    const std::string kept(most, 'x');
    using Texts = std::vector<std::pair<std::string, bool>>;
    // The length 7 is explicit because a string built from the bare literal would stop at its
    // first zero.
    const std::pair<std::string, Texts> cases[] = {
        {std::string("ab\0\0cd\0", 7), {{"ab", true}, {"", true}, {"cd", true}, {"", false}}},
        {"ab", {{"ab", false}}},
        {"", {{"", false}}},
        {longer + '\0' + "y" + '\0', {{kept, true}, {"y", true}, {"", false}}},
        {kept + '\0', {{kept, true}, {"", false}}},
        {kept, {{kept, false}}},
        {longer, {{kept, false}}},
    };
    for (const auto& [bytes, texts] : cases) {
        EXPECT_EQ(ReadAll(bytes), texts) << bytes.size();
    }
}

}  // namespace
