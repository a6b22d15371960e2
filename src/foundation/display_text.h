// The line-end rule of received text: what the bytes from a text service look like in a text
// pane. Runs of CR and LF become CR LF line ends (a pair CR LF or LF CR counts once, any other CR
// or LF once each), and a zero byte cuts off the rest of the text run it stands in.
//
// CDisplayTextStream takes a service's answer chunk by chunk as it arrives and carries a pair or
// a cut run over from one chunk to the next, so the text shown is the same however the answer
// was split (a CR at the end of one chunk and an LF at the start of the next are one line end).
// DisplayText converts one chunk by itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>

class CDisplayTextStream {
public:
    // Appends the display text of the next chunk to out.
    void Append(std::span<const std::uint8_t> chunk, std::string& out);
    // The next chunk starts a new answer.
    void Reset() { *this = {}; }

private:
    std::uint8_t m_lineEnd = 0;  // the CR or LF that ended the text so far, unpaired
    bool m_cut = false;          // the text so far ended in a run cut off by a zero byte
};

// The display text of one chunk. It holds no zero byte, and every CR in it is followed by an LF
// and every LF preceded by a CR.
std::string DisplayText(std::span<const std::uint8_t> chunk);
