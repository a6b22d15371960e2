#include "dns/zone_transfer.h"

#include "platform/byte_order.h"

bool CZoneTransferStream::Process(std::span<const std::uint8_t> buffered, bool verbose,
                                  std::string& text, std::size_t& consumed) {
    consumed = 0;
    while (buffered.size() - consumed >= 2) {
        const std::uint8_t* at = buffered.data() + consumed;
        const std::size_t length = DecodeBig16(at);
        if (buffered.size() - consumed - 2 < length) return false;
        const std::span<const std::uint8_t> message(at + 2, length);
        consumed += length + 2;
        if (length >= 4 && (message[3] & 0x0F) != 0) {
            text += ZoneTransferErrorText(message[3] & 0x0F);
            return true;
        }
        const CDisplayResult result = DisplayMessage(message, verbose, &m_zone, text);
        if (result.end == EDisplayEnd::Complete) text += ZoneTransferTotalText(m_zone.records);
        if (result.end != EDisplayEnd::Continue) return true;
    }
    return false;
}
