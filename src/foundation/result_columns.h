// The columns of the result lists, each list's as an enum of its own whose values are the
// columns' places, with the headings in that order. Engines write and read a cell by its
// column, never by the heading's text; a front end heads the columns as it likes (the window
// heads a time with its unit). NetScanner's lists share their first three columns (#, Address,
// Host Name) with the echo list: its ping list is the echo list, its resolve list those three.
#pragma once

#include <string>
#include <vector>

// Ping's and TraceRoute's lists, and NetScanner's when it pings.
enum EEchoColumn : int {
    kEchoNumber,
    kEchoAddress,
    kEchoHostName,
    kEchoMsgType,
    kEchoTtl,
    kEchoTime
};
inline const std::vector<std::string> kEchoHeadings = {"#",        "Address", "Host Name",
                                                       "Msg Type", "TTL",     "Time"};

// NetScanner's list when it resolves addresses.
enum EResolveColumn : int { kResolveNumber, kResolveAddress, kResolveHostName };
inline const std::vector<std::string> kResolveHeadings = {"#", "Address", "Host Name"};

// NetScanner's list when it scans ports.
enum EPortScanColumn : int {
    kScanNumber,
    kScanAddress,
    kScanHostName,
    kScanPort,
    kScanProtocol,
    kScanService,
    kScanResponse
};
inline const std::vector<std::string> kPortScanHeadings = {
    "#", "Address", "Host Name", "Port", "Protocol", "Service", "Response Message"};

// A kept trace's hop table (figures in milliseconds with one decimal).
enum EHopColumn : int {
    kHopNumber,
    kHopAddress,
    kHopHostName,
    kHopLoss,
    kHopSent,
    kHopLast,
    kHopAvg,
    kHopBest,
    kHopWorst,
    kHopStDev,
    kHopJitter
};
inline const std::vector<std::string> kHopHeadings = {"Hop",   "Address", "Host Name", "Loss %",
                                                      "Sent",  "Last",    "Avg",       "Best",
                                                      "Worst", "StDev",   "Jitter"};

// DBScanner's list: a service, or a protocol.
enum EServiceColumn : int { kServicePort, kServiceName, kServiceProtocol };
inline const std::vector<std::string> kServiceHeadings = {"Port", "Service", "Protocol"};
enum EProtocolColumn : int { kProtocolNumber, kProtocolName, kProtocolAliases };
inline const std::vector<std::string> kProtocolHeadings = {"Number", "Protocol", "Aliases"};

// The New Mail window's list.
enum ENewMailColumn : int { kMailAccount, kMailMessages, kMailBytes };
inline const std::vector<std::string> kNewMailHeadings = {"Mail Account", "# Msgs", "# Bytes"};
