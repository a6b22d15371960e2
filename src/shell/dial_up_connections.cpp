/*
 * Sorts a copy of the entries for display and keeps the original order beside it, since the dialer
 * knows an entry by its original index. The name links the two, and it is also what the settings
 * remember.
 */
#include "shell/dial_up_connections.h"

#include <algorithm>

namespace {

constexpr char kSection[] = "RAS";
constexpr char kLastUsed[] = "Last Used Connection";

}  // namespace

CDialUpConnections::CDialUpConnections(CSettings& settings, const std::vector<std::string>& entries)
    : m_settings(settings), m_entries(entries), m_rows(entries) {
    std::sort(m_rows.begin(), m_rows.end());
    if (m_rows.empty()) return;
    const std::string last = m_settings.GetText(kSection, kLastUsed, "");
    const auto found = std::find(m_rows.begin(), m_rows.end(), last);
    m_initial = found == m_rows.end() ? 0 : static_cast<int>(found - m_rows.begin());
}

std::optional<int> CDialUpConnections::Dial(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return std::nullopt;
    const std::string& name = m_rows[static_cast<std::size_t>(row)];
    m_settings.SetText(kSection, kLastUsed, name);
    // With "Office", "Backup", "Home" the sorted row 2 is "Office", which gives index 0.
    return static_cast<int>(std::find(m_entries.begin(), m_entries.end(), name) -
                            m_entries.begin());
}
