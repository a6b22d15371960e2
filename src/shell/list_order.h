// CListOrder: the order a result list shows its rows in. A click on a column's heading sorts
// the rows up by that column, the next click down, the third brings back the order the run
// gave; a click on another column sorts up by that one. Rows whose cells are equal keep the
// run's order. The rows themselves stay in the run's order (the engines address them by it);
// the order is only how they are shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/column_kind.h"

class CListOrder {
public:
    // The list's headings; the run's order again.
    void SetColumns(const std::vector<std::string>& headings);
    void OnHeadingClicked(int column);
    // -1 while the run's order is shown.
    int SortColumn() const { return m_column; }
    bool Descending() const { return m_descending; }
    // True when the row the run gave at runA, whose cell in the sort column is cellA, is shown
    // before the one at runB.
    bool Before(std::string_view cellA, int runA, std::string_view cellB, int runB) const;

private:
    std::vector<EColumnKind> m_kinds;
    int m_column = -1;
    bool m_descending = false;
};
