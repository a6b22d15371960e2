/*
 * Builds a command's one-line JSON document by joining strings. Each body builder returns bare
 * members without outer braces or a comma at either end, and CommandDocument sets them between the
 * type and schema members and the end object. Text passes through JsonString, which adds the
 * quotes and escapes, while numbers, booleans and null are written directly. The bookmark builders
 * walk the tree recursively from the root's children, so the root itself is neither written nor
 * counted.
 */
#include "cli/command_document.h"

#include "cli/console_outputs.h"
#include "cli/machine_text.h"
#include "cli/run_document.h"
#include "cli/typed_rows.h"
#include "mail/mail_notifier.h"

namespace {

std::string NodeOf(const CBookmarkItem& item,
                   const std::function<std::string(const CBookmarkItem&)>& parameters) {
    // Every image other than the bookmark's makes a folder, so open and closed folders are treated
    // alike; Count uses the same test.
    const bool folder = item.image != CBookmarkTree::kBookmark;
    std::string children;
    for (const auto& child : item.children) {
        // A node's text is never empty, so an empty string here reliably means that no comma is
        // due yet.
        children += (children.empty() ? "" : ",") + NodeOf(*child, parameters);
    }
    return "{\"label\":" + JsonString(item.label) + ",\"folder\":" + (folder ? "true" : "false") +
           ",\"parameters\":" + (folder ? "null" : JsonString(parameters(item))) +
           ",\"children\":[" + children + "]}";
}

// Counts what lies below the item but not the item itself, which is why CountTree can start at the
// root.
void Count(const CBookmarkItem& item, CTreeCounts& counts) {
    for (const auto& child : item.children) {
        ++(child->image == CBookmarkTree::kBookmark ? counts.bookmarks : counts.folders);
        Count(*child, counts);
    }
}

// A count cell of the New Mail window ("12"); null when it holds no number.
std::string CountCell(const std::string& text) {
    // Ten digits is the length of 4294967295, the largest 32-bit count. "12" passes unchanged; "",
    // "?" and "12a" give null.
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    return digits == 0 || digits != text.size() || digits > 10 ? "null" : text;
}

}  // namespace

std::string CommandDocument(std::string_view kind, std::string_view body, const CCommandEnd& end) {
    // The body is inserted unescaped, so it must already be valid, non-empty JSON members.
    return "{\"type\":" + JsonString(kind) + ",\"schema\":2," + std::string(body) + ",\"end\":" +
           EndObject(end.status != exit_status::kSuccess, end.code, ToTerminalText(end.text),
                     end.status, end.time) +
           "}\n";
}

std::string MailCheckBody(const std::vector<CMailAccountResult>& accounts) {
    std::string json = "\"accounts\":[";
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const CMailAccountResult& a = accounts[i];
        // A failed account gets null for its counts, which keeps it apart from a mailbox that
        // answered with 0 messages.
        const auto number = [&](std::uint32_t value) {
            return a.failed ? std::string("null") : std::to_string(value);
        };
        json += std::string(i ? "," : "") + "{\"account\":" + JsonString(a.account) +
                ",\"failed\":" + (a.failed ? "true" : "false") +
                ",\"messages\":" + number(a.messages) + ",\"bytes\":" + number(a.bytes) +
                ",\"new_messages\":" + number(a.newMessages) +
                ",\"new_bytes\":" + number(a.newBytes) + "}";
    }
    return json + "]";
}

std::string NewMailBody(const CMemoryList& rows) {
    std::string json = "\"accounts\":[";
    for (int row = 0; row < rows.RowCount(); ++row) {
        const std::vector<std::string>& cells = rows.Row(row);
        // A row with too few cells reads as empty text, which CountCell turns into null.
        const auto cell = [&](std::size_t i) { return i < cells.size() ? cells[i] : ""; };
        json += std::string(row ? "," : "") + "{\"account\":" + JsonString(cell(0)) +
                ",\"messages\":" + CountCell(cell(1)) + ",\"bytes\":" + CountCell(cell(2)) + "}";
    }
    return json + "]";
}

std::string KeepAliveBody(bool attempted, int errorCode, std::string_view light) {
    // Only the error code depends on the attempt; the light is written as given either way.
    return std::string("\"attempted\":") + (attempted ? "true" : "false") + ",\"error_code\":" +
           (attempted ? std::to_string(errorCode) : "null") + ",\"light\":" + JsonString(light);
}

std::string BookmarksBody(const CBookmarkTree& tree,
                          const std::function<std::string(const CBookmarkItem&)>& parameters) {
    std::string json = "\"tree\":[";
    if (const CBookmarkItem* root = tree.Root()) {
        for (std::size_t i = 0; i < root->children.size(); ++i) {
            json += (i ? "," : "") + NodeOf(*root->children[i], parameters);
        }
    }
    return json + "]";
}

CTreeCounts CountTree(const CBookmarkTree& tree) {
    CTreeCounts counts;
    if (const CBookmarkItem* root = tree.Root()) Count(*root, counts);
    return counts;
}

std::string BookmarksExportBody(std::string_view file, const CBookmarkTree& tree) {
    const CTreeCounts counts = CountTree(tree);
    return "\"file\":" + JsonString(file) + ",\"bookmarks\":" + std::to_string(counts.bookmarks) +
           ",\"folders\":" + std::to_string(counts.folders);
}

std::string LocalInfoBody(std::string_view hostName, std::string_view addresses) {
    std::string list;
    while (!addresses.empty()) {
        const std::size_t comma = addresses.find(", ");
        list += (list.empty() ? "" : ",") + JsonString(addresses.substr(0, comma));
        addresses.remove_prefix(comma == std::string_view::npos ? addresses.size() : comma + 2);
    }
    return "\"host_name\":" + (hostName.empty() ? std::string("null") : JsonString(hostName)) +
           ",\"addresses\":[" + list + "]";
}
