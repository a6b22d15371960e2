#include "tcpquery/http_response.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "foundation/text_compare.h"
#include "foundation/text_trim.h"

namespace {

// The next line of text (without its CR LF or LF) from at; false when no line end follows.
bool NextLine(std::string_view text, std::size_t& at, std::string_view& line) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return false;
    line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    return true;
}

bool ReadStatusLine(std::string_view line, CHttpResponse& response) {
    if (line.substr(0, 7) != "HTTP/1.") return false;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || line.size() < space + 4) return false;
    const std::string_view code = line.substr(space + 1, 3);
    if (!std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return false;
    }
    response.status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
    response.reason = TrimmedText(line.substr(std::min(line.size(), space + 4)));
    return true;
}

bool ReadHex(std::string_view text, std::size_t& value) {
    text = text.substr(0, text.find(';'));  // chunk extensions
    const std::string trimmed = TrimmedText(text);
    if (trimmed.empty() || trimmed.size() > 8) return false;
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value, 16);
    return error == std::errc() && end == trimmed.data() + trimmed.size();
}

// The body of the chunked transfer coding from at; false when it is cut or malformed.
bool ReadChunks(std::string_view text, std::size_t at, std::string& body) {
    for (;;) {
        std::string_view line;
        std::size_t size = 0;
        if (!NextLine(text, at, line) || !ReadHex(line, size)) return false;
        if (size == 0) return true;  // trailers, if any, are not needed
        if (text.size() - at < size) return false;
        body.append(text.substr(at, size));
        at += size;
        if (!NextLine(text, at, line) || !line.empty()) return false;
    }
}

}  // namespace

std::optional<CHttpResponse> ReadHttpResponse(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    CHttpResponse response;
    std::size_t at = 0;
    std::string_view line;
    if (!NextLine(text, at, line) || !ReadStatusLine(line, response)) return std::nullopt;
    std::optional<std::size_t> length;
    bool chunked = false;
    for (;;) {
        if (!NextLine(text, at, line)) return std::nullopt;
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const std::string_view name = line.substr(0, colon);
        const std::string value = TrimmedText(line.substr(colon + 1));
        if (SameTextIgnoringCase(name, "Location")) response.location = value;
        if (SameTextIgnoringCase(name, "Content-Type")) response.contentType = value;
        if (SameTextIgnoringCase(name, "Transfer-Encoding")) {
            chunked = SameTextIgnoringCase(value, "chunked");
        }
        if (SameTextIgnoringCase(name, "Content-Length")) {
            std::size_t value64 = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), value64);
            if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
            length = value64;
        }
    }
    if (chunked) {
        if (!ReadChunks(text, at, response.body)) return std::nullopt;
    } else if (length) {
        if (text.size() - at < *length) return std::nullopt;
        response.body = std::string(text.substr(at, *length));
    } else {
        response.body = std::string(text.substr(at));
    }
    return response;
}
