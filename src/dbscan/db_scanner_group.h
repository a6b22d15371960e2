// CDBScannerGroup: the DBScanner function (index 8) of the main window: its page, its engine
// (the completion CDBScannerRun on CDBScanner) and its launcher, which runs when Go is pressed
// on the DBScanner tab. DBScanner takes no keys from a command line and has no bookmarks. Its
// Stop makes the window idle first, then cancels the scan, and ends the program when the run
// was to end it.
// Every class here keeps the main window (IFunctionHost) it serves: the window owns the group and
// outlives it and its engine.
#pragma once

#include <string>

#include "dbscan/db_scanner.h"
#include "dbscan/db_scanner_page.h"
#include "shell/function_host.h"

class CDBScannerRun : public CDBScanner {
public:
    explicit CDBScannerRun(IFunctionHost& host) : CDBScanner(host.Loop()), m_host(host) {}
    // The end of the scan is the Stop command.
    void OnFinished() override { m_host.Stop(); }

private:
    IFunctionHost& m_host;
};

class CDBScannerGroup : public CFunctionGroup {
public:
    explicit CDBScannerGroup(IFunctionHost& host);

    // The launcher: Go on the DBScanner tab.
    void DBScanner();
    // The scanner's part of Stop (the main window's idle state comes first).
    void StopDBScanner();
    // The report of the list for the range the page shows.
    std::string GetDBScannerReport() const;

    CDBScannerPage& Page() { return m_page; }
    bool IsRunning() const { return m_engine.IsRunning(); }

private:
    CDBScanRange Range() const;

    IFunctionHost& m_host;
    CDBScannerPage m_page;
    CDBScannerRun m_engine;
};
