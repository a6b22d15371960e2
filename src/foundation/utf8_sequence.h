// Reading text that should be UTF-8 but, coming from servers, may be any bytes.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 sequence at the start of text, 0 when it is none (a stray
// continuation byte, a cut-off sequence, an overlong form, a surrogate, above U+10FFFF) or
// the text is empty.
std::size_t Utf8SequenceLength(std::string_view text);
