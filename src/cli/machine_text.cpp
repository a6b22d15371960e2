/*
 * Turns text into JSON strings and cells into CSV lines, which the callers join into larger output
 * without further escaping.
 */
#include "cli/machine_text.h"

#include <cstdio>

#include "foundation/csv_cell.h"
#include "foundation/utf8_sequence.h"

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    json.reserve(text.size() + 2);
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.front());
        // A length of 0 marks a byte that starts no valid UTF-8 sequence.
        const std::size_t length = Utf8SequenceLength(text);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\r') {
            json += "\\r";
        } else if (c == '\t') {
            json += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else if (length == 0) {
            // Byte 0xE9 becomes 0xC3 0xA9, so stray bytes still give valid UTF-8.
            json += static_cast<char>(0xC0 | (c >> 6));  // the byte as its Latin-1 character
            json += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            json.append(text.substr(0, length));
            // Leaves one byte of the sequence for the shared step below.
            text.remove_prefix(length - 1);
        }
        text.remove_prefix(1);
    }
    return json + "\"";
}

std::string CsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        line += CsvCell(cells[i]);
    }
    return line + "\n";
}
