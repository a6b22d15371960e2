// CReportLayout: how a report text is laid out on printed pages, without a printer. The front
// end measures the printer (the printable area and the text "WWW" in its default font), asks
// for the pages and draws each text where the layout puts it. The Winsock Information dialog
// prints its report the same way.
//
// A page has the header "Tarnwick Version 2.5 beta 3" centred at the top, the footer "Page N"
// centred with its top one line height above the bottom, and the report lines from four line
// heights below the top down to four line heights above the bottom, each at the left margin (the
// width of "WWW"), its tabs expanded to the next multiple of 8 columns. A line wider than the
// page goes on in the next line, broken after the last blank that fits (or where the width
// ends), so nothing runs off the paper. An empty report has no page, so no print job is started
// for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CPrintMetrics {
    int pageHeight = 0;  // of the printable area, device units
    int lineHeight = 0;  // height of "WWW" in the printer's default font
    int margin = 0;      // width of "WWW"
    int columns = 0;     // characters of the fixed-pitch font a line holds; 0: no limit
};

struct CPrintedLine {
    int top = 0;       // device units from the top of the printable area
    std::string text;  // tabs expanded; empty lines take their height and print nothing
};

struct CPrintedPage {
    int number = 1;
    std::string footer;  // "Page 1", ...
    int footerTop = 0;
    std::vector<CPrintedLine> lines;
};

class CReportLayout {
public:
    static constexpr char kDocumentName[] = "Tarnwick Output";
    // "Tarnwick Version " and the version text.
    static std::string Header();
    // The line with every tab replaced by blanks up to the next multiple of 8 columns (a
    // character of several UTF-8 bytes is one column).
    static std::string ExpandTabs(std::string_view line);
    // The lines of a report: a CR LF, a lone CR or a lone LF ends a line; a last line without
    // an end still counts, and nothing after the last line end makes another line.
    static std::vector<std::string_view> Lines(std::string_view text);
    // The pieces of an expanded line that fit columns (0: the line as it is).
    static std::vector<std::string> Break(const std::string& line, int columns);
    // The pages of a report; none for an empty one. A line height below 1 counts as 1.
    static std::vector<CPrintedPage> Paginate(std::string_view text, const CPrintMetrics& metrics);
};
