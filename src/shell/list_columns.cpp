/*
 * Supplies the column tables of the lists and converts their widths between numbers and the stored
 * text. Load finds a function's columns and section and lets Widths parse the text or fall back to
 * defaults; Save writes the text that ToText builds. A function without columns loads an empty
 * vector and saves nothing.
 */
#include "shell/list_columns.h"

#include <charconv>

#include "foundation/settings.h"
#include "shell/tarnwick_dlg.h"

namespace {

// Stored widths are matched to columns by position, so reordering these entries would give old
// values to the wrong columns.
constexpr CListColumn kEcho[] = {
    {"#", "99"},
    {"Address", "255.255.255.255"},
    {"Host Name", "WWWWWWWWWWWWWWWWWWWW"},
    {"Msg Type", "Msg Type"},
    {"TTL", "TTL"},
    {"Time", "Time"},
};
constexpr CListColumn kDBScanner[] = {
    {"Port", "66666"},
    {"Service", "Service"},
    {"Protocol", "Protocol"},
};
constexpr int kSampleMargin = 15;

}  // namespace

std::span<const CListColumn> CListColumns::EchoColumns() {
    return kEcho;
}

std::span<const CListColumn> CListColumns::DBScannerColumns() {
    return kDBScanner;
}

std::span<const CListColumn> CListColumns::ColumnsOf(int function) {
    if (function == CTarnwickDlg::kPing || function == CTarnwickDlg::kTraceRoute) return kEcho;
    if (function == CTarnwickDlg::kDBScanner) return kDBScanner;
    return {};
}

std::string_view CListColumns::SectionOf(int function) {
    return ColumnsOf(function).empty() ? std::string_view() : CTarnwickDlg::ClientName(function);
}

std::vector<int> CListColumns::Widths(std::string_view stored,
                                      std::span<const CListColumn> columns,
                                      const StringWidth& stringWidth) {
    std::vector<int> widths;
    const char* next = stored.data();
    const char* end = stored.data() + stored.size();
    // Stops at the column count, so surplus numbers in the text are ignored.
    while (widths.size() < columns.size()) {
        int width = 0;
        const auto [stop, error] = std::from_chars(next, end, width);
        // Empty text, a non-number and a number too large for int all end the parse here.
        if (error != std::errc() || width == 0) break;
        widths.push_back(width);
        next = stop;
        if (next < end && *next == ',') ++next;
    }
    if (widths.size() == columns.size()) return widths;
    // Widths already read are dropped: "50,60" for three columns yields three defaults, not a
    // mixture.
    widths.clear();
    for (const CListColumn& column : columns) {
        // Without a measuring function a character counts as 8 pixels, so "66666" gives 5 * 8 + 15
        // = 55.
        widths.push_back((stringWidth ? stringWidth(column.sample)
                                      : 8 * static_cast<int>(column.sample.size())) +
                         kSampleMargin);
    }
    return widths;
}

std::string CListColumns::ToText(const std::vector<int>& widths) {
    std::string text;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(widths[i]);
    }
    return text;
}

std::vector<int> CListColumns::Load(const CSettings& settings, int function,
                                    const StringWidth& stringWidth) {
    const auto columns = ColumnsOf(function);
    if (columns.empty()) return {};
    return Widths(settings.GetText(SectionOf(function), "Columns"), columns, stringWidth);
}

void CListColumns::Save(CSettings& settings, int function, const std::vector<int>& widths) {
    // Such a function has an empty section name, so there is nowhere to write.
    if (ColumnsOf(function).empty()) return;
    settings.SetText(SectionOf(function), "Columns", ToText(widths));
}
