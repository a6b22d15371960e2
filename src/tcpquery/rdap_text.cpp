/*
 * Turns an RDAP answer in JSON into labelled lines. RdapText parses it, writes the error lines if
 * there is an error code, and then lets Body append the rest in a fixed order, whatever order the
 * JSON has. The helpers append to one shared string, and the readers under them turn a missing or
 * mistyped member into an empty string or array, which Line and the loops then skip. That is how
 * odd members end in fewer lines instead of an exception.
 */
#include "tcpquery/rdap_text.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

constexpr int kMostDepth = 4;  // entities within entities shown

// The string member of an object, empty when absent or of another type.
std::string Text(const json& object, const char* name) {
    const auto member = object.find(name);
    return member != object.end() && member->is_string() ? member->get<std::string>()
                                                         : std::string();
}

// The strings of an array member, joined by ", ".
std::string Joined(const json& object, const char* name) {
    std::string joined;
    const auto member = object.find(name);
    if (member == object.end() || !member->is_array()) return joined;
    for (const auto& item : *member) {
        if (!item.is_string()) continue;
        joined += (joined.empty() ? "" : ", ") + item.get<std::string>();
    }
    return joined;
}

// Gives a reference, so nothing is copied: to the member, valid while object lives, or to the one
// static empty array, which lets callers loop without a check.
const json& Array(const json& object, const char* name) {
    static const json empty = json::array();
    const auto member = object.find(name);
    return member != object.end() && member->is_array() ? *member : empty;
}

void Line(std::string& out, const std::string& indent, const char* label,
          const std::string& value) {
    if (!value.empty()) out += indent + label + ": " + value + "\r\n";
}

// The formatted name ("fn") of a jCard, else its organisation.
std::string VCardName(const json& entity) {
    const auto card = entity.find("vcardArray");
    if (card == entity.end() || !card->is_array() || card->size() < 2 || !(*card)[1].is_array()) {
        return {};
    }
    std::string org;
    // A property is an array of name, parameters, type and value, so the value is at index 3 and
    // shorter ones are passed over.
    for (const auto& property : (*card)[1]) {
        if (!property.is_array() || property.size() < 4 || !property[0].is_string()) continue;
        const std::string name = property[0].get<std::string>();
        if (!property[3].is_string()) continue;
        // An fn ends the search wherever it stands; an org is only remembered, the last one
        // winning, because an fn may still follow.
        if (name == "fn") return property[3].get<std::string>();
        if (name == "org") org = property[3].get<std::string>();
    }
    return org;
}

void Events(std::string& out, const std::string& indent, const json& object) {
    for (const auto& event : Array(object, "events")) {
        if (!event.is_object()) continue;
        const std::string action = Text(event, "eventAction");
        const std::string date = Text(event, "eventDate");
        if (!action.empty()) Line(out, indent, "Event", action + (date.empty() ? "" : " " + date));
    }
}

void Remarks(std::string& out, const std::string& indent, const json& object, const char* name,
             const char* label) {
    for (const auto& remark : Array(object, name)) {
        if (!remark.is_object()) continue;
        std::string text = Text(remark, "title");
        for (const auto& line : Array(remark, "description")) {
            if (line.is_string()) text += (text.empty() ? "" : " ") + line.get<std::string>();
        }
        Line(out, indent, label, text);
    }
}

void Entities(std::string& out, const std::string& indent, const json& object, int depth) {
    // The top object's entities are depth 0, so depths 0 to 3 are written and anything deeper is
    // cut off; this also bounds the recursion however far the answer nests.
    if (depth >= kMostDepth) return;
    for (const auto& entity : Array(object, "entities")) {
        if (!entity.is_object()) continue;
        const std::string roles = Joined(entity, "roles");
        const std::string name = VCardName(entity);
        const std::string handle = Text(entity, "handle");
        std::string line = name;
        if (!handle.empty()) line += (line.empty() ? "" : " ") + ("[" + handle + "]");
        // Written directly and not through Line, so an entity with neither name nor handle still
        // shows its roles, and the entities beneath it have a parent line.
        out += indent + "Entity" + (roles.empty() ? "" : " (" + roles + ")") + ": " + line + "\r\n";
        Entities(out, indent + "  ", entity, depth + 1);
    }
}

void Body(std::string& out, const json& object) {
    Line(out, "", "Object", Text(object, "objectClassName"));
    Line(out, "", "Handle", Text(object, "handle"));
    Line(out, "", "Name", Text(object, "ldhName"));
    Line(out, "", "Unicode Name", Text(object, "unicodeName"));
    Line(out, "", "Name", Text(object, "name"));
    const std::string start = Text(object, "startAddress");
    if (!start.empty()) Line(out, "", "Range", start + " - " + Text(object, "endAddress"));
    const auto first = object.find("startAutnum");
    const auto last = object.find("endAutnum");
    // The parser stores a negative number as signed, so -1 fails this test and the range is left
    // out; both ends must be present.
    if (first != object.end() && first->is_number_unsigned() && last != object.end() &&
        last->is_number_unsigned()) {
        Line(out, "", "Range",
             "AS" + std::to_string(first->get<std::uint64_t>()) + " - AS" +
                 std::to_string(last->get<std::uint64_t>()));
    }
    Line(out, "", "Type", Text(object, "type"));
    Line(out, "", "Country", Text(object, "country"));
    Line(out, "", "Status", Joined(object, "status"));
    Events(out, "", object);
    Entities(out, "", object, 0);
    for (const auto& server : Array(object, "nameservers")) {
        if (server.is_object()) Line(out, "", "Name Server", Text(server, "ldhName"));
    }
    Remarks(out, "", object, "remarks", "Remark");
    for (const auto& link : Array(object, "links")) {
        if (!link.is_object()) continue;
        const std::string rel = Text(link, "rel");
        Line(out, "", "Link", Text(link, "href") + (rel.empty() ? "" : " (" + rel + ")"));
    }
    Remarks(out, "", object, "notices", "Notice");
}

}  // namespace

std::optional<std::string> RdapText(std::string_view text) {
    // With exceptions turned off, a text that does not parse gives a discarded value, which is no
    // object and so ends in nullopt below.
    const json object = json::parse(text, nullptr, false);
    if (!object.is_object()) return std::nullopt;
    std::string out;
    const auto code = object.find("errorCode");
    if (code != object.end() && code->is_number_integer()) {
        Line(out, "", "Error",
             std::to_string(code->get<std::int64_t>()) + " " + Text(object, "title"));
        Line(out, "", "Description", Joined(object, "description"));
    }
    // Runs for an error answer too, so its notices are written after the error lines. An object
    // with nothing to show gives an empty string, not nullopt.
    Body(out, object);
    return out;
}
