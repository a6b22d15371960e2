// CColumnFit: how the columns of a result list follow what they show. On the first kFitRows
// rows of a list (counted again each time it is emptied) a column widens to its widest cell, so
// that an address or a service name is not cut; it never narrows. A column the user has sized
// himself (with the mouse, in this session) keeps his width. The widths the window keeps in the
// settings are where the columns start.
#pragma once

#include <vector>

class CColumnFit {
public:
    static constexpr int kFitRows = 20;
    // Room beside a cell's text: the margins of the cell and the sort mark of the heading.
    static constexpr int kCellMargin = 16;

    // The list got its columns.
    void SetColumnCount(int columns) { m_userSized.assign(static_cast<std::size_t>(columns), false); }
    void OnUserSized(int column);
    // The width a column takes when row shows a cell whose text is textWidth wide, the column
    // being width wide now.
    int Width(int column, int row, int width, int textWidth) const;

private:
    std::vector<bool> m_userSized;
};
