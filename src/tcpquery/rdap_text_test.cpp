/*
 * Compares whole outputs of RdapText, line order and CR LF included, for a domain, a network, an
 * AS number and an error, then feeds it mistyped members and texts that are no JSON object.
 */
#include "tcpquery/rdap_text.h"

#include <gtest/gtest.h>

namespace {

// The outer entity has a name and a handle, giving "Example Registrar [R1]"; the inner one has no
// fn and no handle, so its org stands alone, two spaces further in.
TEST(RdapText, ADomainWithItsEntitiesEventsAndServers) {
    const char* json = R"({
      "objectClassName": "domain", "handle": "D1-TEST", "ldhName": "EXAMPLE.TEST",
      "status": ["active", "client transfer prohibited"],
      "events": [{"eventAction": "registration", "eventDate": "2020-01-02T03:04:05Z"}],
      "entities": [{"objectClassName": "entity", "handle": "R1", "roles": ["registrar"],
                    "vcardArray": ["vcard", [["version", {}, "text", "4.0"],
                                             ["fn", {}, "text", "Example Registrar"]]],
                    "entities": [{"roles": ["abuse"], "vcardArray": ["vcard",
                                  [["org", {}, "text", "Abuse Desk"]]]}]}],
      "nameservers": [{"ldhName": "NS1.EXAMPLE.TEST"}],
      "remarks": [{"title": "Note", "description": ["one", "two"]}],
      "links": [{"href": "https://rdap.test/domain/example.test", "rel": "self"}]})";
    EXPECT_EQ(*RdapText(json),
              "Object: domain\r\nHandle: D1-TEST\r\nName: EXAMPLE.TEST\r\n"
              "Status: active, client transfer prohibited\r\n"
              "Event: registration 2020-01-02T03:04:05Z\r\n"
              "Entity (registrar): Example Registrar [R1]\r\n  Entity (abuse): Abuse Desk\r\n"
              "Name Server: NS1.EXAMPLE.TEST\r\nRemark: Note one two\r\n"
              "Link: https://rdap.test/domain/example.test (self)\r\n");
}

TEST(RdapText, NetworksSystemsErrorsAndValuesOfTheWrongType) {
    // The name comes last but one in the JSON yet right after the object class in the output,
    // because Body sets the order.
    EXPECT_EQ(*RdapText(R"({"objectClassName":"ip network","startAddress":"192.0.2.0",
                            "endAddress":"192.0.2.255","name":"NET-1","type":"ASSIGNED"})"),
              "Object: ip network\r\nName: NET-1\r\nRange: 192.0.2.0 - 192.0.2.255\r\n"
              "Type: ASSIGNED\r\n");
    // A single AS number is still written as a range with equal ends.
    EXPECT_EQ(*RdapText(R"({"objectClassName":"autnum","startAutnum":64500,"endAutnum":64500})"),
              "Object: autnum\r\nRange: AS64500 - AS64500\r\n");
    EXPECT_EQ(*RdapText(R"({"errorCode":404,"title":"Not Found","description":["gone"]})"),
              "Error: 404 Not Found\r\nDescription: gone\r\n");
    // Members of the wrong type are left out, never a failure.
    EXPECT_EQ(*RdapText(R"({"handle":7,"status":"x","events":[1,{"eventAction":2}],
                            "entities":{"a":1},"vcardArray":3,"startAutnum":-1})"),
              "");
    // Valid JSON that is an array, a text cut off and an empty one all give nothing, unlike the
    // case above, where an object without usable members gives an empty string.
    EXPECT_FALSE(RdapText("[1,2]"));
    EXPECT_FALSE(RdapText("{\"a\":"));
    EXPECT_FALSE(RdapText(""));
}

}  // namespace
