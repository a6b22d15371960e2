// CTimeSync: the time client. A run asks one time server for the time by the Time protocol
// (TCP port 37: four bytes, seconds since 1900), the Daytime protocol (TCP port 13: a line of
// text) or SNTP (UDP port 123: one 48-byte request and reply), writes what the server says with
// the difference to the local clock and the round trip, and with "synchronize" set sets the
// local clock from the answer (Time and SNTP).
//
// The clock is read and set through a platform::IClock: the machine's clock, or the one a test
// gives. With the quiet flag set (the keep-alive duty) failures go to the log instead of a
// message box, and an SNTP reply that does not come within 5 seconds ends the run (timer 1)
// with the error code failure_code::time_sync::kNoReply; without it such a run stays open
// until Cancel. The codes of the failures are in foundation/failure_codes.h.
//
// Only datagrams from the server's address and port whose originate timestamp echoes the
// request count as the SNTP reply; anything else is dropped and the run waits on. A reply that
// carries no time (CarriesTime: a kiss-o'-death, a client's message, a zero transmit time), one
// whose times no real answer has (PlausibleRoundTrip: sent before received, a round trip below
// zero or longer than the request waited) and a Time answer of zero are shown as a corrupted
// response and never set the clock. A port
// unreachable from the SNTP server ends the run at once with the "recvfrom" failure (10054).
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/text_engine.h"
#include "platform/clock.h"
#include "timesync/sntp_packet.h"

class CTimeSync : public CTextEngine {
public:
    enum EProtocol { kTime = 0, kDaytime = 1, kSntp = 2 };

    explicit CTimeSync(platform::CEventLoop& loop,
                       platform::IClock& clock = platform::SystemClock());

    void SetTimeServer(std::string server) { m_server = std::move(server); }
    // 0 Time, 1 Daytime, 2 SNTP; any other number asks by the Time protocol.
    void SetTimeProtocol(int protocol);
    void SetSynchronize(bool synchronize) { m_synchronize = synchronize; }
    // Where an answer puts its figures: "server_time_s" (seconds since 1970), "offset_ms" (what
    // the local clock must add), "round_trip_ms" and, over SNTP, "stratum". Not owned.
    void SetRunData(IRunData* data) { m_data = data; }
    void SetQuiet(bool quiet) { SetQuietFlag(quiet); }

    // Empties the pane.
    void Reset() override;
    // Starts a run; nothing while one is in progress.
    void Go() override;
    void Cancel() override;

protected:
    std::string ReportTitle() const override { return "Time"; }
    // "Time Server: ...", "Protocol: ... Protocol", "Synchronize Local Clock: ..." and an empty
    // line.
    std::string ParameterLines() const override;
    void OnSelect(long event, int error) override;
    void OnGetHostByName(int error) override;
    void OnTimer(platform::UINT id) override;

private:
    void OpenSocket();
    void SendSntpRequest();
    void ReceiveStream();
    void ReceiveSntp();
    void CollectTimeBytes(std::span<const std::uint8_t> bytes);
    void EvaluateTime();
    void EvaluateSntp(std::span<const std::uint8_t> bytes, std::int64_t arrivedNs);
    void SetFigure(std::string_view name, double value) {
        if (m_data) m_data->SetFigure(name, value);
    }
    void SetLocalClock(const platform::CClockTime& time, int failureCode);
    void ProcessStreamSocketReply(std::span<const std::uint8_t> bytes);

    // Not owned: the process's system clock or a test's, which outlives the engine.
    platform::IClock& m_clock;
    std::string m_server;
    EProtocol m_protocol = kTime;
    bool m_synchronize = false;

    platform::CSocketAddress m_serverAddress;
    std::uint32_t m_connectTick = 0;
    std::int64_t m_sentNs = 0;  // the wall clock when the SNTP request went
    std::uint32_t m_sentTick = 0;  // of the SNTP request
    // Not owned: the front end's run data of the function, which outlives the engine (none: kept
    // nowhere).
    IRunData* m_data = nullptr;
    CSntpMessage m_request{};
    std::vector<std::uint8_t> m_timeBytes;  // the Time answer, gathered across chunks
    bool m_timeShown = false;
};
