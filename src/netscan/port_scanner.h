// CPortScanner: the engine of NetScanner's "Scan Ports". It walks a set of addresses (a range
// or the addresses of a hosts-style file) and, on each, a set of TCP ports (a range or the
// ports of a services-style file), one non-blocking connect at a time. A port that accepts
// is listed, sent " \r\n" and given the reply time-out to answer; then the address and the
// port are named (host and service look-ups), the port is logged and the scan moves on.
//
// Per port: Connecting (timer 2) -> Awaiting reply (timer 1) -> Naming host -> Naming
// service -> next port. A refused, unreachable or silent port gives no row. Addresses are
// the outer loop, ports the inner one; a port file is read again for every address.
#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "foundation/address_file.h"
#include "foundation/engine_frame.h"
#include "foundation/ip_address.h"
#include "foundation/outputs.h"
#include "platform/resolver.h"

class CPortScanner : public CEngineFrame {
public:
    explicit CPortScanner(platform::CEventLoop& loop);

    void SetListControl(IListOutput* list) { m_list = list; }
    // 0 on success; 1 when either text is no dotted address (the set stays as it was).
    int SetAddressRange(std::string_view startText, std::string_view endText);
    // 0 on success; 1 when the file cannot be opened for reading (nothing changes).
    int SetAddressFile(const std::string& path);
    int SetPortRange(std::uint32_t first, std::uint32_t last);
    int SetPortFile(const std::string& path);
    void SetReplyTimeout(platform::UINT milliseconds) { m_replyTimeout = milliseconds; }
    void SetConnectTimeout(platform::UINT milliseconds) { m_connectTimeout = milliseconds; }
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

    bool NextAddress();
    bool NextPort();
    void NextPortOrAddress();
    bool ProbeCurrentAddress();
    void AsyncOpenSocket();
    void OnConnect();
    void OnRead();
    void SendInquiry();
    void ProcessReply(std::span<const std::uint8_t> bytes);
    void AsyncGetHostname();
    void AsyncGetService();
    void LogMessage();
    bool IsConnectedToItself() const;
    void SetCell(std::string_view heading, std::string_view text);
    void ShowResponse();
    void Fail(std::string_view call, int error);

    IListOutput* m_list = nullptr;
    CIPAddress m_rangeStart, m_rangeEnd, m_current;
    std::uint32_t m_firstPort = 1;
    std::uint32_t m_lastPort = 65535;
    std::uint32_t m_currentPort = 0;
    platform::UINT m_replyTimeout = 5000;
    platform::UINT m_connectTimeout = 5000;
    int m_row = -1;
    bool m_connected = false;
    bool m_addressesFromFile = false;
    bool m_portsFromFile = false;
    bool m_hexRun = false;
    std::uint32_t m_peer = 0;  // network order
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
    CAddressFile m_addressFile;
    std::ifstream m_portFile;
};
