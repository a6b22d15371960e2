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
// With body, --check-mail, --new-mail and --keep-alive put the members of their JSON document
// there (command_document.h) instead of writing their text to out; code gets the failure's
// code (the keep-alive attempt's error code).
int RunMailCommand(CTarnwickDlg& dlg, CMailGroup* mail, const CCliOptions& options,
                   std::istream& in, std::ostream& out, std::ostream& err,
                   std::string* body = nullptr, int* code = nullptr);
