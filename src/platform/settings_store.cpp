#include "platform/settings_store.h"

#include <fcntl.h>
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

std::string FormatIdentity(const struct stat& info) {
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
           std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec) + ":" + std::to_string(info.st_ctim.tv_sec) +
           "." + std::to_string(info.st_ctim.tv_nsec);
}

enum class ERead { Missing, Read, Failed };

// Failed with the reason in `text`; read with the file's identity.
ERead ReadFile(const std::string& path, std::string& text, std::string& identity) {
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
        identity = FormatIdentity(info);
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

// What tells one state of the file on disk from another: "" when it is missing, and for the
// store of no file (the defaults) without asking the system.
std::string FileIdentity(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) return {};
    return FormatIdentity(info);
}

// The file a symbolic link names, so that rewriting keeps the link; otherwise `path` itself.
std::string LinkTarget(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string target = resolved;
    free(resolved);
    return target;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Replaces the file by `text` as one step: readers see the old file or the new one, never a
// part; after a failure the old file is untouched and no temporary file remains.
bool WriteFileAtomically(const std::string& path, std::string_view text) {
    const std::string target = LinkTarget(path);
    const std::string folder = FolderOf(target);
    if (!CreateFolders(folder)) return false;
    std::string temporary = target + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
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

}  // namespace

CSettingsStore::CSettingsStore(std::string filePath) : m_filePath(std::move(filePath)) {
    Read();
}

bool CSettingsStore::Read() {
    if (m_filePath.empty()) return true;  // kept in memory only
    std::string text;
    std::string identity;
    switch (ReadFile(m_filePath, text, identity)) {
        case ERead::Missing:
            m_file = {};
            m_identity.clear();
            m_readable = true;
            return true;
        case ERead::Read:
            m_file = Parse(text);
            m_identity = identity;
            m_readable = true;
            return true;
        case ERead::Failed:
            break;
    }
    m_file = {};
    m_identity = FileIdentity(m_filePath);
    m_readable = false;
    if (!m_reported) {
        std::fprintf(stderr,
                     "tarnwick: the settings file %s cannot be read (%s); it is left as it is "
                     "and no setting is saved\n",
                     m_filePath.c_str(), text.c_str());
    }
    m_reported = true;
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

std::int32_t CSettingsStore::GetNumber(std::string_view section, std::string_view name,
                                       std::int32_t defaultValue) const {
    const CValue* value = FindValue(section, name);
    const auto* number = value == nullptr ? nullptr : std::get_if<std::int32_t>(&value->data);
    return number == nullptr ? defaultValue : *number;
}

std::string CSettingsStore::GetText(std::string_view section, std::string_view name,
                                    std::string_view defaultValue) const {
    const CValue* value = FindValue(section, name);
    if (value == nullptr) return std::string(defaultValue);
    if (const auto* number = std::get_if<std::int32_t>(&value->data)) {
        return std::to_string(*number);
    }
    return std::get<std::string>(value->data);
}

bool CSettingsStore::HasValue(std::string_view section, std::string_view name) const {
    return FindValue(section, name) != nullptr;
}

bool CSettingsStore::Holds(std::string_view section, std::string_view name,
                           const std::variant<std::int32_t, std::string>& data) const {
    const CValue* value = FindValue(section, name);
    return value != nullptr && value->data == data && FileIdentity(m_filePath) == m_identity;
}

template <typename Change>
void CSettingsStore::Modify(Change change) {
    if (FileIdentity(m_filePath) != m_identity) Read();
    if (!m_readable) return;
    CFile file = m_file;
    if (!change(file)) return;
    if (!m_filePath.empty() && !WriteFileAtomically(m_filePath, Format(file))) return;
    m_file = std::move(file);
    m_identity = FileIdentity(m_filePath);
}

void CSettingsStore::SetNumber(std::string_view section, std::string_view name,
                               std::int32_t value) {
    if (Holds(section, name, value)) return;
    Modify([&](CFile& file) { return StoreValue(file, section, name, value); });
}

void CSettingsStore::SetText(std::string_view section, std::string_view name,
                             std::string_view value) {
    if (Holds(section, name, std::string(value))) return;
    Modify([&](CFile& file) { return StoreValue(file, section, name, std::string(value)); });
}

void CSettingsStore::DeleteValue(std::string_view section, std::string_view name) {
    Modify([&](CFile& file) {
        for (CSection& block : file.sections) {
            if (!block.usable || !SameName(block.name, section)) continue;
            if (std::erase_if(block.lines, [&](const CLine& line) {
                    return line.value && SameName(line.value->name, name);
                }) > 0) {
                return true;
            }
        }
        return false;
    });
}

void CSettingsStore::DeleteSection(std::string_view section) {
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
