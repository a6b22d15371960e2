// The database work of tarnwick-cli: running a stored bookmark, exporting and
// importing bookmark files, compacting the database. Each opens the application
// database of the program folder (creating it when there is none) through the
// Bookmarks window's logic, as the window would do it; the database's messages
// go to the message box.
#pragma once

#include <ostream>
#include <string>

#include "appdb/tarnwick_db.h"
#include "cli/cli_options.h"

// --export-bookmarks, --import-bookmarks, --list-bookmarks or --compact-database.
bool IsDatabaseCommand(const CCliOptions& options);
// With body, the members of the command's JSON document go there (command_document.h: the
// bookmarks and bookmarks-export kinds) instead of its text to out.
void RunDatabaseCommand(CTarnwickDB& database, const CCliOptions& options, std::ostream& out,
                        std::string* body = nullptr);

// The parameter string of the bookmark options.bookmark, "Folder/.../Label" from
// the root, used as the window's "&Use" would use it (with --dont-copy-parameters
// and --use-in). False and the reason when it names no bookmark; false and no reason when the
// database did not open (that was shown).
bool UseBookmark(CTarnwickDB& database, const CCliOptions& options, std::string& parameters,
                 std::string& error);
