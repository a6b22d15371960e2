// CMailDlg: the new-mail window without its widgets: its rows (one per account with new mail:
// the account, the new messages, the new bytes), its "Always on top" switch, its remembered
// place and column widths in section "Mail", and its buttons' work on the database.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "appdb/tarnwick_db.h"
#include "foundation/memory_outputs.h"

class CSettings;

class CMailDlg {
public:
    // Where the window goes when it opens. A column width of 0: the view's default.
    struct CPlacement {
        bool alwaysOnTop = true;
        bool move = false;  // false: the window system places it
        int left = -1;
        int top = -1;
        std::array<int, 3> columnWidths{};
    };

    // The list's columns: the heading and the sample text its default width is measured on.
    struct CColumn {
        std::string_view heading;
        std::string_view sample;
    };
    static const std::array<CColumn, 3>& Columns();
    // The column widths the window opens with: the kept ones, or (none kept) for each column
    // the list's string width of its sample and 15 pixels.
    using StringWidth = std::function<int(std::string_view)>;
    static std::array<int, 3> OpeningWidths(const CPlacement& placement,
                                            const StringWidth& stringWidth);

    // leaveMailOnServer: the new-mail rule the rows are counted by.
    CMailDlg(CTarnwickDB& database, CSettings& settings, bool leaveMailOnServer);

    // Reads the placement, sets the columns and fills the rows.
    CPlacement OnInitDialog();
    // A row per account with new mail, in table order.
    void FillAccountRows();
    // The account's row gets its new counts (added when missing); without new mail it stays.
    void UpdateAccountRow(const std::string& account);
    void RemoveAccountRow(const std::string& account);
    // "C&lear": all mail counts as read; the rows go.
    void OnClear();
    // Mark Mail as Read while the window is open: the rows go.
    void DeleteAllRows() { m_rows.DeleteAllRows(); }
    void SetAlwaysOnTop(bool on);
    // The window closes: its column widths and the left and top of its normal position are
    // kept, and all mail counts as read (closing the window is having seen it).
    void OnDestroy(const std::array<int, 3>& columnWidths, int left, int top);

    const CMemoryList& Rows() const { return m_rows; }

private:
    int FindRow(const std::string& account) const;

    // Not owned: the main window's database and the application object's settings, which outlive
    // this model.
    CTarnwickDB& m_database;
    CSettings& m_settings;
    CMemoryList m_rows;
};
