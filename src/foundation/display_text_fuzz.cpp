// Fuzz target of the line-end rule: any bytes give a text without zero bytes whose CRs and LFs
// all stand in CR LF pairs, as long as the text of the input's runs and its line ends; and the
// stream of received chunks gives the same text however the bytes were split (at every single
// place, and into pieces of every length from 1 to 7).
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <span>

#include "foundation/display_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string text = DisplayText(bytes);
    std::size_t lineEndBytes = 0;
    for (std::uint8_t byte : bytes) lineEndBytes += byte == '\r' || byte == '\n';
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0') std::abort();
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) std::abort();
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) std::abort();
        lineEnds += text[i] == '\n';
    }
    // Every line end stands for one or two CR or LF bytes of the input.
    if (lineEnds > lineEndBytes || 2 * lineEnds < lineEndBytes) std::abort();
    if (text.size() - 2 * lineEnds > size - lineEndBytes) std::abort();

    auto streamed = [&](auto&& pieces) {
        CDisplayTextStream stream;
        std::string out;
        pieces([&](std::size_t at, std::size_t count) { stream.Append(bytes.subspan(at, count), out); });
        return out;
    };
    const std::string whole = streamed([&](auto append) { append(0, size); });
    if (whole != text) std::abort();
    for (std::size_t cut = 0; cut <= size && size <= 512; ++cut) {
        const std::string split = streamed([&](auto append) {
            append(0, cut);
            append(cut, size - cut);
        });
        if (split != whole) std::abort();
    }
    for (std::size_t piece = 1; piece <= 7; ++piece) {
        const std::string pieces = streamed([&](auto append) {
            for (std::size_t at = 0; at < size; at += piece) append(at, std::min(piece, size - at));
        });
        if (pieces != whole) std::abort();
    }
    return 0;
}
