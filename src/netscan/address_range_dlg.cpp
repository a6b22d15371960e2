#include "netscan/address_range_dlg.h"

#include <arpa/inet.h>

#include "netscan/scan_range_text.h"

namespace {

// The field shows what inet_addr makes of a run, so a run that is no address shows
// 255.255.255.255.
CIPAddress FieldValue(const std::string& run) {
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
    // A single address is a range of one, as the launcher reads it.
    std::string start, end;
    SplitDialogRange(addressText, ".0123456789", start, end);
    from = FieldValue(start);
    to = FieldValue(end);
}

std::string CAddressRangeDlg::ResultText() const {
    return m_mode == kUseRange ? from.Format() + " - " + to.Format() : fileName;
}
