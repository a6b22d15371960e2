// The options of tarnwick-cli and the parameter string that follows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_format.h"

struct CCliOptions {
    std::string configDir;                     // folder of the settings file; "" the default
    std::string dataDir;                       // program folder; "" the default
    std::optional<bool> logFiles;              // --log-files yes|no, else the setting
    std::optional<bool> traceFiles;            // --trace-files [yes|no], else the setting
    std::string reportFile;                    // --report FILE
    std::string bookmark;                      // --bookmark PATH/LABEL: run a stored bookmark
    std::string useIn;                         // --use-in FUNCTION, with --bookmark
    bool dontCopyParameters = false;           // --dont-copy-parameters, with --bookmark
    std::string exportBookmarks;               // --export-bookmarks FILE
    bool listBookmarks = false;                // --list-bookmarks: print the bookmark tree
    std::string importBookmarks;               // --import-bookmarks FILE
    bool compactDatabase = false;              // --compact-database
    bool checkMail = false;                    // --check-mail: one pass over the mail accounts
    std::string connectTimeout;                // --connect-timeout MS, with --check-mail
    std::vector<std::string> addMailAccount;   // --add-mail-account PROFILE HOST PORT USER
    std::optional<std::int32_t> mailSecurity;  // --mail-security plain|pop3s|stls (EMailSecurity)
    bool newMail = false;                      // --new-mail: the new-mail window's rows
    bool markMailRead = false;                 // --mark-mail-read
    bool startMailClient = false;              // --start-mail-client
    bool keepAlive = false;                    // --keep-alive: one keep-alive attempt
    std::string dial;                          // --dial ENTRY
    std::optional<std::string> hangUp;         // --hang-up [ENTRY] ("": every active entry)
    bool dialEntries = false;                  // --dial-entries
    std::optional<ECliFormat> format;          // --format text|json|jsonl|csv, else text
    bool defaults = false;  // --defaults: no settings file is read or written
    bool verbose = false;
    bool localInfo = false;  // --local-info: run Local Info before the function
    bool help = false;
    bool version = false;
    std::string parameters;  // the words that are not options, joined by blanks
    bool operator==(const CCliOptions&) const = default;
};

// Parses argv[1..]; on a usage error returns nothing and sets the message.
std::optional<CCliOptions> ParseCliOptions(const std::vector<std::string>& arguments,
                                           std::string& error);

extern const char kCliUsage[];
