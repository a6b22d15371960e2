// CSettingsStore: the settings of the current user (sections of named numbers and texts, read
// with a default, written at once), kept in one human-readable file that is rewritten atomically.
//
// File format. Lines end with LF; a CR just before the LF is ignored; a byte-order mark at the
// start of the file is passed over.
//   line     = section | value | comment | blank
//   section  = "[" NAME "]" [blanks]
//   value    = [blanks] VNAME [blanks] "=" [blanks] DATA
//   DATA     = "dword:" [blanks] NUMBER [blanks] | "sz:" TEXT | NUMBER [blanks] | BARE
//   VNAME    = "@" (the unnamed value) | NAME
//   NUMBER   = signed decimal, -2147483648 .. 2147483647
//   comment  = ";" or "#" then anything
// NAME and TEXT are escaped: "\\" backslash, "\r" CR, "\n" LF, "\t" tab, "\xHH" any byte (two hex
// digits). Written escaped are the backslash, every byte below 0x20 and 0x7F; in value names
// also "=", a first ";", "#", "[" or "@" and a blank at either end; in section names "]"; at the
// end of a text a blank (so an editor that strips trailing blanks cannot change the text). Bytes
// from 0x80 on are written as they are, so UTF-8 stays readable. The program writes the "dword:"
// and "sz:" forms; the forms a person writes by hand read too: a bare decimal number is a number
// ("Timeout = 3"), any other bare text is the text as it stands, without escapes and without the
// blanks around it ("Host = ns.example"). Example:
//   [Version]
//   @=sz:2.5 beta 3
//   [Ping]
//   Timeout=dword:5
//   Recent List=sz:a;b;
//
// Reading never fails: a missing file gives an empty store, and so does one that cannot be read
// at all (not a regular file, over 16 MiB, no permission), which is said once on standard error
// and never written over. Lines the program does not own are kept as they are, in their place,
// whenever the file is rewritten: comments, blank lines, lines of no known form, values before
// the first section, values whose data does not parse (a bad number, a bad escape), values after
// a broken section line, and a second value of the same name in a section (the first counts). A
// section given twice reads as one: a value of the second block counts when the first has none.
// A value the program changes is written anew in its own form; values it leaves alone keep their
// line. Deleting a value deletes every line that would be read for it (a second line of the
// name too); deleting a section deletes the lines inside it too.
//
// Names compare as the registry compares them: without regard to case (ASCII letters; other
// bytes compare exactly), and they keep the case in which they were first written.
//
// Several programs share the file (the window and scripts of the command line at once). Each
// change is written at once, as one step: under an exclusive flock of the file's folder the
// store reads the file as it is now, applies that one change and writes the whole file
// to a new file in the same folder (an existing file's mode, 0600 for a new one), syncs it and
// renames it over the old one; the folder is created (mode 0700) when missing, and new files a
// kill left behind are removed. So programs that change different values never lose each
// other's changes, and of two that change one value the later one wins. Storing the value this
// program last read or wrote for a name is no change and writes nothing (a default it read for
// a missing value is written only while the value is still missing): a page that stores all its
// values at its end writes only those it changed. A write that fails is lost: the old file
// stays as it was, and so do the values this object holds. A file the user made read-only is
// never written, and neither is one that would grow past the 16 MiB the reader takes; each is
// said once on standard error. A symbolic link as the file is followed, so the link itself
// stays. With an empty path there is no file: the values start empty and are kept in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

    // The contents of a settings file in file order: every line kept, the values read from it.
    struct CValue {
        std::string name;
        std::variant<std::int32_t, std::string> data;
    };
    // One line of a section's body; `value` is set when the line holds a value the program owns.
    struct CLine {
        std::string text;  // without its LF
        std::optional<CValue> value;
    };
    struct CSection {
        std::string name;
        std::string header;   // the "[NAME]" line as it stands
        bool usable = true;   // false after a broken section line: its lines are only kept
        std::vector<CLine> lines;
    };
    struct CFile {
        std::vector<std::string> preamble;  // the lines before the first section
        std::vector<CSection> sections;
    };

    // Reads the file format above; never fails (what cannot be read is kept as a plain line).
    static CFile Parse(std::string_view fileText);
    // Writes the lines back, each ended by LF.
    static std::string Format(const CFile& file);

private:
    using CData = std::variant<std::int32_t, std::string>;

    // Under the lock: reads the file again, lets `change` edit it (it returns whether it changed
    // anything) and writes it back when it did. False when the change could not be saved.
    template <typename Change>
    bool Modify(Change change);
    void Store(std::string_view section, std::string_view name, CData data);
    const CValue* FindValue(std::string_view section, std::string_view name) const;
    static std::string KeyOf(std::string_view section, std::string_view name);
    // Reads the file into m_file; false when it exists but cannot be read.
    bool Read();
    // Says `what` of the file on standard error, once for each flag.
    void Report(bool& reported, const char* what) const;

    std::string m_filePath;
    CFile m_file;
    // The value this program last read (`missing`: the default it read) or wrote, by KeyOf.
    struct CKnown {
        CData data;
        bool missing = false;
    };
    mutable std::unordered_map<std::string, CKnown> m_known;
    bool m_readable = true;   // false while the file on disk cannot be read
    bool m_reported = false;  // the unreadable file was said on standard error
    bool m_reportedReadOnly = false;
    bool m_reportedSize = false;
};

}  // namespace platform
