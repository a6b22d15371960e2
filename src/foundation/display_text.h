// The line-end rule of received text: what a chunk of bytes from a text service looks like in a
// text pane. Runs of CR and LF become CR LF line ends (a pair CR LF or LF CR counts once, any
// other CR or LF once each), and a zero byte cuts off the rest of the text run it stands in.
// Chunks are taken one by one: nothing is carried from one chunk to the next.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The display text of one chunk. It holds no zero byte, and every CR in it is followed by an LF
// and every LF preceded by a CR.
std::string DisplayText(std::span<const std::uint8_t> chunk);
