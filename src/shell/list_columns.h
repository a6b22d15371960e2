// CListColumns: the columns of the lists whose widths the main window keeps (Ping, TraceRoute,
// DBScanner): headings, the sample texts their default widths are measured on, and the stored
// "Columns" value ("%d,%d,..."). A stored value with a width missing or 0 gives every column
// its default width: the list's string width of the sample plus 15 pixels.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CSettings;

struct CListColumn {
    std::string_view heading;
    std::string_view sample;
};

class CListColumns {
public:
    using StringWidth = std::function<int(std::string_view)>;

    // The six columns of the Ping and TraceRoute lists, and the three of DBScanner.
    static std::span<const CListColumn> EchoColumns();
    static std::span<const CListColumn> DBScannerColumns();
    // The list whose widths a function keeps, empty for the others; its settings section.
    static std::span<const CListColumn> ColumnsOf(int function);
    static std::string_view SectionOf(int function);

    // The widths from the stored text, or all the defaults.
    static std::vector<int> Widths(std::string_view stored, std::span<const CListColumn> columns,
                                   const StringWidth& stringWidth);
    static std::string ToText(const std::vector<int>& widths);

    // Reads and writes "Columns" of the function's section.
    static std::vector<int> Load(const CSettings& settings, int function,
                                 const StringWidth& stringWidth);
    static void Save(CSettings& settings, int function, const std::vector<int>& widths);
};
