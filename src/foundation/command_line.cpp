/*
 * Finds values in a parameter string by splitting off the head and walking the "?"-separated pairs
 * after it. The walk hands each key and value to a callback as views into the caller's string, and
 * the callback's return value decides whether it goes on. Lookups stop at the first pair with the
 * key, while the list of pairs walks to the end.
 */
#include "foundation/command_line.h"

#include <algorithm>
#include <cstdint>

#include "foundation/program_trace.h"

namespace {

// Calls visit(key, value) for each pair after the head until it returns true.
template <typename Visit>
bool WalkPairs(std::string_view rest, Visit visit) {
    if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
    while (!rest.empty()) {
        std::size_t end = rest.find('?');
        std::string_view pair = rest.substr(0, end);
        // Without the npos test, end + 1 would wrap to 0 and the last pair would be walked
        // forever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Only the first "=" splits, so "Query=a=b" has the value "a=b".
        std::size_t equals = pair.find('=');
        std::string_view key = pair.substr(0, equals);
        std::string_view value =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        if (visit(key, value)) return true;
    }
    return false;
}

// The text after the head's host, or the whole string when it has no head.
std::string_view AfterHead(std::string_view parameters, std::string_view* client,
                           std::string_view* host) {
    std::size_t scheme = parameters.find("://");
    if (scheme == std::string_view::npos) return parameters;
    if (client) *client = parameters.substr(0, scheme);
    std::string_view rest = parameters.substr(scheme + 3);
    std::size_t question = rest.find('?');
    if (host) *host = rest.substr(0, question);
    return question == std::string_view::npos ? std::string_view() : rest.substr(question);
}

}  // namespace

bool FilterCommandLineText(std::string_view parameters, std::string_view key, std::string& result) {
    std::string_view client, host;
    bool hasHead = parameters.find("://") != std::string_view::npos;
    std::string_view rest = AfterHead(parameters, &client, &host);
    // Answered before the walk, so the head wins over a pair named Client or Address.
    if (hasHead && (key == "Client" || key == "Address")) {
        result = std::string(key == "Client" ? client : host);
        return true;
    }
    return WalkPairs(rest, [&](std::string_view pairKey, std::string_view value) {
        if (pairKey != key) return false;
        result = std::string(value);
        return true;
    });
}

bool FilterCommandLineNumber(std::string_view parameters, std::string_view key,
                             std::int32_t& result) {
    // Kept apart from the walk's own result, which is also true when the key was found with a
    // value that is no number.
    bool changed = false;
    WalkPairs(AfterHead(parameters, nullptr, nullptr),
              [&](std::string_view pairKey, std::string_view value) {
                  if (pairKey != key) return false;
                  // Returning true ends the walk with the result untouched, so a later pair of the
                  // same key is not tried.
                  if (value.find_first_not_of("0123456789") != std::string_view::npos) return true;
                  // Too many digits give the largest number, which the page then clamps.
                  std::int64_t number = value.empty() ? 1 : 0;
                  for (char digit : value) {
                      // Clamping after each digit keeps the product far inside 64 bits, however
                      // long the value is.
                      number = std::min<std::int64_t>(number * 10 + (digit - '0'), INT32_MAX);
                  }
                  result = static_cast<std::int32_t>(number);
                  changed = true;
                  return true;
              });
    return changed;
}

bool FilterCommandLine(std::string_view parameters, std::string_view key, std::string& result) {
    WriteTrace("CTarnwickDlg::FilterCommandLine()");
    return FilterCommandLineText(parameters, key, result);
}

bool FilterCommandLine(std::string_view parameters, std::string_view key, std::int32_t& result) {
    WriteTrace("CTarnwickDlg::FilterCommandLine()");
    return FilterCommandLineNumber(parameters, key, result);
}

std::vector<std::pair<std::string, std::string>> CommandLinePairs(std::string_view parameters) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string_view host;
    std::string_view rest = AfterHead(parameters, nullptr, &host);
    if (parameters.find("://") != std::string_view::npos) pairs.emplace_back("Address", host);
    WalkPairs(rest, [&](std::string_view key, std::string_view value) {
        pairs.emplace_back(key, value);
        // Never stopping the walk is what keeps repeated keys in the list.
        return false;
    });
    return pairs;
}
