// Fuzz target of a name-server reply over TCP. The first byte chooses the read size (1 to 64
// bytes) and the form (verbose or short); the rest is what the server sends, fed read by read
// as the engine receives it until its first message is complete. Checks: the reply is complete
// exactly when its length and all its bytes are there, however the stream is cut; it is the
// bytes behind the length; what follows it (more messages, junk) changes nothing shown; and
// the text shown is the same for every cut and ends with a line end.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dns/dns_display.h"
#include "dns/dns_stream.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

struct CReceived {
    std::optional<std::size_t> completeAt;  // bytes received when the reply was complete
    std::string text;
};

CReceived Receive(std::span<const std::uint8_t> stream, std::size_t readSize, bool verbose) {
    CReceived received;
    std::vector<std::uint8_t> buffered;
    for (std::size_t at = 0; at < stream.size(); at += readSize) {
        const std::size_t end = std::min(at + readSize, stream.size());
        buffered.insert(buffered.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                        stream.begin() + static_cast<std::ptrdiff_t>(end));
        const auto message = FirstStreamMessage(buffered);
        if (!message) continue;
        Check(message->data() == buffered.data() + 2);
        Check(message->size() == static_cast<std::size_t>(buffered[0] << 8 | buffered[1]));
        received.completeAt = buffered.size();
        DisplayMessage(*message, verbose, nullptr, received.text);
        break;
    }
    return received;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t readSize = 1 + data[0] % 64;
    const bool verbose = (data[0] & 0x80) != 0;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);

    const CReceived whole = Receive(stream, stream.size() + 1, verbose);
    const std::size_t needed =
        stream.size() >= 2 ? 2 + static_cast<std::size_t>(stream[0] << 8 | stream[1]) : 3;
    Check(whole.completeAt.has_value() == (stream.size() >= needed));
    if (!whole.completeAt) return 0;
    Check(whole.text.empty() || whole.text.ends_with("\r\n"));

    const CReceived cut = Receive(stream, readSize, verbose);
    Check(cut.completeAt && *cut.completeAt >= needed && *cut.completeAt < needed + readSize);
    Check(cut.text == whole.text);

    const CReceived alone = Receive(stream.first(needed), needed, verbose);
    Check(alone.completeAt == needed && alone.text == whole.text);
    return 0;
}
