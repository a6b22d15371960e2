/*
 * Holds the values being edited on the KeepAlive page apart from those the duty runs with. The
 * constructor loads them from the settings, the setters change only this copy, and the destructor
 * writes it to the settings and to the running options. Code that acts on the new options must
 * therefore run after the page is gone.
 */
#include "keepalive/keep_alive_options_page.h"

#include <algorithm>
#include <cctype>

#include "foundation/settings.h"
#include "foundation/text_trim.h"

namespace {

bool BeginsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The casts matter: tolower is undefined for a negative char other than EOF.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

CKeepAliveOptionsPage::CKeepAliveOptionsPage(CSettings& settings, CKeepAliveOptions& running)
    : m_settings(settings), m_running(running) {
    m_values.Read(settings);
    // A stored time-out may lie outside the page's range, so it passes through the same clamp as
    // an edited one.
    SetTimeout(m_values.timeout);
    FillTimeHosts();
}

CKeepAliveOptionsPage::~CKeepAliveOptionsPage() {
    m_values.Write(m_settings);
    m_running = m_values;
}

// The items of the Time function's recent list each end with ";"; an empty item ends the list,
// and an item is left out when one already listed begins with it (any letter case).
void CKeepAliveOptionsPage::FillTimeHosts() {
    const std::string stored = m_settings.GetText("Time", "Recent List", "");
    std::size_t start = 0;
    // Text after the last ";" is not taken, since the loop ends when it finds no further one.
    for (std::size_t end; (end = stored.find(';', start)) != std::string::npos; start = end + 1) {
        const std::string item = TrimmedText(std::string_view(stored).substr(start, end - start));
        if (item.empty()) return;
        // The test runs one way only: "ntp" after "ntp.test" is left out, but "ntp.test" after
        // "ntp" is listed as well.
        const bool listed =
            std::any_of(m_timeHosts.begin(), m_timeHosts.end(),
                        [&](const std::string& host) { return BeginsWithNoCase(host, item); });
        if (!listed) m_timeHosts.push_back(item);
    }
}

void CKeepAliveOptionsPage::SetTimeout(int minutes) {
    m_values.timeout = std::clamp(minutes, kMinTimeout, kMaxTimeout);
}

void CKeepAliveOptionsPage::SetKeepAlive(bool on) {
    const CEnabling before = Enabling();
    m_values.keepAlive = on;
    // Listeners hear only of a change in what is enabled. Choosing another protocol while the duty
    // is off changes the value silently.
    if (!(Enabling() == before)) m_changed.Emit();
}

void CKeepAliveOptionsPage::SetProtocol(CKeepAliveOptions::EProtocol protocol) {
    const CEnabling before = Enabling();
    m_values.protocol = protocol;
    if (!(Enabling() == before)) m_changed.Emit();
}

CKeepAliveOptionsPage::CEnabling CKeepAliveOptionsPage::Enabling() const {
    if (!m_values.keepAlive) return {};
    // Any value other than kPing counts as time, just as the group chooses its engine.
    const bool ping = m_values.protocol == CKeepAliveOptions::kPing;
    return {.timeout = true,
            .onlyWhenRasActive = true,
            .protocol = true,
            .pingHost = ping,
            .timeHost = !ping};
}
