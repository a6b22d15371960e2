// The JSON documents of tarnwick-cli's commands that are no function run (--format json or
// jsonl; both write the document as one line). Each has a kind of its own and one schema of
// data/share/schemas (KIND.schema.json):
//
//   { "type": KIND, "schema": 2, BODY..., "end": END }
//   mail-check  = "accounts": [ { "account": TEXT, "failed": BOOL, "messages": N|null,
//                  "bytes": N|null, "new_messages": N|null, "new_bytes": N|null }, ... ]
//   new-mail    = "accounts": [ { "account": TEXT, "messages": N|null, "bytes": N|null } ]
//   keep-alive  = "attempted": BOOL, "error_code": N|null, "light": "active"|"error"|"dark"
//   bookmarks   = "tree": [ NODE, ... ];  NODE = { "label": TEXT, "folder": BOOL,
//                  "parameters": TEXT|null, "children": [ NODE, ... ] }
//   bookmarks-export = "file": PATH, "bookmarks": N, "folders": N
//   local-info  = "host_name": TEXT|null, "addresses": [ TEXT, ... ]
//   dial-entries, dial, hang-up = the dial-up commands' bodies (cli_dial.h)
//
// END is the run document's end object (run_document.h). The builders read what they are
// given and own nothing.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bookmarks/bookmark_tree.h"
#include "foundation/failure_codes.h"
#include "foundation/memory_outputs.h"

struct CMailAccountResult;

// How a command ended: the failure's code and message text ("" none) and the exit status.
struct CCommandEnd {
    int code = failure_code::kNoFailure;
    std::string text{};
    int status = exit_status::kSuccess;
    std::chrono::system_clock::time_point time{};
};

// The document of the kind with the body's members ("\"accounts\":[...]"), one line.
std::string CommandDocument(std::string_view kind, std::string_view body, const CCommandEnd& end);

std::string MailCheckBody(const std::vector<CMailAccountResult>& accounts);
// The New Mail window's rows: account, message count and byte count.
std::string NewMailBody(const CMemoryList& rows);
// attempted false: no attempt was due (the duty is off); the code and light are then null.
std::string KeepAliveBody(bool attempted, int errorCode, std::string_view light);
// parameters(item) gives a bookmark's parameter string.
std::string BookmarksBody(const CBookmarkTree& tree,
                          const std::function<std::string(const CBookmarkItem&)>& parameters);
std::string BookmarksExportBody(std::string_view file, const CBookmarkTree& tree);
// addresses: the main window's text, joined by ", ".
std::string LocalInfoBody(std::string_view hostName, std::string_view addresses);

// Bookmarks and folders of the tree under its root (the root not counted).
struct CTreeCounts {
    int bookmarks = 0;
    int folders = 0;
};
CTreeCounts CountTree(const CBookmarkTree& tree);
