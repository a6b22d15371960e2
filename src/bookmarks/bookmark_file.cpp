#include "bookmarks/bookmark_file.h"

#include <algorithm>
#include <limits>

bool CBookmarkFileReader::ReadText(std::string& text) {
    // Up to kMaxText bytes and the zero are taken from the stream's buffer at once.
    char buffer[kMaxText + 1];
    m_in.getline(buffer, sizeof buffer, '\0');
    const auto count = static_cast<std::size_t>(m_in.gcount());
    if (m_in.eof() || m_in.bad()) {  // the file ended before the zero
        text.assign(buffer, m_in.bad() ? 0 : count);
        return false;
    }
    if (!m_in.fail()) {
        text.assign(buffer, count - 1);  // the zero was taken too
        return true;
    }
    // Longer than kept: the rest up to the zero is skipped.
    m_in.clear();
    text.assign(buffer, kMaxText);
    m_in.ignore(std::numeric_limits<std::streamsize>::max(), '\0');
    return !m_in.eof();
}

bool IsDecimalText(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

void AppendFileText(std::string& file, std::string_view text) {
    file.append(text.substr(0, kBookmarkFileText));
    file.push_back('\0');
}

namespace {

// A field of an entry: its text up to the first zero byte.
std::string FieldText(const char* field, std::size_t length) {
    return std::string(field, std::find(field, field + length, '\0'));
}

}  // namespace

bool ReadAddressBookEntry(std::istream& in, CAddressBookEntry& entry) {
    char text[kAddressBookEntry];
    char notes[kAddressBookNotes];
    if (!in.read(text, sizeof text) || !in.read(notes, sizeof notes)) return false;
    entry.text = FieldText(text, sizeof text);
    entry.notes = FieldText(notes, sizeof notes);
    return true;
}

void AddressBookBookmark(std::string_view entry, std::string& label, std::string& parameters) {
    const std::size_t at = entry.find('@');
    const std::string_view user = entry.substr(0, at);
    const std::string_view host = at == std::string_view::npos ? "" : entry.substr(at + 1);
    label = std::string(host.empty() ? user : host);
    parameters = host.empty() ? "WhoIs://" + std::string(user)
                              : "WhoIs://" + std::string(host) + "?Query=" + std::string(user);
}

bool IsAddressBookPath(std::string_view path) {
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && name.substr(dot + 1) == "pbk";
}
