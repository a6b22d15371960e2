// Fuzz target: the printable rendering of received bytes, fed in chunks. The result holds
// only printable ASCII, and splitting the bytes into chunks never changes it.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "netscan/reply_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string whole;
    bool wholeRun = false;
    AppendPrintableReply(whole, wholeRun, bytes);
    for (char c : whole) {
        if (c < 0x20 || c > 0x7E) std::abort();
    }
    if (whole.size() > 4 * size + 3) std::abort();
    // The same bytes in chunks of the first byte's size (at least 1).
    const std::size_t step = size == 0 ? 1 : 1 + data[0] % 7;
    std::string chunked;
    bool chunkedRun = false;
    for (std::size_t at = 0; at < size; at += step) {
        AppendPrintableReply(chunked, chunkedRun, bytes.subspan(at, std::min(step, size - at)));
    }
    if (chunked != whole) std::abort();
    return 0;
}
