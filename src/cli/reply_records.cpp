/*
 * Turns the raw bytes of name server replies into one JSON object. RepliesSummary has each message
 * parsed by ReadReplyData and passes the result to ReplyJson, which writes the header values and
 * the question itself and leaves the three record sections to RecordsJson. Nothing is kept between
 * calls.
 */
#include "cli/reply_records.h"

#include "cli/machine_text.h"
#include "dns/dns_records.h"

namespace {

std::string Bool(bool value) {
    return value ? "true" : "false";
}

// A number stays a JSON number, a text becomes a string, and a list such as a and b becomes
// ["a","b"]. std::get throws when the value holds another type, so a new alternative needs its own
// branch before it.
std::string ValueJson(const CDNSFieldValue& value) {
    if (const auto* number = std::get_if<std::uint32_t>(&value)) return std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&value)) return JsonString(*text);
    std::string json = "[";
    for (const std::string& part : std::get<std::vector<std::string>>(value)) {
        json += (json.size() > 1 ? "," : "") + JsonString(part);
    }
    return json + "]";
}

std::string RecordsJson(const std::vector<CDNSRecord>& records) {
    std::string json = "[";
    for (const CDNSRecord& r : records) {
        // The std::string is needed because two character pointers cannot be added.
        json += (json.size() > 1 ? "," : "") + std::string("{\"name\":") + JsonString(r.name) +
                ",\"type\":" + JsonString(r.type) + ",\"class\":" + JsonString(r.klass) +
                ",\"ttl\":" + std::to_string(r.ttl) + ",\"data\":" + JsonString(r.data);
        // The fields share the object with the five fixed keys, so a field must not bear one of
        // their names.
        for (const CDNSField& field : r.fields) {
            json += "," + JsonString(field.name) + ":" + ValueJson(field.value);
        }
        json += "}";
    }
    return json + "]";
}

std::string ReplyJson(const CDNSReplyData& reply) {
    std::string question = "[";
    for (const CDNSQuestion& q : reply.question) {
        question += (question.size() > 1 ? "," : "") + std::string("{\"name\":") +
                    JsonString(q.name) + ",\"type\":" + JsonString(q.type) +
                    ",\"class\":" + JsonString(q.klass) + "}";
    }
    // The question array is still open here and gets its bracket below, while RecordsJson closes
    // its own.
    return "{\"id\":" + std::to_string(reply.id) + ",\"rcode\":" + std::to_string(reply.rcode) +
           ",\"authoritative\":" + Bool(reply.authoritative) +
           ",\"truncated\":" + Bool(reply.truncated) +
           ",\"recursion_desired\":" + Bool(reply.recursionDesired) +
           ",\"recursion_available\":" + Bool(reply.recursionAvailable) +
           ",\"question\":" + question + "],\"answer\":" + RecordsJson(reply.answer) +
           ",\"authority\":" + RecordsJson(reply.authority) +
           ",\"additional\":" + RecordsJson(reply.additional) +
           ",\"fault\":" + (reply.fault.empty() ? "null" : JsonString(reply.fault)) + "}";
}

}  // namespace

std::string RepliesSummary(const std::vector<std::vector<std::uint8_t>>& replies) {
    std::string json = "{\"replies\":[";
    for (std::size_t i = 0; i < replies.size(); ++i) {
        // Only the first reply goes without a comma; no replies give an empty array.
        json += (i ? "," : "") + ReplyJson(ReadReplyData(replies[i]));
    }
    return json + "]}";
}
