// CVisibleText: text from servers made safe for a terminal. Control characters other than tab,
// CR and LF are shown as "^X" (0x7F as "^?"); bytes that are not part of valid UTF-8 are shown as
// "M-" and the form of the byte less 0x80 ("M-^?" for 0xFF, "M-a" for 0xE1), and so are the C1
// controls U+0080..U+009F (encoded C2 80..C2 9F, shown "M-^@".."M-^_"). Valid UTF-8 passes, so
// names with accents stay readable. A sequence cut off at the end of one piece waits for the next.
#pragma once

#include <string>
#include <string_view>

class CVisibleText {
public:
    // The visible form of the piece; an incomplete UTF-8 sequence at its end is kept back.
    std::string Filter(std::string_view piece);
    // What was kept back, in visible form (at the end of the output).
    std::string Flush();

private:
    std::string m_pending;  // the start of a UTF-8 sequence whose rest has not come yet
};
