// CICMPSocket: the ICMP echo engine. It sends one echo request at a time over
// the platform's ICMP socket, waits for the message that answers it (an echo
// reply, a router's time-exceeded or unreachable message, ...) or for its
// time-out, fills one list row per request, keeps the statistics and moves on.
// Three modes:
//   ping (1)        the set number of requests to one host, with a pause between;
//   trace route (2) one request per time to live from the first to the last hop,
//                   ending early at the target's echo reply;
//   ping range (3)  one request to every address of a range or an address file;
//                   only echo replies get rows (numbered without gaps), and the
//                   named hosts can go to a generated hosts file.
// It also performs the single reverse look-up of a double-clicked row, which is
// no run of its own but ends with OnFinished like one.
//
// With more than one probe at once (SetProbesAtOnce), the ping range sends to many
// addresses and the trace route to every hop at once (echo_probes.h); the answers come back
// here in address or hop order and are shown, named and logged as one at a time, so the
// rows, log and hosts file are those of the one-at-a-time run. Ping itself always sends one
// request after another.
//
// The target may be an IPv4 or an IPv6 address (a literal, or the first address a name's
// look-up gives; the launcher classifies the host, ping_host.h); over IPv6 the run uses the
// ICMPv6 socket and the family's rules (echo_family.h), with the same rows, statistics and log
// lines. The ping range walks a
// CAddressWalk: an IPv4 range, an IPv6 range within one /120, or an address file whose lines
// may mix IPv4 and IPv6 addresses. The run keeps a socket per family (echo_sockets.h), the
// second one opened when the first address of its family comes; a socket that cannot be
// opened ends the run there, as the first one does (failure 10 and the socket error), with
// the rows so far kept. An address of the range that cannot be sent to (no route to it, a
// broadcast address) gets a row with the failed call and the walk goes on.
//
// Answers are matched by identifier and sequence; an echo reply whose sender is not the
// target is shown with the sender marked (ping: "(DIFFERENT ADDRESS!)" after the message; the
// range: the target's row with "[<- sender]") and never counts as an answer or a live host.
//
// A run: set up, OpenTraceFile/OpenLogFile (the log then gets the parameter
// block), Reset, Go; it ends in Cancel, which writes the statistics block to the
// log, releases the socket, timers, look-up and files and calls OnFinished.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "addresses/address_walk.h"
#include "foundation/engine_frame.h"
#include "foundation/hosts_file.h"
#include "foundation/outputs.h"
#include "foundation/result_columns.h"
#include "icmp/echo_family.h"
#include "icmp/echo_probes.h"
#include "icmp/echo_sockets.h"
#include "icmp/echo_statistics.h"
#include "icmp/ping_host.h"

class CICMPSocket : public CEngineFrame, private IEchoProbeOwner, private IEchoSocketsOwner {
public:
    enum EMode { kPingMode = 1, kTraceRouteMode = 2, kPingRangeMode = 3 };

    explicit CICMPSocket(platform::CEventLoop& loop);

    void SetMode(int mode) { m_mode = mode; }
    void SetListControl(IListOutput* list) { m_list = list; }
    void SetStatisticsWindow(ITextLine* statistics) { m_statistics = statistics; }
    // The answers the last run received.
    int Answers() const { return m_figures.answers; }
    void SetTimeout(int seconds) { m_timeout = seconds; }
    void SetDelay(int milliseconds) { m_delay = milliseconds; }
    void SetPacketCount(int count) { m_packetCount = count; }
    void SetPacketSize(int bytes) { m_packetSize = bytes; }
    void SetHopRange(int first, int last) {
        m_firstHop = first;
        m_lastHop = last;
    }
    void SetDontFragment(bool on) { m_dontFragment = on; }
    void SetResolveAddresses(bool on) { m_resolveAddresses = on; }
    void SetQuiet(bool quiet) { SetQuietFlag(quiet); }
    // Requests in flight at once in the ping range and the trace route, 1 to 1024 (1: one
    // after another), and the requests a second at most (0: no limit).
    void SetProbesAtOnce(int count) { m_probesAtOnce = count; }
    void SetProbeRate(std::uint32_t perSecond) { m_probeRate = perSecond; }

    // The host of a ping or a trace route, classified at the launch.
    void SetHost(const CPingHost& host);
    // The ping range from the first to the last address (an address alone is given twice):
    // IPv4, or IPv6 within one /120.
    void SetRange(const std::string& first, const std::string& last);
    // Ping range from an address file: 0, or 1 when it cannot be read. The file
    // is used by the next run only (Cancel closes it).
    int SetAddressFile(const std::string& path);
    // Ping range writes the named hosts to this file: 0, or 1 when it cannot be
    // created. The next run only (Cancel closes it).
    int SetHostsFile(const std::string& path);

    // The function's log file, followed by the run's parameter block.
    void OpenLogFile(bool enabled, std::string_view title, std::string_view fileName) override;

    void Reset() override;
    void Go() override;
    void Cancel() override;

    // Looks up the host name of a row's address and writes it (or
    // "Unavailable") to the row's "Host Name" cell, then ends with OnFinished.
    void ReverseLookUp(int row, const std::string& addressText);

    // The report of the last run: header, parameter block, a line per row and
    // the statistics block.
    std::string GetReportText() const;

protected:
    void OnGetHostByName(int error) override;
    void OnGetHostByAddr(int error) override;
    void OnTimer(platform::UINT id) override;
    void CloseLog() override;

private:
    static constexpr platform::UINT kPauseTimer = 1;
    static constexpr platform::UINT kReplyTimer = 2;

    // The target: the range's address or the host's at once, or a name's look-up first.
    void PrepareTarget(int lookUpFailure, int selectFailure);
    // The run's socket of the family, opened unless it is; the run ends with the failure
    // (failure_code::echo::kSocket, or selectFailure for its notifications) when it cannot be.
    bool OpenSocket(const CEchoFamily& family, int selectFailure);
    // Go's socket: that of the range's first address or of the host's family; for a name
    // the ICMPv6 one when only that opens.
    bool OpenFirstSocket();
    void OnEchoSelect(const CEchoFamily& family, long event, int error) override;
    void StartWithPeer(const platform::CSocketAddress& address, int selectFailure);
    void SendEcho();
    void ProcessReply(const CEchoFamily& family, std::span<const std::uint8_t> datagram,
                      const platform::CSocketAddress& from, std::int64_t arrivedNs);
    // The row of an answer to a request to the target: the whole milliseconds as the text, the
    // precise round trip as the cell's value.
    void ShowAnswer(const CEchoAnswer& answer, const platform::CSocketAddress& target,
                    std::uint32_t roundTripMs, double preciseMs);
    void StartProbes();
    bool NextEchoTarget(CEchoTarget& target) override;
    void OnEchoDecided(CEchoOutcome& outcome) override;
    void OnEchoesDone() override;
    void OnEchoSent(std::span<const std::uint8_t> request) override;
    void OnReplyTimeout();
    // A request without answer: its row (none in ping range) with the reason as the host name,
    // the statistics, then the next request.
    void LostRequest(std::string_view why);
    void UnsentRow(const platform::CSocketAddress& address, const char* call, int error);
    void NextRequest();
    bool NextAddress();
    // The end of a row: its log line, the row told complete, the texts emptied.
    void FinishRow();
    int InsertRow();
    void SetCell(int row, EEchoColumn column, std::string_view text);
    void ShowStatistics();
    std::string ParameterBlock() const;
    // Reports a failed socket call and ends the run.
    void FailCall(int failure, const char* call, int error);
    void FailText(int failure, const char* text);

    // Settings
    int m_mode = kPingMode;
    CPingHost m_host;        // of a ping or a trace route
    std::string m_hostText;  // the host or the range's address, as the status line shows it
    std::string m_displayText;
    int m_timeout = 0;
    int m_delay = 0;
    int m_packetCount = 0;
    int m_packetSize = 0;
    int m_firstHop = 0;
    int m_lastHop = 0;
    bool m_dontFragment = false;
    bool m_resolveAddresses = false;
    int m_probesAtOnce = 1;
    std::uint32_t m_probeRate = 0;
    // Not owned: the front end's outputs of the function, which outlive the engine (none: not
    // shown).
    IListOutput* m_list = nullptr;
    ITextLine* m_statistics = nullptr;
    CAddressWalk m_walk;  // of the ping range
    CHostsFile m_hostsFile;

    // Run state
    bool m_singleLookUp = false;
    int m_lookUpRow = 0;
    std::int32_t m_sequence = -1;
    CEchoStatistics m_figures;
    int m_currentTtl = 0;
    int m_lastTtl = 0;
    int m_lastTime = 0;
    int m_currentRow = 0;
    std::string m_addressText;
    std::string m_hostNameText;
    std::string m_messageText;
    // A ping's answers come from one address: it is looked up once a run, and its name kept.
    std::string m_namedAddress, m_namedText;
    // One of the static families (echo_family.h).
    const CEchoFamily* m_family = &kEchoIPv4;  // of the current target
    CEchoSockets m_sockets;
    platform::CSocketAddress m_current;  // the ping range's address
    platform::CSocketAddress m_peer;
    std::uint32_t m_sendTime = 0;
    std::int64_t m_sendNs = 0;  // the wall clock at the send, for the kernel's arrival stamp
    bool m_tooLong = false;  // the last request was larger than the path takes (10040)
    const std::uint16_t m_identifier;
    bool m_manyAtOnce = false;  // this run's requests go through m_probes
    bool m_firstTarget = false;
    int m_nextTtl = 0;
    CEchoProbes m_probes;
};
