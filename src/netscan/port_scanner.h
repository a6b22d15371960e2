// CPortScanner: the engine of NetScanner's "Scan Ports". It walks a set of IPv4 or IPv6
// addresses (a range or the addresses of a hosts-style file, CAddressWalk; or the first
// address of one host name, resolved at the start) and, on each, a set of TCP ports (a range
// or the ports of a services-style file), one non-blocking connect at a time. A port that accepts
// is listed, sent " \r\n" and given the reply time-out to answer; then the address and the
// port are named (host and service look-ups), the port is logged and the scan moves on.
//
// Per port: Connecting (timer 2) -> Awaiting reply (timer 1) -> Naming host -> Naming
// service -> next port. A refused, unreachable or silent port gives no row. An address of a
// range or a file that this host cannot connect to at all (the connect fails at once: no
// route to it, a broadcast address) gets one row with the failed call and the scan goes on
// with the next address; a single host given by name ends the scan with that failure. Addresses are
// the outer loop, ports the inner one; a port file is read again for every address.
//
// With more than one probe at once (SetProbesAtOnce) the connects and the waits for an answer
// run side by side in CPortProbes, and each port that accepted comes back here in scan order,
// to be listed, named and logged as above: the rows, log lines and report are those of the
// one-at-a-time scan. With one probe at once the scan is the one-at-a-time scan.
#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "addresses/address_walk.h"
#include "foundation/engine_frame.h"
#include "foundation/outputs.h"
#include "foundation/result_columns.h"
#include "netscan/port_probes.h"
#include "platform/resolver.h"

class CPortScanner : public CEngineFrame, private IPortProbeOwner {
public:
    explicit CPortScanner(platform::CEventLoop& loop);

    void SetListControl(IListOutput* list) { m_list = list; }
    // Where the end of a port scan puts its figures: "open" (the rows), "closed" (refused or
    // unreachable) and "silent" (no answer to the connect) ports. Not owned.
    void SetRunData(IRunData* data) { m_data = data; }
    // 0 on success; 1 when the two texts make no range (CAddressRange::Set; the set stays as
    // it was).
    int SetAddressRange(std::string_view startText, std::string_view endText);
    // 0 on success; 1 when the file cannot be opened for reading (nothing changes).
    int SetAddressFile(const std::string& path);
    // One host by name: Go resolves it first (a failed look-up ends the scan with its error)
    // and scans the first address the look-up gives.
    void SetAddressHost(const std::string& name);
    int SetPortRange(std::uint32_t first, std::uint32_t last);
    int SetPortFile(const std::string& path);
    void SetReplyTimeout(platform::UINT milliseconds) { m_replyTimeout = milliseconds; }
    void SetConnectTimeout(platform::UINT milliseconds) { m_connectTimeout = milliseconds; }
    // Probes in flight at once, 1 to 1024 (1: one port after another), and the probes a
    // second at most (0: no limit).
    void SetProbesAtOnce(int count) { m_probesAtOnce = count; }
    void SetProbeRate(std::uint32_t perSecond) { m_probeRate = perSecond; }
    // As for every engine; the log then also names the address and port sets.
    void OpenLogFile(bool enabled, std::string_view title, std::string_view fileName) override;

    // Forgets the connected state and deletes the rows of the list.
    void Reset() override;
    void Go() override;
    // Ends the scan: closes the files, the socket and the timers, and calls OnFinished when
    // a scan was running.
    void Cancel() override;
    // The report header, the two set lines and every log line of the last scan.
    std::string GetReportText() const { return m_reportText; }

protected:
    void OnSelect(long event, int error) override;
    void OnGetHostByName(int error) override;
    void OnGetHostByAddr(int error) override;
    void OnGetServByPort(int error) override;
    void OnTimer(platform::UINT id) override;

private:
    static constexpr platform::UINT kReplyTimer = 1;
    static constexpr platform::UINT kConnectTimer = 2;
    static constexpr platform::UINT kNextAddressTimer = 3;

    void StartScan();
    bool NextAddress();
    bool NextPort(std::uint32_t& port);
    void NextPortOrAddress();
    // The first port of the set again (a port file is read from its start); false when it has
    // none.
    bool FirstPortAgain(std::uint32_t& port);
    // The ports of this address are done: the first port again, on the next address; false
    // at the end of the set.
    bool StartNextAddress();
    // The row and log line of an address that cannot be connected to, with the failed call.
    void UnreachableRow(std::string_view call, int error);
    void AsyncOpenSocket();
    void OnConnect();
    void OnRead();
    void SendInquiry();
    void ProcessReply(std::span<const std::uint8_t> bytes);
    void AsyncGetHostname();
    void AsyncGetService();
    void LogMessage();
    void SetCell(EPortScanColumn column, std::string_view text);
    void ShowResponse();
    void Fail(std::string_view call, int error);

    // The scan with many probes at once.
    bool NextProbeTarget(CPortTarget& target) override;
    void OnPortDecided(CPortOutcome& outcome) override;
    void OnProbesDone() override;
    void TraceProbeBytes(std::string_view label, std::span<const std::uint8_t> bytes) override;
    void ShowProbeStatus(std::string_view text) override;

    // Not owned: the front end's list and run data of the function, which outlive the engine (none:
    // not shown).
    IListOutput* m_list = nullptr;
    IRunData* m_data = nullptr;
    CPortCounts m_counts;  // of the one-at-a-time scan
    CAddressWalk m_addresses;
    std::string m_hostToResolve;  // SetAddressHost's name until the next set
    platform::CSocketAddress m_current;
    std::uint32_t m_firstPort = 1;
    std::uint32_t m_lastPort = 65535;
    std::uint32_t m_currentPort = 0;
    platform::UINT m_replyTimeout = 5000;
    platform::UINT m_connectTimeout = 5000;
    int m_row = -1;
    bool m_connected = false;
    bool m_portsFromFile = false;
    bool m_hexRun = false;
    int m_probesAtOnce = 1;
    std::uint32_t m_probeRate = 0;
    bool m_manyAtOnce = false;  // the scan in progress runs on m_probes
    bool m_firstTarget = false;
    std::uint64_t m_pass = 0;
    std::uint32_t m_nextPort = 0;   // the walk of the many-at-once scan
    std::uint64_t m_namedPass = 0;  // the pass whose host name is stored
    static constexpr std::uint64_t kNoPass = ~std::uint64_t{0};
    std::uint64_t m_unreachablePass = kNoPass;  // the pass last listed as unreachable
    platform::CSocketAddress m_peer;            // with the port of the probe
    platform::CServEntry m_servEntry;
    std::string m_addressText;
    std::string m_hostName;
    std::string m_service;
    std::string m_protocol;
    std::string m_outgoing;
    std::string m_response;
    std::string m_portRangeText;
    std::string m_addressRangeText;
    std::string m_reportText;
    std::ifstream m_portFile;
    CPortProbes m_probes;
};
