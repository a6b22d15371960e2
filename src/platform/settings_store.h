// CSettingsStore: the settings of the current user (sections of named numbers and texts, read
// with a default, written at once), kept in one human-readable file that is rewritten atomically.
//
// File format. Lines end with LF; a CR just before the LF is ignored; lines are not trimmed.
//   line     = section | value | comment | blank
//   section  = "[" NAME "]"
//   value    = VNAME "=" ("dword:" NUMBER | "sz:" TEXT)
//   VNAME    = "@" (the unnamed value) | NAME
//   NUMBER   = signed decimal, -2147483648 .. 2147483647
//   comment  = ";" or "#" then anything
// NAME and TEXT are escaped: "\\" backslash, "\r" CR, "\n" LF, "\t" tab, "\xHH" any byte (two hex
// digits). Written escaped are the backslash, every byte below 0x20 and 0x7F; in value names
// also "=" and a first ";", "#", "[" or "@"; in section names "]"; at the end of a text a blank
// (so an editor that strips trailing blanks cannot change the text). Bytes from 0x80 on are
// written as they are, so UTF-8 stays readable. Example:
//   [Version]
//   @=sz:2.5 beta 3
//   [Ping]
//   Timeout=dword:5
//   Recent List=sz:a;b;
//
// Reading never fails: a missing or unreadable file (or one over 16 MiB) gives an empty store.
// Ignored (and dropped by the next rewrite) are lines of no known form, values before the first
// section, values whose data does not parse (a bad number, a bad escape), values after a broken
// section line, and a second value of the same name in a section (the first counts); a section
// given twice is merged into the first.
//
// Names compare as the registry compares them: without regard to case (ASCII letters; other
// bytes compare exactly), and they keep the case in which they were first written.
//
// Writing: every change reads the file again, applies the change and writes the whole file to a
// temporary file (mode 0600) in the same folder, syncs it and renames it over the old one; the
// folder is created (mode 0700) when missing. So two running programs do not undo each other's
// changes to other values. A write that fails is lost silently: the old file stays as it was, and
// so do the values this object holds. When the file exists but cannot be read nothing is written.
// A symbolic link as the file is followed, so the link itself stays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class CSettingsStore {
public:
    explicit CSettingsStore(std::string filePath);

    const std::string& FilePath() const { return m_filePath; }

    // The stored number; `defaultValue` when the value is missing or is a text.
    std::int32_t GetNumber(std::string_view section, std::string_view name,
                           std::int32_t defaultValue) const;
    // The stored text; a stored number gives its decimal text (as the profile functions of the
    // registry read it); `defaultValue` when the value is missing.
    std::string GetText(std::string_view section, std::string_view name,
                        std::string_view defaultValue) const;
    bool HasValue(std::string_view section, std::string_view name) const;

    // Store a value (replacing one of the same name, whatever its type), creating the section.
    void SetNumber(std::string_view section, std::string_view name, std::int32_t value);
    void SetText(std::string_view section, std::string_view name, std::string_view value);
    // Remove a value or a whole section; nothing happens when it does not exist.
    void DeleteValue(std::string_view section, std::string_view name);
    void DeleteSection(std::string_view section);

    // $XDG_CONFIG_HOME/Quorvane/Tarnwick.conf ($HOME/.config/... when XDG_CONFIG_HOME is unset,
    // empty or relative).
    static std::string DefaultPath();

    // The contents of a settings file, sections and values in file order.
    struct CValue {
        std::string name;
        std::variant<std::int32_t, std::string> data;
    };
    struct CSection {
        std::string name;
        std::vector<CValue> values;
    };
    using CSections = std::vector<CSection>;

    // Reads the file format above; never fails (what cannot be read is left out).
    static CSections Parse(std::string_view fileText);
    // Writes the file format above, starting with a comment line.
    static std::string Format(const CSections& sections);

private:
    // Reads the file again, lets `change` edit it (it returns whether it changed anything) and
    // writes it back when it did.
    template <typename Change>
    void Modify(Change change);
    const CValue* FindValue(std::string_view section, std::string_view name) const;

    std::string m_filePath;
    CSections m_sections;
};

}  // namespace platform
