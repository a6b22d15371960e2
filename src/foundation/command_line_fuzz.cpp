// Fuzz target for parameter strings: every key look-up must stay inside the
// string, a text result must be a piece of it, and a number result must come
// from a value of digits (or a bare key).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line is the key, the rest the parameter string.
    std::size_t newline = input.find('\n');
    std::string_view key = input.substr(0, newline);
    std::string_view parameters =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    for (std::string_view name : {key, std::string_view("Client"), std::string_view("Address")}) {
        std::string text;
        if (FilterCommandLineText(parameters, name, text) &&
            parameters.find(text) == std::string_view::npos) {
            std::abort();
        }
        std::int32_t number = -1;
        if (FilterCommandLineNumber(parameters, name, number) && number < 0) std::abort();
    }
    return 0;
}
