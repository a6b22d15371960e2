// The pane of fields on the right of the Bookmarks window: which controls each
// bookmark type shows and with which labels, and the exchange between the
// pane's fields and a parameter string (building on Update, the display rules
// when a bookmark is selected).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The search types of the window's "Type of Search:" list, in order.
inline constexpr std::array<std::string_view, 18> kBookmarkSearchTypes = {
    "Use Winsock Function GetHostByX",
    "A - Host address",
    "ALL - All records",
    "AXFR - Transfer of an entire zone",
    "CNAME - Canonical name for an alias",
    "HINFO - Host information",
    "MAILB - Mailbox related records",
    "MB - Mailbox domain name",
    "MG - Mail group member",
    "MINFO - Mailbox or mail list information",
    "MR - Mail rename domain name",
    "MX - Mail exchange",
    "NS - Authoritative name server",
    "PTR - Domain name pointer",
    "RP - Responsible Person",
    "SOA - Start of a zone of authority",
    "TXT - Text strings",
    "WKS - Well known service description",
};

// The choices of the Bookmarks window's "Use in ..." list, in order.
inline constexpr std::array<std::string_view, 8> kBookmarkUseIn = {
    "Use in Ping",     "Use in TraceRoute",       "Use in Finger", "Use in WhoIs",
    "Use in NSLookUp", "Use in Quote Of The Day", "Use in Time",   "Use in NetScanner"};

// The pane's fields, one per control; the second and third numbers are the
// delay and packet count of Ping or the first and last hop of TraceRoute, the
// query is the NetScanner port range too. Choices are -1 while none is made.
struct CBookmarkPane {
    std::string host;
    std::string query;
    std::string searchType;
    std::int32_t timeout = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;
    std::int32_t packetSize = 0;
    int service = -1;
    std::int32_t synchronize = 0;
    int protocol = -1;
    int scanType = -1;
    std::string notes;
};

// What the pane shows for a type (-1: none, then only "&Notes:").
struct CPaneLayout {
    bool host = false;
    bool query = false;
    bool numbers = false;     // "Timeout:", the second and third number, "Packet Size:"
    bool nslookup = false;    // "Type of Search:" and the group "Protocol"
    bool time = false;        // the group "Service" and "Synchronize local clock"
    bool netscanner = false;  // the group "Type of Scan"
    std::string_view hostLabel;
    std::string_view queryLabel;
    std::string_view secondLabel;
    std::string_view thirdLabel;
};

CPaneLayout PaneLayout(int type);

// The parameter string of the pane's fields for a type (kBookmarkTypes).
std::string BuildPaneString(int type, const CBookmarkPane& pane);

// The display rules: the function is named by the text before "://" (without
// one, the type stays); the type becomes the first of kBookmarkTypes that
// contains the function's first word (none: it stays); then that type's keys
// are read into the pane. With no type at all nothing is shown.
void ShowParametersInPane(std::string_view parameters, int& type, CBookmarkPane& pane);

// The prompt for a number field that holds no whole number.
inline constexpr std::string_view kPaneNotAnInteger = "Please enter an integer.";

// The pane's number fields in the order they are read from their controls.
enum EPaneNumber { kPaneTimeout, kPaneSecond, kPaneThird, kPanePacketSize };

// Reads the texts of the four number fields (in EPaneNumber order) into the pane, one after the
// other. A text must be a signed whole number that fits 32 bits (blanks around it are allowed).
// Returns the first field that is not one, with the fields before it read and it and the ones
// after it unchanged; -1 when all four were read.
int ReadPaneNumbers(const std::array<std::string_view, 4>& texts, CBookmarkPane& pane);
