// CDBScanner: the DBScanner function (index 8). It lists what the system's protocol and
// service databases (/etc/protocols, /etc/services and whatever else the name service
// switch reads) know: every protocol number from 0 to 255, or every port of the page's
// range asked first for "udp" and then for "tcp". One look-up is pending at a time, through
// the loop's resolver; its completion reaches this group's own window as message 0x8007
// (service) or 0x8008 (protocol) and counts only when it carries the pending handle.
#pragma once

#include <string>
#include <vector>

#include "dbscan/db_scanner_page.h"
#include "platform/resolver.h"
#include "platform/window.h"
#include "shell/tarnwick_dlg.h"

class CDBScanner : public CFunctionGroup, public platform::CWindow {
public:
    static constexpr platform::UINT WM_DB_SERVBYPORT = 0x8007;
    static constexpr platform::UINT WM_DB_PROTOBYNUMBER = 0x8008;

    explicit CDBScanner(CTarnwickDlg& dlg);
    ~CDBScanner() override;

    // The launcher: Go on the DBScanner tab.
    void DBScanner();
    // The scanner's own part of Stop (the main window's idle state comes first).
    void StopDBScanner();
    // The report of the list: header, scan line, heading line and one line per row.
    std::string GetDBScannerReport() const;

    CDBScannerPage& Page() { return m_page; }
    bool IsRunning() const { return m_running; }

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
    IListOutput* List() const;

    CTarnwickDlg& m_dlg;
    CDBScannerPage m_page;
    bool m_running = false;
    bool m_serviceScan = false;
    int m_number = 0;
    int m_lastNumber = 0;
    int m_protocolToggle = 0;  // 0: the next service look-up asks for "udp", 1: for "tcp"
    platform::HANDLE m_serviceRequest = 0;
    platform::HANDLE m_protocolRequest = 0;
    platform::CServEntry m_service;
    platform::CProtoEntry m_protocol;
    std::vector<std::string> m_headings;  // of the list the run fills
};
