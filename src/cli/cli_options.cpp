/*
 * Turns the command line into a CCliOptions and holds the help text. ParseCliOptions walks the
 * arguments once from left to right, storing options in their fields and collecting the other
 * words, then joins those words into the parameter string. CheckBookmarkOptions looks at the
 * finished result last, since combinations may come in any order. The helpers MailSecurity, YesNo
 * and ValueOf translate single words. An error is reported by an empty return value together with
 * a message, and the first one found ends the parse.
 */
#include "cli/cli_options.h"

#include <algorithm>

#include "appdb/tarnwick_db.h"
#include "bookmarks/parameter_string.h"

// The parser doesn't read this text, so a change to an option has to be made here as well as in
// ParseCliOptions. The header's extern declaration makes the array visible to other sources; a
// const at namespace scope would otherwise stay private to this one.
const char kCliUsage[] =
    "Usage: tarnwick-cli [options] PARAMETER-STRING\n"
    "       tarnwick-cli [options] --bookmark PATH/LABEL\n"
    "       tarnwick-cli [options] --export-bookmarks FILE | --import-bookmarks FILE\n"
    "       tarnwick-cli [options] --list-bookmarks | --local-info\n"
    "       tarnwick-cli [options] --compact-database\n"
    "       tarnwick-cli [options] --check-mail | --new-mail | --mark-mail-read\n"
    "       tarnwick-cli [options] --start-mail-client | --keep-alive\n"
    "       tarnwick-cli [options] --dial ENTRY | --hang-up [ENTRY] | --dial-entries\n"
    "       tarnwick-cli [options] --add-mail-account PROFILE HOST PORT USER\n"
    "                    [--mail-security plain|pop3s|stls]\n"
    "Runs one Tarnwick function headless, for example\n"
    "  tarnwick-cli 'Ping://me?Packets=3'\n"
    "  tarnwick-cli 'NSLookUp://127.0.0.53?Query=example.test?Type Of Search=MX'\n"
    "\n"
    "Options:\n"
    "  --config-dir DIR     folder of the settings file Tarnwick.conf\n"
    "  --defaults           run on the default settings and the string's keys only;\n"
    "                       the settings file is neither read nor written (without\n"
    "                       it, each page starts from its values of the last run)\n"
    "  --data-dir DIR       program folder for logs, traces and the database\n"
    "  --log-files yes|no   write the function's log file (default: the setting)\n"
    "  --trace-files [yes|no]  write the function's packet trace file\n"
    "  --report FILE        save the function's report text to FILE\n"
    "  --verbose            show the status texts (and titles) on standard error\n"
    "  --local-info         first find the local host's name and addresses, as the\n"
    "                       window does at start-up (LocalInfo.log, the title); alone,\n"
    "                       print them (\"Local Hostname: \" and \"Local IP Address: \" lines)\n"
    "  --format text|json|jsonl|csv  how results are written: text (the default);\n"
    "                       json, one document at the end of the run; jsonl, a line per\n"
    "                       list row as it completes, then the document; csv, the rows\n"
    "                       of Ping, TraceRoute, NetScanner and DBScanner under a\n"
    "                       heading line. --check-mail, --new-mail, --keep-alive,\n"
    "                       --list-bookmarks, --export-bookmarks and --local-info write\n"
    "                       a document of their own in json and jsonl. The schemas:\n"
    "                       share/tarnwick/schemas/*.schema.json\n"
    "  --bookmark PATH/LABEL  run a stored bookmark instead of a string, for example\n"
    "                       'Ping/local host' (folder labels from the root, then its own)\n"
    "  --use-in FUNCTION    with --bookmark: use it in another function\n"
    "  --dont-copy-parameters  with --bookmark: apply only its function and host\n"
    "  --list-bookmarks     print the bookmark tree: a line per folder (its label and\n"
    "                       \"/\") and per bookmark (its label, a tab, its parameter\n"
    "                       string), indented two blanks a level\n"
    "  --export-bookmarks FILE  write every bookmark to a bookmarks file (.cbm)\n"
    "  --import-bookmarks FILE  add a bookmarks file (.cbm) or an old address book\n"
    "                       (.pbk) under \"Imported Bookmarks\"\n"
    "  --compact-database   compact Tarnwick.db, keeping the previous file as Tarnwick.db1\n"
    "  --check-mail         check every mail account of Tarnwick.db once and print\n"
    "                       its totals (CheckForMail.log with log files on)\n"
    "  --connect-timeout MS  with --check-mail: the connect time-out (default 20000)\n"
    "  --add-mail-account PROFILE HOST PORT USER  add (or update) a POP3 account; the\n"
    "                       password is read from standard input\n"
    "  --mail-security plain|pop3s|stls  with --add-mail-account: plain POP3 (the\n"
    "                       password in the clear), TLS from the start (POP3S) or\n"
    "                       TLS after STLS on the plain port (default: pop3s for\n"
    "                       port 995, plain otherwise); the server's certificate is\n"
    "                       checked against the system's trust store\n"
    "  --new-mail           list the accounts with new mail, as the New Mail window does\n"
    "  --mark-mail-read     count all mail as read (Mark Mail as Read)\n"
    "  --start-mail-client  start the mail program of section \"Mail\" of the settings\n"
    "                       and count all mail as read\n"
    "  --keep-alive         make one keep-alive attempt as section \"Keep Alive\" of\n"
    "                       the settings says, and print its result\n"
    "  --dial-entries       list the dial-up entries (NetworkManager's PPPoE, mobile\n"
    "                       broadband, Bluetooth, VPN and WireGuard profiles) and\n"
    "                       whether each is up\n"
    "  --dial ENTRY         dial the entry and wait until it is up or has failed\n"
    "  --hang-up [ENTRY]    hang up the entry (without one: every entry that is up)\n"
    "  --help               show this text\n"
    "  --version            show the version\n"
    "\n"
    "Options may stand before or after the parameter string; after \"--\" every\n"
    "word belongs to the string.\n"
    "\n"
    "Exit status: 0 the run or command ended without a failure; 1 it ended with\n"
    "one, did not start, or was stopped by Ctrl+C; 2 a usage error. In json and\n"
    "jsonl the document is written to standard output in every case but a usage\n"
    "error, its \"end\" telling the reason (finished, stopped, failed, timeout),\n"
    "the error code, the message and the exit status; messages go to standard\n"
    "error.\n";

namespace {

// Compares exactly, so "POP3S" is no match. The empty result becomes the usage error that the
// choice helper in ParseCliOptions words.
std::optional<std::int32_t> MailSecurity(const std::string& word) {
    if (word == "plain") return kMailPlain;
    if (word == "pop3s") return kMailPop3s;
    if (word == "stls") return kMailStls;
    return std::nullopt;
}

// Serves two options in different ways: for --log-files an empty result is an error, for
// --trace-files it means that the next word is not an answer and belongs to something else.
std::optional<bool> YesNo(const std::string& word) {
    if (word == "yes") return true;
    if (word == "no") return false;
    return std::nullopt;
}

// The option that takes a value, or none.
std::string* ValueOf(CCliOptions& options, const std::string& argument) {
    // Returns the address of a field inside options, through which the caller stores the value. An
    // option that takes one free text needs just its field and a line here to be parsed; given
    // twice, the later value replaces the earlier one.
    if (argument == "--config-dir") return &options.configDir;
    if (argument == "--data-dir") return &options.dataDir;
    if (argument == "--report") return &options.reportFile;
    if (argument == "--bookmark") return &options.bookmark;
    if (argument == "--use-in") return &options.useIn;
    if (argument == "--export-bookmarks") return &options.exportBookmarks;
    if (argument == "--import-bookmarks") return &options.importBookmarks;
    if (argument == "--connect-timeout") return &options.connectTimeout;
    if (argument == "--dial") return &options.dial;
    // Null sends the caller on to its last branches, the bare "--" and the unknown option.
    return nullptr;
}

// Judges the options as a whole and sets at most one message. The result is read from error
// itself, so the string has to be empty on entry.
bool CheckBookmarkOptions(const CCliOptions& options, std::string& error) {
    const int commands = !options.parameters.empty() + !options.bookmark.empty() +
                         !options.exportBookmarks.empty() + !options.importBookmarks.empty() +
                         options.listBookmarks +
                         options.compactDatabase + options.checkMail +
                         !options.addMailAccount.empty() + options.newMail + options.markMailRead +
                         options.startMailClient + options.keepAlive + !options.dial.empty() +
                         options.hangUp.has_value() + options.dialEntries;
    if (commands > 1) {
        error =
            "give only one of a parameter string, --bookmark, --export-bookmarks, "
            "--import-bookmarks, --list-bookmarks, --compact-database, --check-mail, "
            "--add-mail-account, --new-mail, --mark-mail-read, --start-mail-client, --keep-alive, "
            "--dial, --hang-up and --dial-entries";
    } else if ((!options.useIn.empty() || options.dontCopyParameters) && options.bookmark.empty()) {
        // Reached with at most one command, so the messages from here on concern options that lack
        // their partner or have a wrong value.
        error = "--use-in and --dont-copy-parameters go with --bookmark";
    } else if (options.mailSecurity && options.addMailAccount.empty()) {
        error = "--mail-security goes with --add-mail-account";
    } else if (!options.useIn.empty() && std::find(kBookmarkTypes.begin(), kBookmarkTypes.end(),
                                                   options.useIn) == kBookmarkTypes.end()) {
        // The names are spelled out by hand, while the test uses kBookmarkTypes; a change to that
        // list needs one here.
        error =
            "--use-in needs one of Ping, TraceRoute, Finger, WhoIs, NSLookUp, "
            "Quote Of The Day, Time, NetScanner";
    }
    return error.empty();
}

}  // namespace

// Expects the arguments without the program's name and an empty error. The string is never cleared
// here, and text left in it from an earlier call would make the final check fail.
std::optional<CCliOptions> ParseCliOptions(const std::vector<std::string>& arguments,
                                           std::string& error) {
    CCliOptions options;
    // Kept apart from options.parameters until the loop is done, since words may stand between
    // options.
    std::vector<std::string> words;
    bool onlyWords = false;  // after "--"
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Taken before a branch moves i, so it speaks of the word right after the option.
        const bool hasNext = i + 1 < arguments.size();
        // An option whose value is one of a few words.
        auto choice = [&](auto& target, auto read, const char* words) {
            // Shared by the options whose value comes from a fixed set; read is the function that
            // translates the word. "--log-files maybe" leaves target empty and gives the message
            // "--log-files needs yes or no"; a missing word ends the same way.
            target = hasNext ? read(arguments[i + 1]) : std::nullopt;
            if (!target) error = argument + " needs " + words;
            // The value is skipped only if it was understood, so that the loop doesn't meet it
            // again as a word.
            i += target ? 1 : 0;
            return target.has_value();
        };
        // Only a leading "--" makes an option: a single "-" or "-v" is a word of the string.
        // Testing onlyWords first lets "--help", or even a second "--", count as a word once the
        // options have ended.
        if (onlyWords || argument.rfind("--", 0) != 0) {
            words.push_back(argument);
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--defaults") {
            options.defaults = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--local-info") {
            options.localInfo = true;
        } else if (argument == "--trace-files") {
            options.traceFiles = true;
            // The answer is optional, so the next word is looked at before it is taken. In
            // "--trace-files no" it is used up; in "--trace-files -" the "-" stays for the next
            // round and the option means yes.
            if (hasNext && YesNo(arguments[i + 1])) options.traceFiles = YesNo(arguments[++i]);
        } else if (argument == "--log-files") {
            if (!choice(options.logFiles, YesNo, "yes or no")) return std::nullopt;
        } else if (argument == "--format") {
            if (!choice(options.format, ReadCliFormat, "text, json, jsonl or csv")) {
                return std::nullopt;
            }
        } else if (argument == "--mail-security") {
            if (!choice(options.mailSecurity, MailSecurity, "plain, pop3s or stls")) {
                return std::nullopt;
            }
        } else if (argument == "--dont-copy-parameters") {
            options.dontCopyParameters = true;
        } else if (argument == "--list-bookmarks") {
            options.listBookmarks = true;
        } else if (argument == "--compact-database") {
            options.compactDatabase = true;
        } else if (argument == "--check-mail") {
            options.checkMail = true;
        } else if (argument == "--new-mail") {
            options.newMail = true;
        } else if (argument == "--mark-mail-read") {
            options.markMailRead = true;
        } else if (argument == "--start-mail-client") {
            options.startMailClient = true;
        } else if (argument == "--keep-alive") {
            options.keepAlive = true;
        } else if (argument == "--dial-entries") {
            options.dialEntries = true;
        } else if (argument == "--hang-up") {
            // The entry is the next word unless that is an option.
            options.hangUp = "";
            // A bare "--" counts as an option here too: "--hang-up -- Office" leaves the entry
            // empty and makes Office the parameter string, which is then refused as a second
            // command.
            if (hasNext && arguments[i + 1].rfind("--", 0) != 0) options.hangUp = arguments[++i];
        } else if (argument == "--add-mail-account") {
            // The last of the four words is at i + 4, which must lie inside the list. With the
            // option at 0 and five arguments, 4 >= 5 is false and the parse goes on; with four
            // arguments it stops here.
            if (i + 4 >= arguments.size()) {
                error = "--add-mail-account needs PROFILE HOST PORT USER";
                return std::nullopt;
            }
            // The end of the range is exclusive, hence 5 for four words. They are taken as they
            // stand, even if one is empty or begins with "--"; AddMailAccount checks their content
            // later.
            options.addMailAccount.assign(arguments.begin() + static_cast<long>(i) + 1,
                                          arguments.begin() + static_cast<long>(i) + 5);
            i += 4;
        } else if (std::string* target = ValueOf(options, argument)) {
            // An empty value is refused because "" in these fields means that the option was not
            // given. A value may begin with "--": "--report --verbose" names a file "--verbose".
            if (!hasNext || arguments[i + 1].empty()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            *target = arguments[++i];
        } else if (argument == "--") {
            // The separator itself is dropped and doesn't become part of the string.
            onlyWords = true;
        } else {
            error = "unknown option " + argument;
            return std::nullopt;
        }
    }
    for (const std::string& word : words) {
        if (!options.parameters.empty()) options.parameters += ' ';
        options.parameters += word;
    }
    // Runs after the join, because the parameter string counts as one of the commands.
    if (!CheckBookmarkOptions(options, error)) return std::nullopt;
    return options;
}
