// The application database's three tables as the program creates them when no
// "Tarnwick.db" exists yet: "Bookmark", "MailAccount" and "RAS", their fields in
// order. The text fields are shorter than the buffers the program reads them
// into (labels 1000 bytes, account texts 484, the bookmark export 1024).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "recorddb/db_creator.h"

std::span<const CDBTableSchema> TarnwickTables();
// A field that later versions added ("Security" of "MailAccount"): a file made before has none.
bool IsLaterField(std::string_view name);

// Creates the file with the three tables and no records; DBOK or an error code.
int CreateInitialDatabase(IDBFileSystem& files, const std::string& path);
