// Fuzz target of the texts for other programs: cells of hostile bytes (separated by 0x1F in the
// input: quotes, commas, line ends, control characters, bytes that are no UTF-8). Each cell as a
// JSON string is strict JSON (read by an independent parser) that decodes to the cell's text:
// its valid UTF-8 sequences as they are, every other byte as the Latin-1 character of its value.
// The cells as a CSV line read back, by the RFC 4180 rules, as as many cells, each valid UTF-8
// without a control character and without a formula's head; a cell that was safe already reads
// back as it was.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/machine_text.h"

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "machine text: %s\n", what);
    std::abort();
}

// The length of the valid UTF-8 sequence at the start of text; 0 when there is none.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// What the JSON string must decode to.
std::string Expected(std::string_view cell) {
    std::string text;
    while (!cell.empty()) {
        const std::size_t length = SequenceLength(cell);
        if (length > 0) {
            text += cell.substr(0, length);
            cell.remove_prefix(length);
            continue;
        }
        const auto value = static_cast<unsigned char>(cell.front());
        text += static_cast<char>(0xC0 | (value >> 6));
        text += static_cast<char>(0x80 | (value & 0x3F));
        cell.remove_prefix(1);
    }
    return text;
}

// The cells of one CSV line by RFC 4180, the line's "\n" taken off; false when it breaks them.
bool ReadCsvLine(std::string_view line, std::vector<std::string>& cells) {
    if (line.empty() || line.back() != '\n') return false;
    line.remove_suffix(1);
    cells.assign(1, "");
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',') {
            cells.emplace_back();
        } else if (line[i] == '"' && cells.back().empty() && (i == 0 || line[i - 1] == ',')) {
            for (++i;; ++i) {
                if (i == line.size()) return false;  // no closing quote
                if (line[i] != '"') {
                    cells.back() += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    cells.back() += '"';
                    ++i;
                } else {
                    break;
                }
            }
            if (i + 1 < line.size() && line[i + 1] != ',') return false;  // text after the quote
        } else if (line[i] == '"' || line[i] == '\r' || line[i] == '\n') {
            return false;  // unquoted
        } else {
            cells.back() += line[i];
        }
    }
    return true;
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

// A C0 control, DEL, or a C1 control (U+0080 to U+009F, C2 80 to C2 9F in UTF-8).
bool HasControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            return true;
        }
    }
    return false;
}

bool IsPlainNumber(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    bool digits = false, dot = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    return digits;
}

// A cell a spreadsheet would take for a formula.
bool HasFormulaHead(std::string_view text) {
    return !text.empty() && std::string_view("=+-@").find(text[0]) != std::string_view::npos &&
           !IsPlainNumber(text);
}

bool IsSafe(std::string_view text) {
    return IsValidUtf8(text) && !HasControl(text) && !HasFormulaHead(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> cells(1);
    for (char c : input) {
        if (c == '\x1F') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    for (const std::string& cell : cells) {
        const std::string json = JsonString(cell);
        const nlohmann::json decoded = nlohmann::json::parse(json, nullptr, false);
        Check(!decoded.is_discarded() && decoded.is_string(), "a JSON string that is no JSON");
        Check(decoded.get<std::string>() == Expected(cell), "a JSON string of another text");
    }
    std::vector<std::string> read;
    Check(ReadCsvLine(CsvLine(cells), read), "a CSV line that breaks the rules");
    Check(read.size() == cells.size(), "a CSV line of another number of cells");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Check(IsValidUtf8(read[i]) && !HasControl(read[i]) && !HasFormulaHead(read[i]),
              "a CSV cell that is not safe to open");
        if (IsSafe(cells[i])) Check(read[i] == cells[i], "a safe CSV cell changed");
    }
    return 0;
}
