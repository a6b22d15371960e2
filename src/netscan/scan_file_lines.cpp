#include "netscan/scan_file_lines.h"

#include <charconv>

namespace {

constexpr std::string_view kBlanks = " \t";

// Leading blanks off, everything from the first "#" off, trailing blanks off. A CR left by a
// file written with CR LF line ends counts as a trailing blank.
std::string_view Significant(std::string_view line) {
    const std::size_t first = line.find_first_not_of(kBlanks);
    line = first == std::string_view::npos ? std::string_view() : line.substr(first);
    line = line.substr(0, line.find('#'));
    const std::size_t last = line.find_last_not_of(" \t\r");
    return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

std::string_view TrimLeft(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool OnlyOf(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

}  // namespace

std::optional<std::uint32_t> PortFromLine(std::string_view line) {
    std::string_view rest = Significant(line);
    while (!rest.empty()) {
        // The token ends at a blank, a tab or a "/", which stays with the rest; an empty
        // token (the rest began with "/") still takes that one character away.
        const std::size_t end = rest.find_first_of(" \t/");
        const std::string_view token = rest.substr(0, end);
        if (end == std::string_view::npos) {
            rest = {};
        } else {
            rest = TrimLeft(rest.substr(end == 0 ? 1 : end));
        }
        const bool tcp = !rest.starts_with('/') || rest.starts_with("/tcp");
        if (!OnlyOf(token, "0123456789") || !tcp) continue;
        std::uint32_t port = 0;
        const auto [next, error] = std::from_chars(token.data(), token.data() + token.size(), port);
        if (error == std::errc() && port >= 1 && port <= 65535) return port;
    }
    return std::nullopt;
}
