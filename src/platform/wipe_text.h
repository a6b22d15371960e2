// WipeText: overwrites a text that held a secret (a password, the command that carried it) before
// its memory is given back, so that no copy stays in the freed heap or in the string's own
// buffer.
#pragma once

#include <string.h>

#include <string>

namespace platform {

inline void WipeText(std::string& text) {
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size());
    text.clear();
}

}  // namespace platform
