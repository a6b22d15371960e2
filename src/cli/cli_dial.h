// The dial-up work of tarnwick-cli: the entries and which are up (--dial-entries), a dial that
// waits until the entry is up or has failed (--dial ENTRY) and a hang-up (--hang-up [ENTRY]),
// on the main window's dialer as the window's Dial menus use it.
//
// With --format json each writes one document, ended by "\n":
//
//   entries = { "type": "dial-entries", "available": BOOL, "notice": TEXT,
//               "entries": [ { "name": NAME, "active": BOOL }, ... ] }
//   dial    = { "type": "dial" | "hang-up", "entry": NAME, "done": BOOL, "error": TEXT }
//
// notice says why dial-up is not offered ("" when it is); error is the message the command
// showed ("" none).
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_format.h"
#include "cli/cli_options.h"

class CDialUp;
namespace platform {
class CEventLoop;
}

bool IsDialCommand(const CCliOptions& options);
// Returns the exit status: 0 success, 1 a failure.
int RunDialCommand(CDialUp& dialer, platform::CEventLoop& loop, const CCliOptions& options,
                   ECliFormat format, std::ostream& out, std::ostream& err);

struct CDialEntryState {
    std::string name;
    bool active = false;
};
std::string DialEntriesDocument(bool available, std::string_view notice,
                                const std::vector<CDialEntryState>& entries);
std::string DialDocument(std::string_view type, std::string_view entry, bool done,
                         std::string_view error);
