#include "dns/zone_transfer.h"

#include "dns/dns_stream.h"

bool CZoneTransferStream::Process(std::span<const std::uint8_t> buffered, bool verbose,
                                  std::string& text, std::size_t& consumed, IRunData* data) {
    consumed = 0;
    while (const auto next = FirstStreamMessage(buffered.subspan(consumed))) {
        const std::span<const std::uint8_t> message = *next;
        consumed += message.size() + 2;
        if (data) data->AddMessage(message);
        if (message.size() >= 4 && (message[3] & 0x0F) != 0) {
            text += ZoneTransferErrorText(message[3] & 0x0F);
            return true;
        }
        const CDisplayResult result = DisplayMessage(message, verbose, &m_zone, text);
        if (result.end == EDisplayEnd::Complete) text += ZoneTransferTotalText(m_zone.records);
        if (result.end != EDisplayEnd::Continue) return true;
    }
    return false;
}
