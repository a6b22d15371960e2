#include "netscan/address_range_dlg.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <optional>

#include "foundation/text_trim.h"
#include "netscan/scan_range_text.h"

namespace {

// The field shows what inet_addr makes of a run, so a run that is no address shows
// 255.255.255.255.
CIPAddress FieldValue(const std::string& run) {
    return CIPAddress::FromNetworkOrder(inet_addr(run.c_str()));
}

// One typed address field; nothing when it is refused.
std::optional<CIPAddress> ReadAddress(std::string_view text) {
    std::array<std::uint8_t, 4> octets{};
    std::size_t count = 0;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string octet = TrimmedText(text.substr(0, dot));
        if (count == octets.size() || octet.size() > 3) return std::nullopt;
        int value = 0;
        for (char c : octet) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return std::nullopt;
        octets[count++] = static_cast<std::uint8_t>(value);
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    if (count != octets.size()) return std::nullopt;
    return CIPAddress(octets[0], octets[1], octets[2], octets[3]);
}

}  // namespace

CAddressRangeDlg::CAddressRangeDlg(std::string_view addressText) {
    if (addressText.empty() || addressText.front() < '0' || addressText.front() > '9') {
        m_mode = kUseFile;
        fileName = addressText;
        return;
    }
    m_mode = kUseRange;
    // A single address is a range of one, as the launcher reads it.
    std::string start, end;
    SplitDialogRange(addressText, ".0123456789", start, end);
    from = FieldValue(start);
    to = FieldValue(end);
}

bool CAddressRangeDlg::ReadFields(std::string_view fromText, std::string_view toText) {
    const std::optional<CIPAddress> first = ReadAddress(fromText);
    const std::optional<CIPAddress> last = ReadAddress(toText);
    if (!first || !last) return false;
    from = *first;
    to = *last;
    return true;
}

std::string CAddressRangeDlg::ResultText() const {
    return m_mode == kUseRange ? from.Format() + " - " + to.Format() : fileName;
}
