// The mail work of tarnwick-cli: one pass of the mail checker over the accounts
// of the application database (--check-mail), setting up an account
// (--add-mail-account, the password read from standard input) and one
// keep-alive attempt (--keep-alive).
#pragma once

#include <istream>
#include <ostream>

#include "cli/cli_options.h"

class CMailGroup;
class CTarnwickDlg;

bool IsMailCommand(const CCliOptions& options);
// Returns the exit status: 0 success, 1 a failure, 2 a usage error.
// mail: the main window's mail group; none when the program has no mail checker.
int RunMailCommand(CTarnwickDlg& dlg, CMailGroup* mail, const CCliOptions& options,
                   std::istream& in, std::ostream& out, std::ostream& err);
