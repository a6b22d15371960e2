// CPathMonitor: the kept runs of Ping and TraceRoute, which watch a path until Stop or a number
// of rounds. Every "Delay" a round goes out at once: in a kept trace one echo request a hop,
// from the first hop to the last (to the target's hop once the target has answered), in a kept
// ping one request to the target. A request is decided by its answer or its time-out; rounds
// overlap when the time-out is longer than the delay, and are finished in their order once
// every request of the round is decided. Nothing is sent twice: a lost request is a loss.
//
// Round trips run from the send to the kernel's receive stamp of the answer
// (platform/receive_stamp.h), not to the moment the loop read it.
//
// A finished round goes to the list (a kept trace: the per-hop table of path_statistics.h,
// updated in place; a kept ping: the row of today's Ping, "#", "Address", "Host Name",
// "Msg Type", "TTL", "Time"), to the statistics line, to the log (a line a round with its
// time) and to the monitor output (the chart, the machine formats). The run ends in Cancel:
// Stop, the last of "Rounds" (0: until Stop) or a failure; the log and the report then carry
// the final table (a trace) or the statistics (a ping), the table's rows are told complete.
//
// It uses the echo engine's sockets and messages (echo_sockets.h, echo_family.h) on the
// engine frame; failures have the numbers of the echo engine (icmp_socket.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "foundation/engine_frame.h"
#include "foundation/monitor_output.h"
#include "foundation/outputs.h"
#include "icmp/echo_family.h"
#include "icmp/echo_sockets.h"
#include "icmp/path_statistics.h"
#include "icmp/ping_host.h"
#include "icmp/round_trip_statistics.h"

class CPathMonitor : public CEngineFrame, private IEchoSocketsOwner {
public:
    enum EMode { kKeepPinging, kKeepTracing };

    explicit CPathMonitor(platform::CEventLoop& loop);

    void SetMode(EMode mode) { m_mode = mode; }
    // The host, classified at the launch.
    void SetHost(const CPingHost& host) { m_host = host; }
    void SetListControl(IListOutput* list) { m_list = list; }
    void SetStatisticsWindow(ITextLine* statistics) { m_statistics = statistics; }
    // Not owned; may be absent.
    void SetMonitorOutput(IMonitorOutput* output) { m_output = output; }
    void SetTimeout(int seconds) { m_timeout = seconds; }
    void SetDelay(int milliseconds) { m_delay = milliseconds; }
    void SetRounds(int rounds) { m_roundLimit = rounds; }
    void SetPacketSize(int bytes) { m_packetSize = bytes; }
    void SetHopRange(int first, int last) {
        m_firstHop = first;
        m_lastHop = last;
    }
    void SetDontFragment(bool on) { m_dontFragment = on; }
    void SetResolveAddresses(bool on) { m_resolveAddresses = on; }
    void SetQuiet(bool quiet) { SetQuietFlag(quiet); }

    void OpenLogFile(bool enabled, std::string_view title, std::string_view fileName) override;
    void Reset() override;
    void Go() override;
    void Cancel() override;

    // The rounds finished and the answers they had.
    int Rounds() const { return m_finished; }
    std::int64_t Answers() const { return m_answers; }
    // The report of the last run: header, parameter block, the rows (a ping) or the table (a
    // trace) and the statistics.
    std::string GetReportText() const;

protected:
    void OnGetHostByName(int error) override;
    void OnGetHostByAddr(int error) override;
    void OnTimer(platform::UINT id) override;
    void CloseLog() override;

private:
    static constexpr platform::UINT kRoundTimer = 1;
    static constexpr platform::UINT kTimeoutTimer = 2;

    struct CProbe {
        std::uint16_t sequence = 0;
        std::int64_t sentNs = 0;
        bool decided = false;
        int ttl = 0;              // of the answer, for a ping's row
        std::string messageText;  // of the answer, for a ping's row
        CMonitorProbe result;
    };
    struct CRound {
        int number = 0;
        std::int64_t startMs = 0;
        std::int64_t deadlineNs = 0;
        int undecided = 0;
        std::vector<CProbe> probes;
    };

    void StartWithPeer(const platform::CSocketAddress& address);
    void SendRound();
    bool SendProbe(CRound& round, CProbe& probe);
    void OnEchoSelect(const CEchoFamily& family, long event, int error) override;
    void OnAnswer(std::span<const std::uint8_t> datagram, const platform::CSocketAddress& from,
                  std::int64_t receivedNs);
    void Decide(CRound& round, CProbe& probe);
    void ExpireRounds();
    void ArmTimeout();
    // Finishes the rounds at the front that are decided, in order.
    void FinishRounds();
    void FinishRound(CRound& round);
    void ShowPingRow(const CRound& round);
    void ShowTable();
    void LogRound(const CMonitorRound& round);
    void LookUpNext();
    const std::string* KnownName(const std::string& address) const;
    std::string StatisticsText() const;
    std::string ParameterBlock() const;
    std::string EndBlock() const;
    void FailCall(int failure, const char* call, int error);

    // Settings
    EMode m_mode = kKeepPinging;
    CPingHost m_host;
    // Not owned: the front end's outputs of the function, which outlive the engine (none: not
    // shown).
    IListOutput* m_list = nullptr;
    ITextLine* m_statistics = nullptr;
    IMonitorOutput* m_output = nullptr;
    int m_timeout = 5;
    int m_delay = 1000;
    int m_roundLimit = 0;
    int m_packetSize = 64;
    int m_firstHop = 1;
    int m_lastHop = 15;
    bool m_dontFragment = false;
    bool m_resolveAddresses = false;

    // Run state
    const std::uint16_t m_identifier;
    // One of the static families (echo_family.h).
    const CEchoFamily* m_family = &kEchoIPv4;
    CEchoSockets m_sockets;
    platform::CSocketAddress m_peer;
    std::deque<CRound> m_rounds;  // sent, not finished, oldest first
    std::unordered_map<std::uint16_t, std::pair<int, std::size_t>> m_bySequence;  // round, probe
    std::uint16_t m_nextSequence = 0;
    int m_sent = 0;  // rounds sent
    std::chrono::steady_clock::time_point m_firstRound;
    int m_finished = 0;  // rounds finished
    int m_topHop = 0;    // the last hop sent to: the target's once it answered
    std::int64_t m_answers = 0;
    CPathStatistics m_path;
    CRoundTripStatistics m_times;  // a ping's
    int m_shownRows = 0;
    std::map<std::string, std::string> m_names;  // address: host name ("Unavailable")
    std::deque<std::string> m_toLookUp;
    std::string m_lookingUp;
    std::vector<std::string> m_pingLines;  // a ping's log lines, for the report
};
