#include "platform/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/program_folder.h"
#include "platform/replace_file.h"

namespace platform {
namespace {

using CFile = CSettingsStore::CFile;
using CLine = CSettingsStore::CLine;
using CSection = CSettingsStore::CSection;
using CValue = CSettingsStore::CValue;
using CData = decltype(CValue::data);

// A settings file larger than this is not read (and so never overwritten).
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

enum class EField { SectionName, ValueName, Text };

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// --- Escaping -------------------------------------------------------------------------------

bool NeedsHexEscape(EField field, unsigned char c, bool first, bool last) {
    if (c < 0x20 || c == 0x7F) return true;
    switch (field) {
        case EField::SectionName:
            return c == ']';
        case EField::ValueName:
            return c == '=' || (first && (c == ';' || c == '#' || c == '[' || c == '@')) ||
                   ((first || last) && c == ' ');
        case EField::Text:
            return last && c == ' ';
    }
    return false;
}

std::string Escape(std::string_view text, EField field) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (NeedsHexEscape(field, c, i == 0, i + 1 == text.size())) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// False for an unknown or cut-off escape.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                if (text.size() - i < 3) return false;
                const int high = HexDigit(text[i + 1]);
                const int low = HexDigit(text[i + 2]);
                if (high < 0 || low < 0) return false;
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

// --- Parsing --------------------------------------------------------------------------------

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool ParseNumber(std::string_view text, std::int32_t& number) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, number);
    return !text.empty() && error == std::errc() && next == end;
}

// The data after "=" and the blanks that follow it.
bool ParseData(std::string_view text, CData& data) {
    static constexpr std::string_view kNumber = "dword:";
    static constexpr std::string_view kText = "sz:";
    std::int32_t number = 0;
    if (text.substr(0, kNumber.size()) == kNumber) {
        if (!ParseNumber(Trim(text.substr(kNumber.size())), number)) return false;
        data = number;
        return true;
    }
    if (text.substr(0, kText.size()) == kText) {
        std::string value;
        if (!Unescape(text.substr(kText.size()), value)) return false;
        data = std::move(value);
        return true;
    }
    // Written by hand: a decimal number, or a text as it stands.
    const std::string_view bare = Trim(text);
    const bool digits = !bare.empty() && bare.find_first_not_of("-0123456789") ==
                                             std::string_view::npos;
    if (digits && ParseNumber(bare, number)) {
        data = number;
    } else {
        data = std::string(bare);
    }
    return true;
}

template <typename Sections>
auto FindUsableSection(Sections& sections, std::string_view name) -> decltype(&sections.front()) {
    for (auto& section : sections) {
        if (section.usable && SameName(section.name, name)) return &section;
    }
    return nullptr;
}

// The line of the first value of that name in any block of the section.
template <typename File>
auto FindValueLine(File& file, std::string_view section, std::string_view name)
    -> decltype(&file.sections.front().lines.front()) {
    for (auto& block : file.sections) {
        if (!block.usable || !SameName(block.name, section)) continue;
        for (auto& line : block.lines) {
            if (line.value && SameName(line.value->name, name)) return &line;
        }
    }
    return nullptr;
}

// A "[Name]" line (CR and byte-order mark already taken off): its section, unusable when the
// name does not parse.
CSection ParseSectionLine(std::string_view line, std::string_view text) {
    CSection section;
    section.header = std::string(text);
    line = line.substr(0, line.find_last_not_of(kBlanks) + 1);
    section.usable = line.size() >= 2 && line.back() == ']' &&
                     Unescape(line.substr(1, line.size() - 2), section.name);
    return section;
}

// The value of a line, when it holds one this file does not hold already.
std::optional<CValue> ParseValueLine(std::string_view line, const CFile& file,
                                     std::string_view section) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view rawName = Trim(line.substr(0, equals));
    std::string name;
    if (rawName.empty() || (rawName != "@" && (!Unescape(rawName, name) || name.empty()))) {
        return std::nullopt;
    }
    CData data;
    const std::string_view rawData = line.substr(equals + 1);
    if (!ParseData(rawData.substr(std::min(rawData.find_first_not_of(kBlanks), rawData.size())),
                   data)) {
        return std::nullopt;
    }
    if (FindValueLine(file, section, name) != nullptr) return std::nullopt;  // the first counts
    return CValue{std::move(name), std::move(data)};
}

// The line the program writes for a value.
std::string FormatValue(const CValue& value) {
    std::string text = value.name.empty() ? "@" : Escape(value.name, EField::ValueName);
    if (const auto* number = std::get_if<std::int32_t>(&value.data)) {
        return text + "=dword:" + std::to_string(*number);
    }
    return text + "=sz:" + Escape(std::get<std::string>(value.data), EField::Text);
}

// --- Files ----------------------------------------------------------------------------------

enum class ERead { Missing, Read, Failed };

// Failed with the reason in `text`.
ERead ReadFile(const std::string& path, std::string& text) {
    // Non-blocking, so that a FIFO in the file's place cannot stop the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ERead::Missing;
        text = std::strerror(errno);
        return ERead::Failed;
    }
    struct stat info {};
    ERead result = ERead::Failed;
    text.clear();
    if (fstat(fd, &info) != 0) {
        text = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        text = "not a regular file";
    } else if (info.st_size > kMaxFileSize) {
        text = "larger than 16 MiB";
    } else {
        char buffer[8192];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                text = std::strerror(errno);
                break;
            }
            if (got == 0) {
                result = ERead::Read;
                break;
            }
            if (text.size() + static_cast<std::size_t>(got) > kMaxFileSize) {
                text = "larger than 16 MiB";
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    return result;
}

// An exclusive flock on the folder of the settings file, held while the file is read and written
// again, so that two programs' changes are applied one after the other (the folder, not the
// file: the file is replaced by every write, and a lock file would be one more file to leave
// behind). A holder that keeps it for more than a few seconds is waited for no longer: the
// change is then lost. A file system that has no such locks (some network ones) writes
// without it.
class CFolderLock {
public:
    explicit CFolderLock(const std::string& folder) {
        m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int attempt = 0; m_fd >= 0 && flock(m_fd, LOCK_EX | LOCK_NB) != 0; ++attempt) {
            if (errno != EWOULDBLOCK && errno != EINTR) break;  // no locks here
            if (attempt == 500) {
                m_held = false;
                break;
            }
            usleep(10 * 1000);
        }
    }
    ~CFolderLock() {
        if (m_fd >= 0) close(m_fd);  // releases the lock
    }
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;
    // False when another program held the lock too long.
    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = true;
};

// A file the user made read-only (no write bit at all, or no write access for this user).
bool IsReadOnly(const std::string& target) {
    struct stat info {};
    if (stat(target.c_str(), &info) != 0) return false;
    return (info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0;
}

// --- Changes --------------------------------------------------------------------------------

bool StoreValue(CFile& file, std::string_view sectionName, std::string_view name, CData data) {
    if (CLine* line = FindValueLine(file, sectionName, name)) {
        if (line->value->data == data) return false;
        line->value->data = std::move(data);
        line->text.clear();  // written anew in the program's form
        return true;
    }
    CSection* section = FindUsableSection(file.sections, sectionName);
    if (section == nullptr) {
        // A new section follows a blank line; a file of no lines starts with a comment.
        if (file.sections.empty() && file.preamble.empty()) {
            file.preamble.push_back("; Tarnwick settings");
        }
        if (file.sections.empty()) {
            file.preamble.emplace_back();
        } else {
            file.sections.back().lines.push_back(CLine{});
        }
        section = &file.sections.emplace_back();
        section->name = std::string(sectionName);
        section->header = "[" + Escape(section->name, EField::SectionName) + "]";
    }
    // After the section's last value, so that comments and blank lines below it stay below.
    auto at = section->lines.end();
    while (at != section->lines.begin() && !std::prev(at)->value) --at;
    if (at == section->lines.begin()) at = section->lines.end();
    section->lines.insert(at, CLine{{}, CValue{std::string(name), std::move(data)}});
    return true;
}

// Removes every line the reader would take for the value: a second line of the same name, in
// the section or in another block of it, counts once the first is gone.
bool RemoveValue(CFile& file, std::string_view sectionName, std::string_view name) {
    bool removed = false;
    while (FindValueLine(file, sectionName, name) != nullptr) {
        for (CSection& block : file.sections) {
            if (!block.usable || !SameName(block.name, sectionName)) continue;
            std::erase_if(block.lines, [&](const CLine& line) {
                return line.value && SameName(line.value->name, name);
            });
        }
        removed = true;
        file = CSettingsStore::Parse(CSettingsStore::Format(file));
    }
    return removed;
}

}  // namespace

CSettingsStore::CSettingsStore(std::string filePath) : m_filePath(std::move(filePath)) {
    Read();
}

void CSettingsStore::Report(bool& reported, const char* what) const {
    if (!reported) std::fprintf(stderr, "tarnwick: the settings file %s %s\n", m_filePath.c_str(), what);
    reported = true;
}

bool CSettingsStore::Read() {
    if (m_filePath.empty()) return true;  // kept in memory only
    std::string text;
    switch (ReadFile(m_filePath, text)) {
        case ERead::Missing:
            m_file = {};
            m_readable = true;
            return true;
        case ERead::Read:
            m_file = Parse(text);
            m_readable = true;
            return true;
        case ERead::Failed:
            break;
    }
    m_file = {};
    m_readable = false;
    const std::string what =
        "cannot be read (" + text + "); it is left as it is and no setting is saved";
    Report(m_reported, what.c_str());
    return false;
}

CSettingsStore::CFile CSettingsStore::Parse(std::string_view fileText) {
    CFile file;
    bool first = true;  // a byte-order mark stays in the first line's text, written as it came
    while (!fileText.empty()) {
        const std::size_t end = fileText.find('\n');
        const std::string_view text = fileText.substr(0, end);
        fileText.remove_prefix(end == std::string_view::npos ? fileText.size() : end + 1);
        std::string_view line = text;
        if (first && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            line.remove_prefix(kByteOrderMark.size());
        }
        first = false;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '[') {
            file.sections.push_back(ParseSectionLine(line, text));
            continue;
        }
        if (file.sections.empty()) {
            file.preamble.emplace_back(text);
            continue;
        }
        CSection& section = file.sections.back();
        CLine kept{std::string(text), std::nullopt};
        const std::string_view content = Trim(line);
        if (section.usable && !content.empty() && content.front() != ';' &&
            content.front() != '#') {
            kept.value = ParseValueLine(line, file, section.name);
        }
        section.lines.push_back(std::move(kept));
    }
    return file;
}

std::string CSettingsStore::Format(const CFile& file) {
    std::string text;
    for (const std::string& line : file.preamble) text += line + "\n";
    for (const CSection& section : file.sections) {
        text += section.header + "\n";
        for (const CLine& line : section.lines) {
            text += (line.text.empty() && line.value ? FormatValue(*line.value) : line.text) + "\n";
        }
    }
    return text;
}

const CSettingsStore::CValue* CSettingsStore::FindValue(std::string_view section,
                                                        std::string_view name) const {
    const CLine* line = FindValueLine(m_file, section, name);
    return line == nullptr ? nullptr : &*line->value;
}

std::string CSettingsStore::KeyOf(std::string_view section, std::string_view name) {
    std::string key;
    for (char c : section) key += AsciiLower(c);
    key += '\0';
    for (char c : name) key += AsciiLower(c);
    return key;
}

std::int32_t CSettingsStore::GetNumber(std::string_view section, std::string_view name,
                                       std::int32_t defaultValue) const {
    const CValue* value = FindValue(section, name);
    const auto* number = value == nullptr ? nullptr : std::get_if<std::int32_t>(&value->data);
    const std::int32_t result = number == nullptr ? defaultValue : *number;
    m_known[KeyOf(section, name)] = {result, number == nullptr};
    return result;
}

std::string CSettingsStore::GetText(std::string_view section, std::string_view name,
                                    std::string_view defaultValue) const {
    const CValue* value = FindValue(section, name);
    std::string result(defaultValue);
    if (value != nullptr) {
        const auto* number = std::get_if<std::int32_t>(&value->data);
        result = number != nullptr ? std::to_string(*number) : std::get<std::string>(value->data);
    }
    m_known[KeyOf(section, name)] = {result, value == nullptr};
    return result;
}

bool CSettingsStore::HasValue(std::string_view section, std::string_view name) const {
    return FindValue(section, name) != nullptr;
}

template <typename Change>
bool CSettingsStore::Modify(Change change) {
    if (m_filePath.empty()) {
        change(m_file);
        return true;
    }
    const std::string target = LinkTarget(m_filePath);
    const std::string folder = FolderOf(target);
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        CFile none;
        if (!change(none)) return true;  // nothing to delete: no folder is made for it
        if (!CreateFolders(folder)) return false;
    }
    CFolderLock lock(folder);
    if (!lock.Held()) return false;
    // The file as it is now, with this one change applied: what other programs wrote since
    // this one read it stays.
    if (!Read()) return false;
    CFile file = m_file;
    if (!change(file)) return true;
    if (IsReadOnly(target)) {
        Report(m_reportedReadOnly, "is read-only; no setting is saved");
        return false;
    }
    const std::string text = Format(file);
    if (text.size() > static_cast<std::size_t>(kMaxFileSize)) {
        Report(m_reportedSize, "would grow larger than 16 MiB; the change is not saved");
        return false;
    }
    CReplacingFile::RemoveLeftovers(target);
    CReplacingFile replacing;
    if (!replacing.Open(target, 0600) || !replacing.Write(text) || !replacing.Commit()) {
        return false;
    }
    m_file = std::move(file);
    return true;
}

void CSettingsStore::Store(std::string_view section, std::string_view name, CData data) {
    // A value this program holds as it read it is no change of its own, so that what another
    // program stored since stays: it is not written, and a default read for a missing value is
    // written only while the value is still missing.
    const auto known = m_known.find(KeyOf(section, name));
    const bool unchanged = known != m_known.end() && known->second.data == data;
    if (unchanged && !known->second.missing) return;
    if (Modify([&](CFile& file) {
            if (unchanged && FindValueLine(file, section, name) != nullptr) return false;
            return StoreValue(file, section, name, data);
        })) {
        m_known[KeyOf(section, name)] = {std::move(data), false};
    }
}

void CSettingsStore::SetNumber(std::string_view section, std::string_view name,
                               std::int32_t value) {
    Store(section, name, value);
}

void CSettingsStore::SetText(std::string_view section, std::string_view name,
                             std::string_view value) {
    Store(section, name, std::string(value));
}

void CSettingsStore::DeleteValue(std::string_view section, std::string_view name) {
    m_known.erase(KeyOf(section, name));
    Modify([&](CFile& file) { return RemoveValue(file, section, name); });
}

void CSettingsStore::DeleteSection(std::string_view section) {
    const std::string prefix = KeyOf(section, "");
    std::erase_if(m_known, [&](const auto& known) { return known.first.starts_with(prefix); });
    Modify([&](CFile& file) {
        return std::erase_if(file.sections, [&](const CSection& found) {
                   return found.usable && SameName(found.name, section);
               }) > 0;
    });
}

std::string CSettingsStore::DefaultPath() {
    return XdgBaseFolder("XDG_CONFIG_HOME", ".config") + "/Quorvane/Tarnwick.conf";
}

}  // namespace platform
