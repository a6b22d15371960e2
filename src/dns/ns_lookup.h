// CNSLookUp: the name-service engine. It speaks DNS itself: one query to a name server on port 53
// over UDP or TCP, the reply (or the stream of zone-transfer messages) shown in verbose or short
// form. With the search type "Use Winsock Function GetHostByX" it asks the platform resolver
// instead, in Local Info mode it finds the local host's names and addresses, and in address-range
// mode (NetScanner's resolve scan) it walks a range or an address file with one reverse look-up
// per address, writing a list row (and a hosts-file line) for every address with a name.
//
// The engine is driven by the messages of its hidden window only (socket notifications, look-up
// completions, the reply timer) and never blocks. Each run ends in Cancel, which calls OnFinished
// once. Failures are shown in message boxes, except in address-range mode, where most of them
// are passed over and the walk goes on with the next address.
//
// In address-range mode over UDP with more than one probe at once (SetProbesAtOnce), the
// addresses are asked side by side (resolve_probes.h) and come back here in walk order, to be
// listed and logged as one at a time: the rows, log, report and hosts file are the same.
//
// Every query carries a random ID (query_ids.h). Over UDP only a datagram from the name server
// asked, with the query's ID and question and marked as a response, is the reply; others are
// dropped and the wait goes on. A single query over UDP is sent up to three times, the reply
// awaited for the time-out each time (5 seconds unless SetTimeout gives another); without a
// reply the run ends with the "recvfrom" failure of a time-out (10060), which is also its last
// error code. A port unreachable from the
// name server ends the run at once with the "recvfrom" failure (10054), in a range too.
//
// The name server is an IPv4 or an IPv6 address, or a name resolved once a run to the first
// address the pool's family preference gives; the socket is made for the family of the
// address. A query that is an IPv6 address asks for its name under ip6.arpa (dns_query.h), or
// with GetHostByX the platform's reverse look-up of that address; GetHostByX of a name without
// IPv4 addresses shows the addresses the pool's look-up finds (IPv6 ones).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dns/dns_display.h"
#include "dns/query_ids.h"
#include "dns/resolve_probes.h"
#include "dns/zone_transfer.h"
#include "addresses/address_walk.h"
#include "foundation/engine_frame.h"
#include "foundation/hosts_file.h"
#include "addresses/ip_address.h"
#include "foundation/outputs.h"
#include "platform/socket_address.h"

class CNSLookUp : public CEngineFrame, private IResolveProbeOwner {
public:
    static constexpr platform::UINT kReplyTimer = 1;
    static constexpr std::size_t kMessageBufferSize = 1000;
    // The last error codes the engine keeps (0 otherwise, failure_codes.h): an answer over TCP
    // that the name server cut short by closing the connection (shown in a message box), and a
    // zone transfer that ended without its closing SOA (an error RCODE such as a refusal, shown
    // in the pane).
    static constexpr char kAnswerCutShortText[] =
        "The name server closed the connection before the end of its answer";
    // A name server written as an IPv6 address that is none ends the run before any look-up.
    static constexpr char kNameServerNoIPv6Text[] =
        "The name server is written as an IPv6 address but is none";

    explicit CNSLookUp(platform::CEventLoop& loop);

    void SetListControl(IListOutput* list) { m_list = list; }
    void SetOutputPane(ITextPane* pane) { m_pane = pane; }
    // Where each reply shown goes as it came (each message of a zone transfer). Not owned.
    void SetRunData(IRunData* data) { m_data = data; }
    // Both the name server shown and the one asked; the latter becomes the address's text once a
    // name server given by name has been resolved.
    void SetNameServer(std::string_view text);
    void SetQuery(std::string_view text) { m_query = text; }
    // Takes the first type of the table whose text contains the part: 0; none: 1, unchanged.
    int SetSearchType(std::string_view part);
    void SetProtocol(int protocol) { m_protocol = protocol; }  // 0 UDP, 1 TCP
    void SetVerbose(bool verbose) { m_verbose = verbose; }
    void SetRecursionDesired(bool on) { m_recursionDesired = on; }
    void SetLocalInfoMode(bool on) { m_localInfoMode = on; }
    // The reply time-out: of each address of a range, of each try of a single query over UDP.
    void SetTimeout(int seconds) { m_timeout = seconds; }
    static constexpr int kQueryTries = 3;
    static constexpr int kDefaultQueryTimeout = 5;
    // Look-ups in flight at once in address-range mode, 1 to 1024 (1: one after another), and
    // the look-ups a second at most (0: no limit).
    void SetProbesAtOnce(int count) { m_probesAtOnce = count; }
    void SetProbeRate(std::uint32_t perSecond) { m_probeRate = perSecond; }
    // Name servers listen on port 53; tests put their scripted servers elsewhere.
    void SetServerPort(std::uint16_t port) { m_serverPort = port; }

    // The range walk (CAddressWalk, IPv4 or IPv6). A range runs from start to end upwards,
    // both included; a file gives its addresses in order (0: opened, 1: it cannot be read).
    // Both set address-range mode.
    void SetAddressRange(std::string_view start, std::string_view end);
    int SetAddressFile(const std::string& path);
    // Creates the generated hosts file at once; false when it cannot (the run goes on without).
    bool SetHostsFile(const std::string& path);

    // The frame's log file, followed by the parameter lines.
    void OpenLogFile(bool enabled, std::string_view title, std::string_view fileName) override;

    void Reset() override;
    void Go() override;
    void Cancel() override;
    std::string GetReportText(std::string_view title) const;

    const std::string& Query() const { return m_query; }
    const std::string& SearchType() const { return m_searchType; }
    // Local Info: the official name and the aliases, the addresses; each item followed by ";".
    const std::string& LocalNames() const { return m_localNames; }
    const std::string& LocalAddresses() const { return m_localAddresses; }

    // A reply (not of a zone transfer) rendered into the text pane and the log file.
    CDisplayResult DisplayMessage(std::span<const std::uint8_t> message);
    // A reply of the range walk: a row when it names the address. 0: a row, 1: none.
    int ProcessRangeReply(std::span<const std::uint8_t> message);

protected:
    void OnSelect(long event, int error) override;
    void OnGetHostByName(int error) override;
    void OnGetHostByAddr(int error) override;
    void OnTimer(platform::UINT id) override;
    // Local Info could not find this machine's name or addresses: the call and its error code.
    // Shown in a message box unless an engine of its own tells it elsewhere.
    virtual void LocalInfoFailed(std::string_view call, int error);
    const std::string& LocalHostName() const { return m_localHostName; }

private:
    // TCP bytes held until their messages are complete; grows in steps of 1000 bytes. It holds
    // at most one message (64 KiB) and one receive more: complete messages are consumed.
    class CReceiveBuffer {
    public:
        CReceiveBuffer() = default;
        ~CReceiveBuffer();
        CReceiveBuffer(const CReceiveBuffer&) = delete;
        CReceiveBuffer& operator=(const CReceiveBuffer&) = delete;
        // A new block of 1000 bytes in place of the old one; false when there is no memory.
        bool Allocate();
        bool Append(const std::uint8_t* data, std::size_t count);
        // Drops the first bytes and moves the rest to the front.
        void Consume(std::size_t count);
        const std::uint8_t* Data() const { return m_data; }
        std::size_t Used() const { return m_used; }

    private:
        // Owned; freed by the destructor and by Allocate.
        std::uint8_t* m_data = nullptr;
        std::size_t m_capacity = 0;
        std::size_t m_used = 0;
    };

    bool IsGetHostByX() const;
    bool IsTcp() const { return m_protocol == 1; }
    std::string ParameterLines() const;
    void Write(std::string_view text);
    void Report(std::string_view call, int error);

    int StartLookUp();
    int StartPlatformLookUp();
    int QueryServer(platform::CSocketAddress address);
    int OpenStream();
    void NextLookUp();
    int NextTarget();
    void ClearTargetTexts();

    void SendQuery();
    // A single query over UDP without its reply in time: sent again, or the run ends.
    void StartTryTimer();
    void RetryQuery();
    void ReceiveDatagram();
    void ReceiveStream();
    // Consumes the complete messages of a zone transfer; the run moves on at its end.
    void ProcessZoneTransfer();

    void StartLocalInfo();
    void ShowLocalInfo();
    // The host entry's lines ("Hostname: ", "IP Address: ", "Alias: " after the prefix); the
    // names and addresses are added to the lists given.
    void WriteHostEntry(std::string_view prefix, std::string& names, std::string& addresses);
    void ShowHostEntry();
    void AddRow(const std::string& address, const std::string& hostName);
    void TraceHostEntry();

    // The walk with many look-ups at once.
    void StartProbes();
    bool NextResolveTarget(platform::CSocketAddress& address) override;
    void OnResolveDecided(CResolveOutcome& outcome) override;
    void OnResolvesDone() override;
    void OnQuerySent(const platform::CSocketAddress& address,
                     std::span<const std::uint8_t> query) override;
    void OnReplyReceived(std::span<const std::uint8_t> reply) override;
    void OnResolveFailed(std::string_view call, int error) override;

    // Not owned: the front end's outputs of the function, which outlive the engine (none: not
    // shown).
    IListOutput* m_list = nullptr;
    ITextPane* m_pane = nullptr;
    IRunData* m_data = nullptr;
    std::string m_nameServerDisplay;
    std::string m_nameServerAddress;
    std::string m_query;
    std::string m_searchType;
    int m_protocol = 0;
    bool m_verbose = false;
    bool m_recursionDesired = false;
    bool m_localInfoMode = false;
    int m_timeout = 0;

    bool m_rangeMode = false;
    CAddressWalk m_walk;
    platform::CSocketAddress m_current;
    std::string m_rangeText;
    CHostsFile m_hostsFile;

    int m_probesAtOnce = 1;
    std::uint32_t m_probeRate = 0;
    bool m_manyAtOnce = false;  // this run's walk goes through m_probes
    bool m_firstTarget = false;
    CResolveProbes m_probes;

    std::uint16_t m_serverPort = 53;
    CQueryIds m_ids;
    std::uint16_t m_queryId = 0;            // of the query last sent
    std::vector<std::uint8_t> m_lastQuery;  // the query last sent over UDP, for its next try
    platform::CSocketAddress m_server;
    std::uint8_t m_message[kMessageBufferSize] = {};
    int m_tries = 0;
    CReceiveBuffer m_receive;
    std::vector<std::uint8_t> m_chunk;  // one receive over TCP
    std::size_t m_bytesReceived = 0;
    CZoneTransferStream m_zone;
    int m_platformError = 0;  // of the platform's look-up by name, once it has failed
    int m_row = -1;
    std::string m_addressesFound, m_namesFound;
    std::string m_localHostName, m_localNames, m_localAddresses;
};
