// How NetScanner reads the texts of its address and port fields: a range ("10.0.0.1 -
// 10.0.0.9", "10.0.0.1-10.0.0.9", "fd00::1 - fd00::40", a single address; "1 - 1024", "80")
// or, failing that, the path of a file of addresses or ports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct CAddressInput {
    bool isRange = false;
    std::string start;  // range: the two address texts
    std::string end;
    std::string text;  // the field's text: "start - end", or the file's path
};

struct CPortInput {
    bool isRange = false;
    std::uint32_t first = 0;  // range: both from 1 to 65535
    std::uint32_t last = 0;
    std::string text;  // "first - last", or the file's path
};

// Both trim the text. A range needs two parts that convert (an address each, IPv4 or IPv6 as
// CAddressRange::End takes them, or ports from 1 to 65535 in decimal digits); an empty second
// part means the first part again. Whether the two addresses make a range the scan can walk
// is the launcher's check (CAddressRange::Set).
CAddressInput ParseAddressInput(std::string_view text);
CPortInput ParsePortInput(std::string_view text);

// How the range dialogs read a field's text: the leading run of the given characters,
// then, after blanks, one "-" and blanks, the next run; a missing second run is the first.
void SplitDialogRange(std::string_view text, std::string_view characters, std::string& first,
                      std::string& second);

// Blanks, tabs and line ends off both sides, as the fields are trimmed.
std::string_view TrimField(std::string_view text);
