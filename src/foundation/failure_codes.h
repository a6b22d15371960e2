// The failure codes and the exit statuses: the numbers that leave the program. An engine keeps
// the code of the failure site that ended its run as its last error code; the log, the
// keep-alive light, the command line's documents ("error.code", "error_code") and its exit
// status carry it, and scripts read those. A code therefore never changes its number, and a new
// site takes a new one. Each engine numbers its own sites; kNoFailure is none. A code that is in
// no list here is a socket error itself (the port scanner's failures, a time-out 10060).
#pragma once

namespace failure_code {

inline constexpr int kNoFailure = 0;

// The ICMP echo engine (Ping, TraceRoute, the ping range) and the path monitor.
namespace echo {
inline constexpr int kSetHopLimit = 1;      // setting a request's time to live (hop limit)
inline constexpr int kSetDontFragment = 2;  // setting don't-fragment
inline constexpr int kSendTo = 3;           // sending a request (also a short send)
// 4 is not used.
inline constexpr int kReplyTimer = 5;       // the reply timer cannot be started
inline constexpr int kDelayTimer = 6;       // the delay timer cannot be started
inline constexpr int kNextLookUpStart = 7;  // the ping range's next target cannot start its look-up
inline constexpr int kNextSelect = 8;       // the next target's socket cannot be registered
inline constexpr int kReverseLookUpStart = 9;  // a row's reverse look-up cannot start
inline constexpr int kSocket = 10;             // the ICMP socket cannot be created
inline constexpr int kLookUpStart = 11;        // the run cannot start the host look-up
inline constexpr int kSelect = 12;             // the run cannot register its socket
inline constexpr int kNotification = 13;       // a socket notification carried an error
inline constexpr int kRecvFrom = 14;           // reading a datagram
inline constexpr int kLookUp = 15;  // the host look-up ended with an error (unknown host)
inline constexpr int kSelectAfterLookUp = 16;  // registering the socket after the host look-up
}  // namespace echo

// The TCP query engine (Finger, WhoIs, Quote Of The Day) and the RDAP client.
namespace tcp_query {
inline constexpr int kSocket = 1;               // the stream socket cannot be created
inline constexpr int kSelect = 2;               // the socket cannot be registered
inline constexpr int kConnect = 3;              // connect fails at once (not would-block)
inline constexpr int kSend = 4;                 // send fails (not would-block)
inline constexpr int kRelayLookUpStart = 5;     // the relay (firewall) host's look-up cannot start
inline constexpr int kLookUpStart = 6;          // the host's look-up cannot start
inline constexpr int kConnectNotification = 7;  // a notification error before the connection
inline constexpr int kLookUp = 8;               // the host look-up ended with an error
inline constexpr int kAfterConnect = 9;  // a socket error after the connection, before an answer
inline constexpr int kRecv = 10;         // a receive fails before any byte of an answer
inline constexpr int kTimeOut = 11;      // the server did not answer and close in time
inline constexpr int kTls = 12;          // the TLS session failed
inline constexpr int kHttp = 13;         // no HTTP response, an HTTP error, a bad redirect or JSON
}  // namespace tcp_query

// The time client (Time, Daytime, SNTP).
namespace time_sync {
inline constexpr int kStreamSocket = 1;    // the socket cannot be created, Time or Daytime
inline constexpr int kDatagramSocket = 2;  // the socket cannot be created, SNTP
inline constexpr int kStreamSelect = 3;    // the socket cannot be registered, Time or Daytime
inline constexpr int kDatagramSelect = 4;  // the socket cannot be registered, SNTP
inline constexpr int kConnect = 5;         // connect fails at once (not would-block)
inline constexpr int kLookUpStart = 6;     // the server's look-up cannot start
inline constexpr int kNotification = 7;    // a socket notification carried an error
inline constexpr int kSendTo = 8;          // sending the SNTP request
inline constexpr int kReplyTimer = 9;      // the SNTP reply timer cannot be started
inline constexpr int kRecv = 10;           // a receive fails, Time or Daytime
inline constexpr int kRecvFrom = 11;       // a receive fails, SNTP
inline constexpr int kSetClockTime = 12;   // setting the clock from a Time answer fails
inline constexpr int kSetClockSntp = 13;   // setting the clock from an SNTP answer fails
inline constexpr int kLookUp = 14;         // the server's look-up ended with an error
inline constexpr int kNoReply = 15;        // no SNTP reply in time (quiet runs only)
inline constexpr int kNoTimeAnswer = 16;   // an answer without a time, or a corrupted one
}  // namespace time_sync

// The NSLookUp engine; its time-out keeps the socket error 10060 itself.
namespace ns_lookup {
inline constexpr int kAnswerCutShort = 1;      // the server closed a TCP answer before its end
inline constexpr int kZoneTransferFailed = 2;  // a zone transfer ended without its closing SOA
}  // namespace ns_lookup

}  // namespace failure_code

// The exit statuses of tarnwick-cli, also the "status" of its documents.
namespace exit_status {
inline constexpr int kSuccess = 0;  // the run or command ended without a failure
inline constexpr int kFailed = 1;   // it failed, did not start or was stopped
inline constexpr int kUsage = 2;    // a usage error
}  // namespace exit_status
