#include "platform/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "platform/program_folder.h"

namespace platform {
namespace {

using CSection = CSettingsStore::CSection;
using CSections = CSettingsStore::CSections;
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

template <typename Sections>
auto FindSection(Sections& sections, std::string_view name) -> decltype(&sections.front()) {
    for (auto& section : sections) {
        if (SameName(section.name, name)) return &section;
    }
    return nullptr;
}

template <typename Section>
auto FindValueIn(Section& section, std::string_view name) -> decltype(&section.values.front()) {
    for (auto& value : section.values) {
        if (SameName(value.name, name)) return &value;
    }
    return nullptr;
}

// --- Escaping -------------------------------------------------------------------------------

bool NeedsHexEscape(EField field, unsigned char c, bool first, bool last) {
    if (c < 0x20 || c == 0x7F) return true;
    switch (field) {
        case EField::SectionName:
            return c == ']';
        case EField::ValueName:
            return c == '=' || (first && (c == ';' || c == '#' || c == '[' || c == '@'));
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

bool ParseNumber(std::string_view text, std::int32_t& number) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && next == end;
}

bool ParseData(std::string_view text, CData& data) {
    static constexpr std::string_view kNumber = "dword:";
    static constexpr std::string_view kText = "sz:";
    if (text.substr(0, kNumber.size()) == kNumber) {
        std::int32_t number = 0;
        if (!ParseNumber(text.substr(kNumber.size()), number)) return false;
        data = number;
        return true;
    }
    if (text.substr(0, kText.size()) == kText) {
        std::string value;
        if (!Unescape(text.substr(kText.size()), value)) return false;
        data = std::move(value);
        return true;
    }
    return false;
}

// A "[Name]" line: the index of its section (added when new), or npos when malformed.
std::size_t ParseSectionLine(std::string_view line, CSections& sections) {
    if (line.size() < 2 || line.back() != ']') return std::string::npos;
    std::string name;
    if (!Unescape(line.substr(1, line.size() - 2), name)) return std::string::npos;
    if (const CSection* found = FindSection(sections, name)) {
        return static_cast<std::size_t>(found - sections.data());
    }
    sections.push_back(CSection{std::move(name), {}});
    return sections.size() - 1;
}

void ParseValueLine(std::string_view line, CSection& section) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) return;
    const std::string_view rawName = line.substr(0, equals);
    std::string name;
    if (rawName != "@" && (!Unescape(rawName, name) || name.empty())) return;
    CData data;
    if (!ParseData(line.substr(equals + 1), data)) return;
    if (FindValueIn(section, name) != nullptr) return;  // the first of two counts
    section.values.push_back(CValue{std::move(name), std::move(data)});
}

// --- Files ----------------------------------------------------------------------------------

enum class ERead { Missing, Read, Failed };

ERead ReadFile(const std::string& path, std::string& text) {
    // Non-blocking, so that a FIFO in the file's place cannot stop the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ERead::Missing : ERead::Failed;
    struct stat info {};
    ERead result = ERead::Failed;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFileSize) {
        text.clear();
        char buffer[8192];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) break;
            if (got == 0) {
                result = ERead::Read;
                break;
            }
            if (text.size() + static_cast<std::size_t>(got) > kMaxFileSize) break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    return result;
}

// False when the file exists but cannot be read: then it must not be overwritten.
bool ReadSections(const std::string& path, CSections& sections) {
    std::string text;
    switch (ReadFile(path, text)) {
        case ERead::Missing:
            sections.clear();
            return true;
        case ERead::Read:
            sections = CSettingsStore::Parse(text);
            return true;
        case ERead::Failed:
            break;
    }
    return false;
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

bool StoreValue(CSections& sections, std::string_view sectionName, std::string_view name,
                CData data) {
    CSection* section = FindSection(sections, sectionName);
    if (section == nullptr) {
        sections.push_back(CSection{std::string(sectionName), {}});
        section = &sections.back();
    }
    if (CValue* value = FindValueIn(*section, name)) {
        if (value->data == data) return false;
        value->data = std::move(data);
        return true;
    }
    section->values.push_back(CValue{std::string(name), std::move(data)});
    return true;
}

}  // namespace

CSettingsStore::CSettingsStore(std::string filePath) : m_filePath(std::move(filePath)) {
    if (!ReadSections(m_filePath, m_sections)) m_sections.clear();
}

CSettingsStore::CSections CSettingsStore::Parse(std::string_view fileText) {
    CSections sections;
    std::size_t current = std::string::npos;  // section of the lines that follow
    while (!fileText.empty()) {
        const std::size_t end = fileText.find('\n');
        std::string_view line = fileText.substr(0, end);
        fileText.remove_prefix(end == std::string_view::npos ? fileText.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            current = ParseSectionLine(line, sections);
        } else if (current != std::string::npos) {
            ParseValueLine(line, sections[current]);
        }
    }
    return sections;
}

std::string CSettingsStore::Format(const CSections& sections) {
    std::string text = "; Tarnwick settings\n";
    for (const CSection& section : sections) {
        text += "\n[" + Escape(section.name, EField::SectionName) + "]\n";
        for (const CValue& value : section.values) {
            text += value.name.empty() ? "@" : Escape(value.name, EField::ValueName);
            if (const auto* number = std::get_if<std::int32_t>(&value.data)) {
                text += "=dword:" + std::to_string(*number) + "\n";
            } else {
                text += "=sz:" + Escape(std::get<std::string>(value.data), EField::Text) + "\n";
            }
        }
    }
    return text;
}

const CSettingsStore::CValue* CSettingsStore::FindValue(std::string_view section,
                                                        std::string_view name) const {
    const CSection* found = FindSection(m_sections, section);
    return found == nullptr ? nullptr : FindValueIn(*found, name);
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

template <typename Change>
void CSettingsStore::Modify(Change change) {
    CSections sections;
    if (!ReadSections(m_filePath, sections)) return;
    if (change(sections) && !WriteFileAtomically(m_filePath, Format(sections))) return;
    m_sections = std::move(sections);
}

void CSettingsStore::SetNumber(std::string_view section, std::string_view name,
                               std::int32_t value) {
    Modify([&](CSections& sections) { return StoreValue(sections, section, name, value); });
}

void CSettingsStore::SetText(std::string_view section, std::string_view name,
                             std::string_view value) {
    Modify([&](CSections& sections) {
        return StoreValue(sections, section, name, std::string(value));
    });
}

void CSettingsStore::DeleteValue(std::string_view section, std::string_view name) {
    Modify([&](CSections& sections) {
        CSection* found = FindSection(sections, section);
        if (found == nullptr) return false;
        return std::erase_if(found->values,
                             [&](const CValue& value) { return SameName(value.name, name); }) > 0;
    });
}

void CSettingsStore::DeleteSection(std::string_view section) {
    Modify([&](CSections& sections) {
        return std::erase_if(sections, [&](const CSection& found) {
                   return SameName(found.name, section);
               }) > 0;
    });
}

std::string CSettingsStore::DefaultPath() {
    return XdgBaseFolder("XDG_CONFIG_HOME", ".config") + "/Quorvane/Tarnwick.conf";
}

}  // namespace platform
