// The bookmark files. A ".cbm" bookmarks file is a stream of zero-terminated
// texts without lengths, padding or checksum:
//
//   file    = "Tarnwick Bookmarks" 0, "1" 0, record*
//   record  = Index 0, Parent 0, Type 0, Label 0, Parameters 0, Notes 0
//
// Index, Parent and Type are decimal ("%d"; Parent 0 is the root, Type 1 a
// folder and 2 a bookmark). Records come in pre-order, so a parent precedes its
// items. An old ".pbk" address book is a sequence of 250-byte entries: the
// entry text (50 bytes: a mail address "user@host", a host name, or "Empty" for
// an unused entry) and the notes (200 bytes), each zero-terminated unless it
// fills its field.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

inline constexpr std::string_view kBookmarkFileMark = "Tarnwick Bookmarks";
inline constexpr std::string_view kBookmarkFileVersion = "1";
// A text of an exported file is read from the database through a buffer of 1024 bytes.
inline constexpr std::size_t kBookmarkFileText = 1023;
inline constexpr std::size_t kAddressBookEntry = 50;
inline constexpr std::size_t kAddressBookNotes = 200;
inline constexpr int kAddressBookEntries = 1000;

// Reads the zero-terminated texts of a bookmarks file.
class CBookmarkFileReader {
public:
    // Texts are kept up to this length; the rest up to their zero is skipped.
    static constexpr std::size_t kMaxText = 5004;

    explicit CBookmarkFileReader(std::istream& in) : m_in(in) {}
    // The next text. False when the file ended before its zero byte; the text is
    // then what was read.
    bool ReadText(std::string& text);

private:
    // Not owned: the caller's stream, which outlives the reader.
    std::istream& m_in;
};

// True for a text of one or more of the digits "0123456789".
bool IsDecimalText(std::string_view text);

// Appends text, cut to kBookmarkFileText bytes, and its zero byte.
void AppendFileText(std::string& file, std::string_view text);

struct CAddressBookEntry {
    std::string text;
    std::string notes;
};

// Reads one entry; false when the file ends before it is whole.
bool ReadAddressBookEntry(std::istream& in, CAddressBookEntry& entry);

// The stored label and parameter string of an entry "user@host": the host and
// "WhoIs://host?Query=user"; without a host part (no "@", or nothing after
// it) the text before the "@" and "WhoIs://" followed by it.
void AddressBookBookmark(std::string_view entry, std::string& label, std::string& parameters);

// True when the file name's extension is exactly "pbk" (so "X.PBK" is a bookmarks file).
bool IsAddressBookPath(std::string_view path);
