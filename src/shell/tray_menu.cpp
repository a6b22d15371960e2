/*
 * Builds the tray menu as plain data and answers, from a state passed in, which of its commands
 * are enabled and what a click does. Items joins a fixed table, the two paste popups and the
 * result of DialItems; the command numbers placed there are the ones IsEnabled and MenuCommand
 * take back later. No state is kept between calls, so the caller passes the current state each
 * time and asks again when it changes.
 */
#include "shell/tray_menu.h"

#include <array>

#include "shell/context_menu.h"

namespace {

struct CRestoreItem {
    int command;
    const char* text;
};

// In the order of the functions.
constexpr std::array<CRestoreItem, 9> kRestoreItems{{{32801, "Restore to &Ping"},
                                                     {32803, "Restore to T&raceRoute"},
                                                     {32804, "Restore to &Finger"},
                                                     {32805, "Restore to &WhoIs"},
                                                     {32806, "Restore to &NSLookUp"},
                                                     {32807, "Restore to &Quote Of The Day"},
                                                     {32811, "Restore to T&ime"},
                                                     {32797, "Restore to N&etScanner"},
                                                     {32812, "Restore to &DBScanner"}}};

// Also bounds the command range of the popup entries in IsEnabled: 1000 to 1009.
constexpr std::size_t kMostEntriesInPopup = 10;

// The "Paste in" popup of the targets that fill a host (or query) field.
CTrayMenu::CItem PastePopup(std::string_view text, bool asQuery, bool separatorBefore) {
    CTrayMenu::CItem popup{.text = std::string(text), .separatorBefore = separatorBefore};
    for (const CContextMenu::CTarget& target : CContextMenu::Targets()) {
        // The targets keep the order of the shared list; the flag decides which of the two popups
        // a target appears in.
        if (target.asQuery == asQuery) {
            popup.popup.push_back({.command = target.pasteIn, .text = std::string(target.text)});
        }
    }
    return popup;
}

}  // namespace

std::vector<CTrayMenu::CItem> CTrayMenu::Items(const CState& state) {
    std::vector<CItem> items;
    // The position in the table becomes the function number: command 32797 stands at index 7, so
    // its item shows function 7. Moving a row changes the function it restores.
    for (std::size_t index = 0; index < kRestoreItems.size(); ++index) {
        items.push_back({.command = kRestoreItems[index].command,
                         .text = kRestoreItems[index].text,
                         .function = static_cast<int>(index)});
    }
    items.push_back(PastePopup(CContextMenu::kPasteInMenu, false, true));
    items.push_back(PastePopup(CContextMenu::kPasteAsQueryMenu, true, false));
    for (CItem& item : DialItems(state)) items.push_back(std::move(item));
    // Without entries this item starts the group after the paste popups and draws the line itself;
    // with entries the first dial item has drawn it.
    items.push_back({.command = kCheckForMail,
                     .text = "Check for &Mail",
                     .separatorBefore = state.dialEntries.empty()});
    items.push_back({.command = kSettings, .text = "&Settings"});
    items.push_back({.command = kExit, .text = "E&xit", .separatorBefore = true});
    return items;
}

std::vector<CTrayMenu::CItem> CTrayMenu::DialItems(const CState& state) {
    std::vector<CItem> items;
    // Ten entries still get the popup; the eleventh turns it into the single "&Dial" item.
    if (state.dialEntries.size() > kMostEntriesInPopup) {
        items.push_back({.command = kDial, .text = "&Dial", .separatorBefore = true});
    } else if (!state.dialEntries.empty()) {
        CItem dial{.text = "Dial ...", .separatorBefore = true};
        for (std::size_t index = 0; index < state.dialEntries.size(); ++index) {
            // The command carries the index, so the second entry gets 1001 and subtracting
            // kDialEntry gives 1 back.
            dial.popup.push_back({.command = kDialEntry + static_cast<int>(index),
                                  .text = state.dialEntries[index]});
        }
        items.push_back(std::move(dial));
    }
    // The list is empty here exactly when there are no entries, so there is no "&Hang Up" on its
    // own.
    if (!items.empty()) items.push_back({.command = kHangUp, .text = "&Hang Up"});
    return items;
}

bool CTrayMenu::IsEnabled(int command, const CState& state) {
    // Comes before the other rules, so an open modal window grays even "E&xit".
    if (state.modal) return false;
    if (command == kCheckForMail) {
        return !state.checking && state.checkForNewMail && state.databaseOpen;
    }
    // Paste commands are recognised by lookup in the target list, so a new target there needs no
    // change here.
    if (CContextMenu::Target(command)) return state.clipboardHasText;
    if (command == kHangUp) return state.linkUp && !state.dialling;
    if (command == kDial) return !state.dialling;
    if (command >= kDialEntry && command < kDialEntry + static_cast<int>(kMostEntriesInPopup)) {
        return !state.dialling;
    }
    // The "Restore to" items, "&Settings" and "E&xit" end up here.
    return true;
}

CMainMenu::ECommand CTrayMenu::MenuCommand(int command) {
    switch (command) {
        case kCheckForMail: return CMainMenu::kCheckForMail;
        case kSettings: return CMainMenu::kSettings;
        case kExit: return CMainMenu::kExit;
        default: return CMainMenu::kNone;
    }
}

CTrayMenu::EClick CTrayMenu::OnClick(bool rightButton, bool modal) {
    // The modal check comes first, so the button makes no difference then.
    if (modal) return kBeep;
    return rightButton ? kPopUpMenu : kRestore;
}
