// Fuzz target for settings files and the changes made to them. The input is a settings file, a
// zero byte, then changes (set a number, set a text, delete a value, delete a section) to names
// of a small pool that includes names differing only in case and names that need escapes. Any
// file parses without harm, what the store writes back reads again as the same sections and
// values, and writing it again changes nothing. After every change a new reader of the file
// finds the value changed as asked (a deleted one gone, whatever duplicates the file held), every
// other value as it was, and the comments of the file in their order.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store.h"

using platform::CSettingsStore;

namespace {

bool SameValues(const CSettingsStore::CFile& a, const CSettingsStore::CFile& b) {
    if (a.sections.size() != b.sections.size()) return false;
    for (std::size_t i = 0; i < a.sections.size(); ++i) {
        const auto& x = a.sections[i];
        const auto& y = b.sections[i];
        if (x.name != y.name || x.usable != y.usable || x.lines.size() != y.lines.size()) {
            return false;
        }
        for (std::size_t j = 0; j < x.lines.size(); ++j) {
            const auto& v = x.lines[j].value;
            const auto& w = y.lines[j].value;
            if (v.has_value() != w.has_value()) return false;
            if (v && (v->name != w->name || v->data != w->data)) return false;
        }
    }
    return true;
}

constexpr std::string_view kSections[] = {"A", "a", "Ping", "x]y", "@", " s ", "\xc3\xbc"};
constexpr std::string_view kNames[] = {"", "n", "N", "=eq", "#h", " lead", "trail ", "\xc3\x9c"};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Every value of the pool as a new reader of the file finds it.
using Snapshot = std::vector<std::optional<std::string>>;

Snapshot Read(const std::string& path) {
    CSettingsStore store(path);
    Snapshot values;
    for (std::string_view section : kSections) {
        for (std::string_view name : kNames) {
            values.push_back(store.HasValue(section, name)
                                 ? std::optional<std::string>(store.GetText(section, name, ""))
                                 : std::nullopt);
        }
    }
    return values;
}

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> Comments(const std::string& text) {
    std::vector<std::string> comments;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && (line[first] == ';' || line[first] == '#')) {
            comments.push_back(line);
        }
        start = end + 1;
    }
    return comments;
}

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "settings store: %s\n", what);
    std::abort();
}

// The file's text and its changes, each applied and checked in turn.
void CheckChanges(std::string_view fileText, std::string_view changes) {
    static const std::string path =
        (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
        "/tarnwick-settings-fuzz-" + std::to_string(getpid()) + ".conf";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(fileText.data(), static_cast<std::streamsize>(fileText.size()));
    }
    CSettingsStore store(path);
    for (std::size_t at = 0; at + 3 <= changes.size() && at < 60;) {
        const auto kind = static_cast<unsigned char>(changes[at]) % 4;
        const std::size_t sectionIndex = static_cast<unsigned char>(changes[at + 1]) % std::size(kSections);
        const std::size_t nameIndex = static_cast<unsigned char>(changes[at + 2]) % std::size(kNames);
        const std::string_view section = kSections[sectionIndex];
        const std::string_view name = kNames[nameIndex];
        at += 3;
        const std::size_t length =
            at < changes.size() ? static_cast<unsigned char>(changes[at++]) % 12 : 0;
        const std::string_view data = changes.substr(std::min(at, changes.size()), length);
        at += data.size();
        const Snapshot before = Read(path);
        const std::string beforeText = FileText(path);
        const std::vector<std::string> comments = Comments(beforeText);
        std::optional<std::string> expected;
        switch (kind) {
            case 0: {
                std::uint32_t bits = 0;
                for (char c : data) bits = bits * 31 + static_cast<unsigned char>(c);
                const auto number = static_cast<std::int32_t>(bits);
                store.SetNumber(section, name, number);
                expected = std::to_string(number);
                break;
            }
            case 1:
                store.SetText(section, name, data);
                expected = std::string(data);
                break;
            case 2:
                store.DeleteValue(section, name);
                break;
            case 3:
                store.DeleteSection(section);
                break;
        }
        const Snapshot after = Read(path);
        std::size_t index = 0;
        for (std::string_view s : kSections) {
            for (std::string_view n : kNames) {
                const bool named = SameName(s, section) && (kind == 3 || SameName(n, name));
                if (named) {
                    Check(after[index] == expected, "the changed value does not read back");
                } else {
                    Check(after[index] == before[index], "another value changed");
                }
                ++index;
            }
        }
        // (A file of no lines gets a first comment that names it.)
        if (kind != 3 && !beforeText.empty()) {
            Check(Comments(FileText(path)) == comments, "the comments moved");
        }
    }
    unlink(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view text = input.substr(0, input.find('\0'));
    const CSettingsStore::CFile parsed = CSettingsStore::Parse(text);
    const std::string written = CSettingsStore::Format(parsed);
    const CSettingsStore::CFile again = CSettingsStore::Parse(written);
    Check(SameValues(parsed, again), "a written file reads differently");
    Check(CSettingsStore::Format(again) == written, "a second write differs");
    if (text.size() < input.size()) CheckChanges(text, input.substr(text.size() + 1));
    return 0;
}
