#include "netscan/scan_range_text.h"

#include <charconv>
#include <optional>

#include "addresses/address_range.h"

namespace {

constexpr std::string_view kWhite = " \t\r\n";

std::string_view TrimLeft(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhite);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Splits "first - second": the first part ends at a blank or "-"; the second is what
// follows, without leading blanks, one "-" and blanks again; empty means the first again.
void SplitRange(std::string_view text, std::string_view& first, std::string_view& second) {
    const std::size_t end = text.find_first_of(" \t-");
    first = text.substr(0, end);
    std::string_view rest = end == std::string_view::npos ? std::string_view() : text.substr(end);
    rest = TrimLeft(rest);
    if (rest.starts_with('-')) rest.remove_prefix(1);
    rest = TrimLeft(rest);
    second = rest.empty() ? first : rest;
}

std::optional<std::uint32_t> PortValue(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || value < 1 || value > 65535) return std::nullopt;
    return value;
}

}  // namespace

void SplitDialogRange(std::string_view text, std::string_view characters, std::string& first,
                      std::string& second) {
    auto takeRun = [&text, characters] {
        const std::size_t end = text.find_first_not_of(characters);
        const std::string run(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end);
        return run;
    };
    first = takeRun();
    text = TrimLeft(text);
    if (text.starts_with('-')) text.remove_prefix(1);
    text = TrimLeft(text);
    second = text.empty() ? first : takeRun();
}

std::string_view TrimField(std::string_view text) {
    text = TrimLeft(text);
    const std::size_t last = text.find_last_not_of(kWhite);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

CAddressInput ParseAddressInput(std::string_view text) {
    text = TrimField(text);
    CAddressInput input;
    std::string_view start, end;
    SplitRange(text, start, end);
    if (CAddressRange::End(start) && CAddressRange::End(end)) {
        input.isRange = true;
        input.start = start;
        input.end = end;
        input.text = input.start + " - " + input.end;
    } else {
        input.text = text;
    }
    return input;
}

CPortInput ParsePortInput(std::string_view text) {
    text = TrimField(text);
    CPortInput input;
    std::string_view first, last;
    SplitRange(text, first, last);
    const auto firstPort = PortValue(first);
    const auto lastPort = firstPort ? PortValue(last) : std::nullopt;
    if (firstPort && lastPort) {
        input.isRange = true;
        input.first = *firstPort;
        input.last = *lastPort;
        input.text = std::string(first) + " - " + std::string(last);
    } else {
        input.text = text;
    }
    return input;
}
