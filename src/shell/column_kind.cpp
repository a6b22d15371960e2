/*
 * Decides from a column's heading how its cells compare, and compares two cells accordingly.
 * CompareCells turns both texts into keys, a number or address bytes, through CompareKeys, and
 * falls back to plain text order when neither can be read.
 */
#include "shell/column_kind.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "foundation/text_compare.h"

namespace {

constexpr std::string_view kNumbers[] = {"#", "Number", "Port", "TTL", "Hop", "Sent", "Loss %",
                                         "# Msgs", "# Bytes"};
constexpr std::string_view kMilliseconds[] = {"Time", "Last",  "Avg",   "Best",
                                              "Worst", "StDev", "Jitter"};

std::optional<double> NumberOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12 ms" stops at the blank and counts as none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// An IPv4 address as 0 and its four bytes, an IPv6 one as 1 and its sixteen.
std::optional<std::array<unsigned char, 17>> AddressOf(std::string_view text) {
    // 45 characters is the longest written form of an IPv6 address.
    if (text.empty() || text.size() > 45) return std::nullopt;
    // inet_pton needs a terminated string, which a view does not promise.
    const std::string z(text);
    std::array<unsigned char, 17> key{};
    if (inet_pton(AF_INET, z.c_str(), key.data() + 1) == 1) return key;
    // This first byte sorts IPv6 addresses after the IPv4 ones.
    key[0] = 1;
    if (inet_pton(AF_INET6, z.c_str(), key.data() + 1) == 1) return key;
    return std::nullopt;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

int CompareText(std::string_view a, std::string_view b) {
    if (LessIgnoringCase(a, b)) return -1;
    if (LessIgnoringCase(b, a)) return 1;
    // Texts that differ only in case still get a fixed order.
    return Sign(a.compare(b));
}

template <typename Key, typename Read>
int CompareKeys(std::string_view a, std::string_view b, Read read) {
    const std::optional<Key> x = read(a);
    const std::optional<Key> y = read(b);
    if (x && y) return *x < *y ? -1 : *y < *x ? 1 : 0;
    // A readable cell comes before an unreadable one, so "5" sorts ahead of "*".
    if (x || y) return x ? -1 : 1;
    return CompareText(a, b);
}

}  // namespace

EColumnKind ColumnKindOf(std::string_view heading) {
    if (std::find(std::begin(kNumbers), std::end(kNumbers), heading) != std::end(kNumbers)) {
        return EColumnKind::kNumber;
    }
    if (std::find(std::begin(kMilliseconds), std::end(kMilliseconds), heading) !=
        std::end(kMilliseconds)) {
        return EColumnKind::kMilliseconds;
    }
    return heading == "Address" ? EColumnKind::kAddress : EColumnKind::kText;
}

std::string WindowHeading(std::string_view heading) {
    std::string shown(heading);
    // ColumnKindOf needs the plain heading: "Time" is shown as "Time (ms)", which itself would
    // count as text.
    if (ColumnKindOf(heading) == EColumnKind::kMilliseconds) shown += " (ms)";
    return shown;
}

int CompareCells(EColumnKind kind, std::string_view a, std::string_view b) {
    switch (kind) {
        case EColumnKind::kNumber:
        case EColumnKind::kMilliseconds: return CompareKeys<double>(a, b, NumberOf);
        case EColumnKind::kAddress:
            return CompareKeys<std::array<unsigned char, 17>>(a, b, AddressOf);
        case EColumnKind::kText: break;
    }
    return CompareText(a, b);
}
