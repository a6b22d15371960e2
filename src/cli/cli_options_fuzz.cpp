// Fuzz target of the command line: the bytes are the arguments, each ended by a zero byte (as
// argv holds them). Checks: a parse gives options or a message, never both and never neither;
// the same arguments give the same result; and the options of a parse, written back as
// arguments (every option with its value, the string behind "--"), parse to the same options.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"

namespace {

// Aborts instead of using assert, which does nothing when NDEBUG is defined; the fuzzer reports
// the abort as a crash together with the input.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Works against ParseCliOptions: it turns fields back into arguments that should parse to the same
// fields. The order of the options is free, except that the parameter string has to come last.
std::vector<std::string> ArgumentsOf(const CCliOptions& options) {
    std::vector<std::string> arguments;
    // An empty text means that the option was absent, and the parser would refuse an empty value,
    // so nothing is written.
    const auto value = [&](const char* name, const std::string& text) {
        if (!text.empty()) arguments.insert(arguments.end(), {name, text});
    };
    const auto flag = [&](const char* name, bool on) {
        if (on) arguments.emplace_back(name);
    };
    const auto yesNo = [&](const char* name, const std::optional<bool>& choice) {
        if (choice) arguments.insert(arguments.end(), {name, *choice ? "yes" : "no"});
    };
    value("--config-dir", options.configDir);
    value("--data-dir", options.dataDir);
    yesNo("--log-files", options.logFiles);
    // The answer is written out in either case; "--trace-files yes" reads back the same as the
    // bare option.
    yesNo("--trace-files", options.traceFiles);
    value("--report", options.reportFile);
    value("--bookmark", options.bookmark);
    value("--use-in", options.useIn);
    flag("--dont-copy-parameters", options.dontCopyParameters);
    value("--export-bookmarks", options.exportBookmarks);
    value("--import-bookmarks", options.importBookmarks);
    flag("--list-bookmarks", options.listBookmarks);
    flag("--compact-database", options.compactDatabase);
    flag("--check-mail", options.checkMail);
    value("--connect-timeout", options.connectTimeout);
    // The words go back unchanged, empty ones included, since the parser takes four whatever they
    // hold.
    if (!options.addMailAccount.empty()) {
        arguments.emplace_back("--add-mail-account");
        arguments.insert(arguments.end(), options.addMailAccount.begin(),
                         options.addMailAccount.end());
    }
    if (options.mailSecurity) {
        static const char* const kWords[] = {"plain", "pop3s", "stls"};
        // Guards the array access below. The words must stand in the order of the constants'
        // values, 0 to 2; a wrong order would show when the result is parsed again.
        Check(*options.mailSecurity >= 0 && *options.mailSecurity <= 2);
        arguments.insert(arguments.end(), {"--mail-security", kWords[*options.mailSecurity]});
    }
    if (options.format) {
        static const char* const kFormats[] = {"text", "json", "jsonl", "csv"};
        const auto index = static_cast<std::size_t>(*options.format);
        // Checks the index first, then that the word at that place reads back as the same format,
        // which ties the table to the enumeration's order.
        Check(index < 4 && ReadCliFormat(kFormats[index]) == options.format);
        arguments.insert(arguments.end(), {"--format", kFormats[index]});
    }
    flag("--new-mail", options.newMail);
    flag("--mark-mail-read", options.markMailRead);
    flag("--start-mail-client", options.startMailClient);
    flag("--keep-alive", options.keepAlive);
    flag("--defaults", options.defaults);
    flag("--verbose", options.verbose);
    flag("--local-info", options.localInfo);
    flag("--help", options.help);
    flag("--version", options.version);
    // Behind "--" even a string such as "--help" stays a word. It goes back as one argument, as
    // joining a single word changes nothing.
    if (!options.parameters.empty()) arguments.insert(arguments.end(), {"--", options.parameters});
    return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // Splits at the zero bytes: "a", 0, "b" gives two arguments, and the last needs no zero after
    // it. Two zeros in a row give an empty argument, while an input of size 0 gives none.
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        arguments.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::string error;
    const std::optional<CCliOptions> options = ParseCliOptions(arguments, error);
    // Depends on error being empty before the call, which is why each parse in this function has a
    // string of its own.
    Check(options.has_value() == error.empty());
    std::string againError;
    const std::optional<CCliOptions> again = ParseCliOptions(arguments, againError);
    Check(again == options && againError == error);
    // Refused arguments have no options that could be written back, so the checks end here.
    if (!options) return 0;
    std::string writtenError;
    const std::optional<CCliOptions> written = ParseCliOptions(ArgumentsOf(*options), writtenError);
    // Compares whole structures through the defaulted operator==. A refusal of the written
    // arguments leaves written empty and fails here as well.
    Check(written == options);
    return 0;
}
