// CDBScanner: the engine of DBScanner. It lists what the system's protocol and service
// databases (/etc/protocols, /etc/services and whatever else the name service switch reads)
// know: every protocol number from 0 to 255, or every port of a range asked first for "udp"
// and then for "tcp". One look-up is pending at a time, through the loop's resolver; its
// completion reaches the engine's own window as message 0x8007 (service) or 0x8008
// (protocol) and counts only when it carries the pending handle. The rows go to the list
// output, the port or protocol being asked to the status line.
#pragma once

#include <string>
#include <vector>

#include "foundation/outputs.h"
#include "platform/resolver.h"
#include "platform/window.h"

// What a scan covers: the protocols, or the services of the ports first..last.
struct CDBScanRange {
    bool scanServices = false;
    int first = 1;
    int last = 65535;
};

class CDBScanner : public platform::CWindow {
public:
    static constexpr platform::UINT WM_DB_SERVBYPORT = 0x8007;
    static constexpr platform::UINT WM_DB_PROTOBYNUMBER = 0x8008;

    explicit CDBScanner(platform::CEventLoop& loop);
    ~CDBScanner() override;

    void SetListControl(IListOutput* list) { m_list = list; }
    void SetStatusWindow(ITextLine* status) { m_status = status; }
    // The columns of the range's scan, and the rows of the list deleted.
    void Reset(const CDBScanRange& range);
    // Starts the first look-up; when it cannot start, the failure is shown and OnFinished
    // follows.
    void Go();
    // Ends the scan: the pending look-up is cancelled, the rows found so far stay.
    void Cancel();
    bool IsRunning() const { return m_running; }
    // The report of the list for the range the page shows: header, scan line, heading line
    // and one line per row.
    std::string GetReportText(const CDBScanRange& range) const;

    // The scan has reached its end, or failed after its message.
    virtual void OnFinished() = 0;

private:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    void OnDBServByPort(platform::HANDLE handle, int error);
    void OnDBProtoByNumber(platform::HANDLE handle, int error);
    bool StartServiceLookUp();
    bool StartProtocolLookUp();
    void AppendRow(const std::string& first, const std::string& second, const std::string& third);
    void ShowStatus(const std::string& text);
    void Fail(const char* call, int error);

    // Not owned: the front end's list and status line, which outlive the engine (none: not shown).
    IListOutput* m_list = nullptr;
    ITextLine* m_status = nullptr;
    CDBScanRange m_range;
    bool m_running = false;
    int m_number = 0;
    int m_lastNumber = 0;
    int m_protocolToggle = 0;  // 0: the next service look-up asks for "udp", 1: for "tcp"
    platform::HANDLE m_serviceRequest = 0;
    platform::HANDLE m_protocolRequest = 0;
    platform::CServEntry m_service;
    platform::CProtoEntry m_protocol;
    std::vector<std::string> m_headings;  // of the list the run fills
};
