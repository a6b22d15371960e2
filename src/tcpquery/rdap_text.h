// The readable text of an RDAP answer (a domain, IP network, autonomous system or entity
// object, or an error object): what it is, its handle and names, its range, its status, its
// events with their dates, the entities with their roles and the names their vCards give
// (nested entities indented beneath), the name servers, the remarks and notices, and the links.
// Lines end with CR LF; values of the wrong type are left out; nothing is read past the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Nothing when the text is no JSON object.
std::optional<std::string> RdapText(std::string_view json);
