/*
 * Turns any bytes into one cell in three steps whose order matters. Control characters and invalid
 * bytes are rewritten first, then a formula-like start gets its apostrophe, and quoting comes last
 * so that it encloses everything added before.
 */
#include "foundation/csv_cell.h"

#include <cstdint>

#include "foundation/utf8_sequence.h"

namespace {

void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else {  // below U+0100: the Latin-1 characters of single bytes
        // Two bytes are enough below U+0100: 0xE9 becomes 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

void AppendControl(std::string& out, unsigned char c) {
    out += '^';
    // Adding "@" (0x40) maps 0x0D to "M"; DEL lies outside that range and needs its own sign.
    out += c == 0x7F ? '?' : static_cast<char>(c + '@');
}

// Valid UTF-8 with control characters in visible form.
std::string VisibleUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        const std::size_t length = Utf8SequenceLength(text);
        // In UTF-8, U+0080 to U+009F are 0xC2 followed by 0x80 to 0x9F.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
        if (length == 1 && (c < 0x20 || c == 0x7F)) {
            AppendControl(out, c);
        } else if (c1 || (length == 0 && c >= 0x80 && c < 0xA0)) {
            out += "M-";  // a C1 control, written or read as Latin-1
            // Dropping the high bit turns 0x85 into 0x05, shown as "M-^E".
            AppendControl(out, static_cast<unsigned char>((c1 ? text[1] : c) & 0x7F));
        } else if (length == 0) {
            AppendUtf8(out, c);
        } else {
            out.append(text.substr(0, length));
        }
        // An invalid byte has length 0 and must still be stepped over, or the loop would not end.
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return out;
}

// Digits are required on both sides of a dot, so "-0.25" passes but "-", "5." and "1e5" do not.
bool IsPlainNumber(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? "0" : text.substr(dot + 1);
    auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(whole) && digits(fraction);
}

}  // namespace

std::string CsvCell(std::string_view text) {
    std::string cell = VisibleUtf8(text);
    if (!cell.empty() && std::string_view("=+-@").find(cell.front()) != std::string_view::npos &&
        !IsPlainNumber(cell)) {
        cell.insert(cell.begin(), '\'');
    }
    // Line breaks need no test here, since they are already "^M" and "^J".
    if (cell.find_first_of(",\"") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}
