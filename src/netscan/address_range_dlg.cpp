#include "netscan/address_range_dlg.h"

#include <arpa/inet.h>

namespace {

constexpr std::string_view kAddressCharacters = ".0123456789";

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Takes the leading run of address characters off text. The field shows what inet_addr
// makes of it, so a run that is no address shows 255.255.255.255.
CIPAddress TakeAddress(std::string_view& text) {
    const std::size_t end = text.find_first_not_of(kAddressCharacters);
    const std::string run(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    return CIPAddress::FromNetworkOrder(inet_addr(run.c_str()));
}

}  // namespace

CAddressRangeDlg::CAddressRangeDlg(std::string_view addressText) {
    if (addressText.empty() || addressText.front() < '0' || addressText.front() > '9') {
        m_mode = kUseFile;
        fileName = addressText;
        return;
    }
    m_mode = kUseRange;
    std::string_view rest = addressText;
    from = TakeAddress(rest);
    rest = TrimBlanks(rest);
    if (rest.starts_with('-')) rest.remove_prefix(1);
    rest = TrimBlanks(rest);
    // A single address is a range of one, as the launcher reads it.
    to = rest.empty() ? from : TakeAddress(rest);
}

std::string CAddressRangeDlg::ResultText() const {
    return m_mode == kUseRange ? from.Format() + " - " + to.Format() : fileName;
}
