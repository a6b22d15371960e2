// Helpers that make sense of a web or e-mail address typed or pasted where a host name is
// wanted: take out the host or the user part, turn an address written as one decimal number
// into dotted form, and tell whether a text looks like a host name. Single-byte text.
#pragma once

#include <string>
#include <string_view>

// The two switches of section "Options" that decide how typed host names are taken apart:
// "Smart Address Splitting" (a web or mail address is cut down to its host or user part) and
// "DeObfuscate Addresses" (a host written as one decimal number becomes dotted).
struct CHostInputOptions {
    bool smartAddressSplitting = true;
    bool deObfuscateAddresses = true;
};

// When text, after dropping a leading "scheme://" and anything from the next "/" or "?" on,
// contains "@", sets host to the part after the first "@" (de-obfuscated when deObfuscate is
// set) and returns 1; otherwise returns 0 and leaves host alone. text may view host itself.
int SplitHostAddress(std::string_view text, std::string& host, bool deObfuscate);

// When text contains "@", sets user to the part before the first "@" and returns 1; otherwise
// returns 0 and leaves user alone. text may view user itself.
int SplitUserAddress(std::string_view text, std::string& user);

// When text is a non-empty run of decimal digits, replaces it by the dotted form of its value
// modulo 2^32 and returns 1; otherwise returns 0 and leaves text alone.
int DeObfuscateAddress(std::string& text);

// 1 when text, without blanks and tabs on both sides, is not empty and holds only letters,
// digits, "." and "-"; otherwise 0.
int IsHostNameText(std::string_view text);

inline constexpr char kNoHostText[] = "Please, enter a host name or address";
inline constexpr char kIPv6NotSupported[] = "IPv6 addresses are not supported";

// True when text, without blanks and tabs on both sides, is an IPv6 address: "::1",
// "fe80::1%eth0", and in brackets, with or without a port after them ("[::1]", "[::1]:79").
bool IsIPv6Literal(std::string_view text);
