// Cutting a text to a number of bytes without splitting a UTF-8 character.
#pragma once

#include <cstddef>
#include <string_view>

// The text itself when it has at most `most` bytes; otherwise its first `most`
// bytes less the start of a character cut there (at most three bytes: a text
// that is not UTF-8 loses no more than that).
std::string_view CutAtCharacter(std::string_view text, std::size_t most);
