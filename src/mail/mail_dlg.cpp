/*
 * Holds the new-mail window's rows in a memory list filled by the database, and moves its place,
 * widths and always-on-top switch to and from the settings. The constructor sets the counting rule
 * and the headings, and OnInitDialog then reads the placement and fills the rows. Later calls
 * change one row or clear them all. OnDestroy stores the place and marks all mail as seen, so the
 * next window starts without these rows.
 */
#include "mail/mail_dlg.h"

#include <cstdio>

#include "foundation/program_trace.h"
#include "foundation/result_columns.h"
#include "foundation/settings.h"
#include "foundation/text_compare.h"

namespace {

constexpr char kSection[] = "Mail";

// OpeningWidths pairs these entries with the kept widths by index, so their order must stay that
// of the stored widths.
constexpr std::array<CMailDlg::CColumn, 3> kColumns = {{
    {"Mail Account", "WWWWWWWWWWWWWWWWW"},
    {"# Msgs", "9999999"},
    {"# Bytes", "9999999"},
}};

// "Dialog Columns" holds "%d,%d,%d,%d,%d"; only the first three count. Empty, unreadable or
// with a width of 0 or less: every column takes the view's default (0).
std::array<int, 3> ReadColumnWidths(const std::string& text) {
    std::array<int, 3> widths{};
    // sscanf returns how many numbers it read: "120,60" gives 2 and drops both, while
    // "120,60,70,0,0" gives 3 and the rest is ignored.
    if (std::sscanf(text.c_str(), "%d,%d,%d", &widths[0], &widths[1], &widths[2]) != 3 ||
        widths[0] <= 0 || widths[1] <= 0 || widths[2] <= 0) {
        return {};
    }
    return widths;
}

}  // namespace

const std::array<CMailDlg::CColumn, 3>& CMailDlg::Columns() {
    return kColumns;
}

std::array<int, 3> CMailDlg::OpeningWidths(const CPlacement& placement,
                                           const StringWidth& stringWidth) {
    std::array<int, 3> widths = placement.columnWidths;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        if (widths[column] <= 0) widths[column] = stringWidth(kColumns[column].sample) + 15;
    }
    return widths;
}

CMailDlg::CMailDlg(CTarnwickDB& database, CSettings& settings, bool leaveMailOnServer)
    : m_database(database), m_settings(settings) {
    // The rule is kept in the shared database, not in this window, and must be set before the
    // first fill.
    m_database.SetLeaveMailOnServer(leaveMailOnServer);
    m_rows.SetColumns(kNewMailHeadings);
}

CMailDlg::CPlacement CMailDlg::OnInitDialog() {
    WriteTrace("CMailDlg::OnInitDialog()");
    CPlacement placement;
    placement.alwaysOnTop = m_settings.GetNumber(kSection, "New Mail Dialog In Foreground", 1) != 0;
    placement.left = m_settings.GetNumber(kSection, "Dialog Window Left", -1);
    placement.top = m_settings.GetNumber(kSection, "Dialog Window Top", -1);
    // An absent coordinate reads as -1, so the window moves only when both are stored; 0 is a
    // valid place.
    placement.move = placement.left >= 0 && placement.top >= 0;
    placement.columnWidths = ReadColumnWidths(m_settings.GetText(kSection, "Dialog Columns", ""));
    FillAccountRows();
    return placement;
}

void CMailDlg::FillAccountRows() {
    m_rows.DeleteAllRows();
    m_database.FillNewMailList(m_rows);
}

void CMailDlg::UpdateAccountRow(const std::string& account) {
    m_database.RefreshNewMailRow(m_rows, account);
}

int CMailDlg::FindRow(const std::string& account) const {
    for (int row = 0; row < m_rows.RowCount(); ++row) {
        if (SameTextIgnoringCase(m_rows.GetCell(row, kMailAccount), account)) return row;
    }
    return -1;
}

void CMailDlg::RemoveAccountRow(const std::string& account) {
    // An unknown account passes -1 on, so DeleteRow has to leave the rows alone for it.
    m_rows.DeleteRow(FindRow(account));
}

void CMailDlg::OnClear() {
    m_database.ResetAllMailAccountCounters();
    m_rows.DeleteAllRows();
}

void CMailDlg::SetAlwaysOnTop(bool on) {
    m_settings.SetNumber(kSection, "New Mail Dialog In Foreground", on ? 1 : 0);
}

void CMailDlg::OnDestroy(const std::array<int, 3>& columnWidths, int left, int top) {
    WriteTrace("CMailDlg::OnDestroy()");
    char text[64];
    // Five numbers of at most 11 characters, four commas and the final null make 60, which fits
    // the buffer.
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d", columnWidths[0], columnWidths[1],
                  columnWidths[2], 0, 0);
    m_settings.SetText(kSection, "Dialog Columns", text);
    m_settings.SetNumber(kSection, "Dialog Window Left", left);
    m_settings.SetNumber(kSection, "Dialog Window Top", top);
    WriteTrace("CMailDlg::PostNcDestroy()");
    m_database.ResetAllMailAccountCounters();
}
