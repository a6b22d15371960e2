#include "netscan/port_range_dlg.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "netscan/scan_range_text.h"

namespace {

constexpr std::int64_t kLowest = 1;
constexpr std::int64_t kHighest = 65535;

// The value of a run of digits (0 for none; a value too large for any port stays above 65535).
std::int64_t Value(const std::string& digits) {
    std::int64_t value = 0;
    for (char digit : digits) value = std::min<std::int64_t>(value * 10 + (digit - '0'), 1 << 30);
    return value;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

std::optional<std::int64_t> WholeNumber(std::string_view text) {
    text = Trimmed(text);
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
    std::string first, second;
    SplitDialogRange(portText, "0123456789", first, second);
    fromPort = Value(first);
    toPort = Value(second);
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
