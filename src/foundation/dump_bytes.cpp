/*
 * Formats bytes as text lines with a hex column and a character column, each preceded by the
 * position of the line's first byte. Both columns use the same grouping, and the final line is
 * treated apart: its hex column is padded and its character column gets no trailing blank.
 */
#include "foundation/dump_bytes.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kBytesPerLine = 30;
// Thirty bytes take 60 digits and two group blanks; the last column is the blank that follows the
// field.
constexpr std::size_t kHexFieldWidth = 63;

bool IsGroupStart(std::size_t index) {
    return index == 10 || index == 20;
}

// A byte read as a signed 8-bit value from 32 up to 125 shows as itself; any other as ".".
char Printable(std::uint8_t byte) {
    const auto value = static_cast<std::int8_t>(byte);
    return value >= 32 && value <= 125 ? static_cast<char>(value) : '.';
}

void AppendNumber(std::string& out, const char* format, std::size_t number) {
    char text[32];
    // The cast makes the argument match the %X and %u formats, which read an unsigned int.
    const int length = std::snprintf(text, sizeof text, format, static_cast<unsigned>(number));
    // A negative length from snprintf would otherwise become a huge size.
    out.append(text, static_cast<std::size_t>(std::max(length, 0)));
}

void AppendHexField(std::string& out, std::span<const std::uint8_t> line, bool last) {
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (IsGroupStart(i)) {
            out += ' ';
        }
        AppendNumber(out, "%02X", line[i]);
    }
    if (last) {
        // Five bytes give 10 digits and 53 blanks, so the short line's characters start below
        // those of full lines.
        out.append(kHexFieldWidth - (out.size() - start), ' ');
    } else {
        out += ' ';
    }
}

void AppendCharField(std::string& out, std::span<const std::uint8_t> line, bool last) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (IsGroupStart(i)) {
            out += ' ';
        }
        out += Printable(line[i]);
    }
    if (!last) {
        out += ' ';
    }
}

}  // namespace

std::string FormatDump(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::size_t first = 0; first < bytes.size(); first += kBytesPerLine) {
        const auto line = bytes.subspan(first, std::min(kBytesPerLine, bytes.size() - first));
        const bool last = first + line.size() == bytes.size();
        // Positions count from 1, so the second line starts with "0x001F: " and its character
        // column with "  31: ".
        AppendNumber(out, "0x%04X: ", first + 1);
        AppendHexField(out, line, last);
        AppendNumber(out, "%4u: ", first + 1);
        AppendCharField(out, line, last);
        out += "\r\n";
    }
    return out;
}

void DumpBytes(platform::CExclusiveFile& file, std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) {
        file.Write(FormatDump(bytes));
    }
}
