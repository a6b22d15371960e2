#include "netscan/port_range_dlg.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr std::int64_t kLowest = 1;
constexpr std::int64_t kHighest = 65535;

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Takes the leading digits off text and gives their value (0 for none; a value too large
// for any port stays above 65535).
std::int64_t TakeNumber(std::string_view& text) {
    const std::size_t end = text.find_first_not_of("0123456789");
    const std::string_view digits = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    std::int64_t value = 0;
    for (char digit : digits) value = std::min<std::int64_t>(value * 10 + (digit - '0'), 1 << 30);
    return value;
}

std::optional<std::int64_t> WholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::int64_t value = 0;
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || next != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

CPortRangeDlg::CPortRangeDlg(std::string_view portText) {
    if (portText.empty() || portText.front() < '0' || portText.front() > '9') {
        m_mode = kUseFile;
        fileName = portText;
        return;
    }
    m_mode = kUseRange;
    std::string_view rest = portText;
    fromPort = TakeNumber(rest);
    rest = TrimBlanks(rest);
    if (rest.starts_with('-')) rest.remove_prefix(1);
    rest = TrimBlanks(rest);
    toPort = rest.empty() ? fromPort : TakeNumber(rest);
}

void CPortRangeDlg::Spin(EField field, int step) {
    if (field == kFromPort) {
        fromPort = std::clamp<std::int64_t>(fromPort + step, kLowest, kHighest);
        if (fromPort > toPort) toPort = fromPort;
    } else {
        toPort = std::clamp<std::int64_t>(toPort + step, kLowest, kHighest);
        if (toPort < fromPort) fromPort = toPort;
    }
    m_focus = field;
}

bool CPortRangeDlg::ReadFields(std::string_view fromText, std::string_view toText) {
    const auto from = WholeNumber(fromText);
    const auto to = WholeNumber(toText);
    if (!from || !to) return false;
    fromPort = *from;
    toPort = *to;
    return true;
}

std::string CPortRangeDlg::ResultText() const {
    if (m_mode == kUseFile) return fileName;
    return std::to_string(fromPort) + " - " + std::to_string(toPort);
}
