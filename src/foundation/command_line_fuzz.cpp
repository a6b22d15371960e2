// Fuzz target for parameter strings. The first line is a key, the rest the parameter string.
// Checks, besides reading nothing outside the string:
// - a text found is the value of a whole pair "key=value" (or a bare "key") of the string, or
//   the head's function or host for "Client" and "Address";
// - it is the first such pair: a pair of that key put at the end changes nothing, and is what
//   is found when none was; the list of all pairs gives the same first value;
// - the number agrees with the text: digits give their value (at most the largest 32-bit
//   number), an empty value 1, anything else or an absent key leaves the number untouched.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/command_line.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsHeadKey(std::string_view key) {
    return key == "Client" || key == "Address";
}

// The pair "key=text" (or the bare key for an empty text) stands whole in the parameters:
// after a "?" or at the start, and before a "?" or the end.
bool HasWholePair(std::string_view parameters, std::string_view key, std::string_view text) {
    for (const std::string& pair :
         {std::string(key) + "=" + std::string(text), text.empty() ? std::string(key) : ""}) {
        if (pair.empty()) continue;
        for (std::size_t at = parameters.find(pair); at != std::string_view::npos;
             at = parameters.find(pair, at + 1)) {
            const std::size_t end = at + pair.size();
            const bool before = at == 0 || parameters[at - 1] == '?';
            const bool after = end == parameters.size() || parameters[end] == '?';
            if (before && after) return true;
        }
    }
    return false;
}

void CheckKey(std::string_view parameters, std::string_view key) {
    const bool hasHead = parameters.find("://") != std::string_view::npos;
    std::string text = "\x01untouched";
    const bool found = FilterCommandLineText(parameters, key, text);
    if (!found) Check(text == "\x01untouched");

    if (hasHead && IsHeadKey(key)) {
        Check(found);
        const std::size_t scheme = parameters.find("://");
        if (key == "Client") {
            Check(text == parameters.substr(0, scheme));
        } else {
            Check(text.find('?') == std::string::npos &&
                  parameters.substr(scheme + 3).starts_with(text));
        }
        return;
    }
    // The list of all pairs names the same first value (after the head's "Address").
    const auto pairs = CommandLinePairs(parameters);
    const auto first = std::find_if(pairs.begin() + (hasHead ? 1 : 0), pairs.end(),
                                    [&](const auto& pair) { return pair.first == key; });
    Check(found == (first != pairs.end()) && (!found || first->second == text));
    if (found) Check(text.find('?') == std::string::npos);
    if (found && !key.empty()) Check(HasWholePair(parameters, key, text));

    // A pair of the key at the end is found only when no pair before it is. (An empty key
    // also names the empty pair a "?" at the end of the string makes before it.)
    if (!key.empty() && key.find_first_of("?=") == std::string_view::npos &&
        key.find("://") == std::string_view::npos && !(IsHeadKey(key) && hasHead)) {
        const std::string longer = std::string(parameters) + "?" + std::string(key) + "=zz";
        std::string again;
        Check(FilterCommandLineText(longer, key, again));
        Check(again == (found ? text : "zz"));
    }

    std::int32_t number = -7;
    const bool numbered = FilterCommandLineNumber(parameters, key, number);
    const bool digits = found && text.find_first_not_of("0123456789") == std::string::npos;
    Check(numbered == digits);
    if (!numbered) {
        Check(number == -7);
        return;
    }
    std::int64_t expected = text.empty() ? 1 : 0;
    for (char digit : text) expected = std::min<std::int64_t>(expected * 10 + digit - '0', INT32_MAX);
    Check(number == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view key = input.substr(0, newline);
    const std::string_view parameters =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    for (std::string_view name : {key, std::string_view("Client"), std::string_view("Address")}) {
        CheckKey(parameters, name);
    }
    return 0;
}
