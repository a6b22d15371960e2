// CDialUpConnections: the "DialUp Connections" window without its widgets, offered instead of
// the "Dial ..." popup when there are more than ten entries: the entries sorted, the one last
// chosen ("Last Used Connection" of section "RAS") selected, else the first, and "&Dial",
// which remembers the choice and names the entry to dial. It keeps a reference to the settings,
// which it does not own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/settings.h"

class CDialUpConnections {
public:
    CDialUpConnections(CSettings& settings, const std::vector<std::string>& entries);

    // The rows, sorted; the row selected when the window opens (-1 without entries).
    const std::vector<std::string>& Rows() const { return m_rows; }
    int InitialRow() const { return m_initial; }
    // "&Dial" with this row selected (-1 none): the index of the entry to dial, remembered as
    // the last used; nothing (the window closes without dialling) when no row is selected.
    std::optional<int> Dial(int row);

private:
    // Not owned: the application object's settings, which outlive this model.
    CSettings& m_settings;
    std::vector<std::string> m_entries;
    std::vector<std::string> m_rows;
    int m_initial = -1;
};
