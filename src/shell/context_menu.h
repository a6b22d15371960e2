// CContextMenu: the right-button menu of the input fields, result lists and text panes, and the
// targets of "Use in ..." (that menu) and "Paste in ..." (the tray menu): which function's page
// takes the text, in its first field or in its query field, and which items each kind of
// control enables. "Use in" takes the control's text (its selection, the list cell), "Paste in"
// the clipboard as it is; COutputCommands::UseIn puts it into the target's page model.
#pragma once

#include <optional>
#include <span>
#include <string_view>

class CContextMenu {
public:
    enum ECommand {
        kCopy = 32778,
        kCut = 32784,
        kPaste = 32785,
        kSelectAll = 32786,
    };
    struct CTarget {
        std::string_view text;  // the item with its mnemonic, in its submenu
        bool asQuery;           // in "Use as &Query in ...", into the page's query field
        int useIn;              // command of the right-button menu
        int pasteIn;            // command of the tray menu
        int function;           // the page that takes the text, the tab shown afterwards
    };
    static constexpr std::string_view kUseInMenu = "&Use in ...";
    static constexpr std::string_view kUseAsQueryMenu = "Use as &Query in ...";
    static constexpr std::string_view kPasteInMenu = "&Paste in ...";
    static constexpr std::string_view kPasteAsQueryMenu = "Paste as &Query in ...";

    static std::span<const CTarget> Targets();
    // The target of a "Use in" or "Paste in" command; nullptr for another command.
    static const CTarget* Target(int command);

    struct CEnabled {
        bool useIn = false;  // every item of both "Use in" submenus
        bool cut = false;
        bool copy = false;
        bool paste = false;
        bool selectAll = false;
        bool operator==(const CEnabled&) const = default;
    };
    // A text "Use in" takes: a dotted address or a host-name text.
    static bool IsUsableText(std::string_view text);
    // An input field with this selected text.
    static CEnabled ForInputField(std::string_view selection, bool clipboardHasText);
    // A text pane with this selected text.
    static CEnabled ForTextPane(std::string_view selection);
    // Whether the function's result list has the right-button menu (Ping, TraceRoute and
    // NetScanner, whose rows hold addresses and host names).
    static bool HasListMenu(int function);
    // A result list clicked at a row and column (-1: none): the menu shows only for a cell of an
    // existing row in the second or third column (address and name); its text is not tested.
    static std::optional<CEnabled> ForListCell(int row, int column, int rowCount);
};
