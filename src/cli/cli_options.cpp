#include "cli/cli_options.h"

const char kCliUsage[] =
    "Usage: tarnwick-cli [options] PARAMETER-STRING\n"
    "Runs one Tarnwick function headless, for example\n"
    "  tarnwick-cli 'Ping://me?Packets=3'\n"
    "  tarnwick-cli 'NSLookUp://127.0.0.53?Query=example.test?Type Of Search=MX'\n"
    "\n"
    "Options:\n"
    "  --config-dir DIR     folder of the settings file Tarnwick.conf\n"
    "  --data-dir DIR       program folder for logs, traces and the database\n"
    "  --log-files yes|no   write the function's log file (default: the setting)\n"
    "  --trace-files [yes|no]  write the function's packet trace file\n"
    "  --report FILE        save the function's report text to FILE\n"
    "  --verbose            show the status texts (and titles) on standard error\n"
    "  --local-info         first find the local host's name and addresses, as the\n"
    "                       window does at start-up (LocalInfo.log, the title)\n"
    "  --help               show this text\n"
    "  --version            show the version\n"
    "\n"
    "Exit status: 0 the run ended without a failure, 1 it ended with one,\n"
    "2 a usage error.\n";

namespace {

std::optional<bool> YesNo(const std::string& word) {
    if (word == "yes") return true;
    if (word == "no") return false;
    return std::nullopt;
}

}  // namespace

std::optional<CCliOptions> ParseCliOptions(const std::vector<std::string>& arguments,
                                           std::string& error) {
    CCliOptions options;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasNext = i + 1 < arguments.size();
        if (!words.empty() || argument.rfind("--", 0) != 0) {
            words.push_back(argument);  // options come first; the rest is the string
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--local-info") {
            options.localInfo = true;
        } else if (argument == "--trace-files") {
            options.traceFiles = true;
            if (hasNext && YesNo(arguments[i + 1])) options.traceFiles = YesNo(arguments[++i]);
        } else if (argument == "--log-files") {
            options.logFiles = hasNext ? YesNo(arguments[i + 1]) : std::nullopt;
            if (!options.logFiles) {
                error = "--log-files needs yes or no";
                return std::nullopt;
            }
            ++i;
        } else if (argument == "--config-dir" || argument == "--data-dir" ||
                   argument == "--report") {
            if (!hasNext || arguments[i + 1].empty()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            std::string& target = argument == "--config-dir" ? options.configDir
                                  : argument == "--data-dir" ? options.dataDir
                                                             : options.reportFile;
            target = arguments[++i];
        } else if (argument == "--") {
            words.push_back("");  // everything after it is the string
        } else {
            error = "unknown option " + argument;
            return std::nullopt;
        }
    }
    for (const std::string& word : words) {
        if (word.empty() && options.parameters.empty()) continue;
        if (!options.parameters.empty()) options.parameters += ' ';
        options.parameters += word;
    }
    return options;
}
