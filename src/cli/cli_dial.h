// The dial-up work of tarnwick-cli: the entries and which are up (--dial-entries), a dial that
// waits until the entry is up or has failed (--dial ENTRY) and a hang-up (--hang-up [ENTRY]),
// on the main window's dialer as the window's Dial menus use it.
//
// With --format json or jsonl each writes one command document (command_document.h) of its own
// kind, with these bodies:
//
//   dial-entries = "available": BOOL, "notice": TEXT|null,
//                  "entries": [ { "name": NAME, "active": BOOL }, ... ]
//   dial, hang-up = "entry": NAME|null, "done": BOOL
//
// notice says why dial-up is not offered (null when it is); entry is null for a hang-up of every
// entry that is up. The message the command showed is the end object's text.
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
std::string DialEntriesBody(bool available, std::string_view notice,
                            const std::vector<CDialEntryState>& entries);
std::string DialBody(std::string_view entry, bool done);
