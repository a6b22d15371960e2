// CEchoFamily: what the ICMP echo engine does differently over IPv4 (ICMP) and
// IPv6 (ICMPv6): the socket it opens, the socket options for the time to live
// (the hop limit) and for don't fragment, the echo request it builds and how it
// matches, times and reads an answer (icmp_message.h). There are two constant
// families; the engine and its probes pick one by the target's address.
//
// Don't fragment over IPv6 is IPV6_DONTFRAG: routers never fragment IPv6, so the
// option keeps this host from fragmenting a request larger than the path takes;
// such a request fails to send ("Message too long") once a router's "Packet Too
// Big" has told the path's size, as an IPv4 one does after "Fragmentation needed".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/socket_address.h"
#include "platform/socket_layer.h"

// What a row shows of an answer.
struct CEchoAnswer {
    int ttl = 0;                      // time to live (hop limit) the answer arrived with
    platform::CSocketAddress source;  // who answered
    std::string text;                 // the message text ("Echo Reply", ...)
    bool echoReply = false;           // the target itself answered
};

struct CEchoFamily {
    int family;    // AF_INET, AF_INET6
    int protocol;  // IPPROTO_ICMP, IPPROTO_ICMPV6
    int optionLevel;
    int hopLimitOption;
    const char* hopLimitCall;  // the failing call as the error text names it
    int dontFragmentOption;
    int dontFragmentValue;
    const char* dontFragmentCall;
    // Where an answer carries a request's sequence: its own header; and where an error
    // message's quoted request starts (after the quoted header's options or extension
    // headers), none when it quotes none.
    std::size_t sequenceAt;
    std::optional<std::size_t> (*quotedRequestAt)(std::span<const std::uint8_t> datagram);
    std::size_t (*build)(std::span<std::uint8_t> out, std::uint16_t identifier,
                         std::uint16_t sequence, std::uint32_t stamp, int packetSize);
    bool (*match)(std::span<const std::uint8_t> datagram, std::uint16_t identifier,
                  std::uint16_t sequence);
    std::uint32_t (*roundTrip)(std::span<const std::uint8_t> datagram, std::uint32_t now,
                               std::uint32_t sendTime);
    // The answer a datagram gives; `from` is the sender its receive named, which
    // gives an IPv6 link-local source its zone. None for a datagram too short.
    std::optional<CEchoAnswer> (*read)(std::span<const std::uint8_t> datagram,
                                       const platform::CSocketAddress& from);

    // Sets one of the family's options on the socket; false with WSAGetLastError.
    bool SetOption(platform::CSocketLayer& sockets, platform::SOCKET socket, int option,
                   int value) const;
};

extern const CEchoFamily kEchoIPv4;
extern const CEchoFamily kEchoIPv6;

const CEchoFamily& EchoFamilyOf(const platform::CSocketAddress& target);

// The sequence numbers a datagram of the family may answer: its own header's (an echo reply)
// and, in an error message, the quoted request's (little-endian, as sent); 0 where it is too
// short to hold one.
std::array<std::uint16_t, 2> EchoSequencesOf(std::span<const std::uint8_t> datagram,
                                             const CEchoFamily& family);

// An address as typed or shown: IPv4 as inet_addr takes it, or an IPv6 literal
// (brackets and a zone allowed); none for anything else, a host name included.
std::optional<platform::CSocketAddress> EchoAddressFromText(const std::string& text);
