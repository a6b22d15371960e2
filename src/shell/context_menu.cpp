/*
 * Holds the fixed table behind the "Use in" and "Paste in" submenus and the rules that enable the
 * items of the right-button menu. A menu is built from the table, and a chosen command is looked
 * up in the same table to find the page that takes the text. The enable rules keep no state: they
 * work from the selection, the clipboard flag or the cell position handed to them.
 */
#include "shell/context_menu.h"

#include <array>

#include "foundation/host_input.h"
#include "platform/socket_address.h"
#include "shell/tarnwick_dlg.h"

namespace {

using C = CContextMenu;
// Fields in order: item text, asQuery, useIn, pasteIn, function. Functions 2, 3 and 4 have two
// rows, one for the first field and one for the query field, so a function number alone does not
// name a row.
constexpr std::array<C::CTarget, 11> kTargets = {{
    {"&Ping", false, 32780, 32824, 0},
    {"Trace&Route", false, 32781, 32825, 1},
    {"&Finger", false, 32793, 32826, 2},
    {"&WhoIs", false, 32794, 32827, 3},
    {"&NSLookUp", false, 32782, 32828, 4},
    {"&Quote Of The Day", false, 32795, 32829, 5},
    {"&Time", false, 32796, 32830, 6},
    {"Net&Scanner", false, 32787, 32831, 7},
    {"&Finger", true, 32788, 32832, 2},
    {"&WhoIs", true, 32789, 32833, 3},
    {"&NSLookUp", true, 32791, 32834, 4},
}};

}  // namespace

std::span<const CContextMenu::CTarget> CContextMenu::Targets() {
    return kTargets;
}

// The first row holding the command in either column wins, so a number must not occur twice in the
// table. For example 32824 is the pasteIn of "&Ping" and gives function 0. The pointer is into the
// constant table and stays valid.
const CContextMenu::CTarget* CContextMenu::Target(int command) {
    for (const CTarget& target : kTargets) {
        if (target.useIn == command || target.pasteIn == command) return &target;
    }
    return nullptr;
}

bool CContextMenu::IsUsableText(std::string_view text) {
    // Every dotted address is made of digits and dots, which the host-name test accepts; an
    // IPv6 address (in brackets or not, with a zone) is taken as the address parser takes it.
    return IsHostNameText(text) != 0 || platform::CSocketAddress::FromText(text).has_value();
}

CContextMenu::CEnabled CContextMenu::ForInputField(std::string_view selection,
                                                   bool clipboardHasText) {
    CEnabled enabled;
    enabled.selectAll = true;
    // Copying needs just a selection, while "Use in" also needs text that can name a host: "two
    // words" can be cut and copied but not used.
    enabled.copy = enabled.cut = !selection.empty();
    enabled.useIn = !selection.empty() && IsUsableText(selection);
    enabled.paste = clipboardHasText;
    return enabled;
}

CContextMenu::CEnabled CContextMenu::ForTextPane(std::string_view selection) {
    CEnabled enabled;
    enabled.selectAll = true;
    enabled.copy = !selection.empty();
    enabled.useIn = !selection.empty() && IsUsableText(selection);
    return enabled;
}

bool CContextMenu::HasListMenu(int function) {
    return function == CTarnwickDlg::kPing || function == CTarnwickDlg::kTraceRoute ||
           function == CTarnwickDlg::kNetScanner;
}

std::optional<CContextMenu::CEnabled> CContextMenu::ForListCell(int row, int column,
                                                                int rowCount) {
    // Rows and columns count from 0, so with two rows, row 2 is already outside. No value means
    // that no menu is shown, unlike a menu with its items disabled.
    if (row < 0 || row >= rowCount || (column != 1 && column != 2)) return std::nullopt;
    CEnabled enabled;
    enabled.copy = true;
    enabled.useIn = true;
    return enabled;
}
