// The name-service functions of the main window: NSLookUp (function 4) with its page and its
// engine CMyNSLookUp, and Local Info, which puts the local host's name and addresses into the
// window's title (engine CLocalInfo). InstallNSLookUp gives them to the main window.
#pragma once

#include "dns/ns_lookup.h"
#include "dns/ns_lookup_page.h"
#include "shell/tarnwick_dlg.h"

class CTarnwickDlg::CMyNSLookUp : public CNSLookUp {
public:
    explicit CMyNSLookUp(CTarnwickDlg& dlg) : CNSLookUp(dlg.Loop()), m_dlg(dlg) {}
    void OnFinished() override;

private:
    CTarnwickDlg& m_dlg;
};

class CTarnwickDlg::CLocalInfo : public CNSLookUp {
public:
    explicit CLocalInfo(CTarnwickDlg& dlg) : CNSLookUp(dlg.Loop()), m_dlg(dlg) {}
    void OnFinished() override;

private:
    CTarnwickDlg& m_dlg;
};

class CNSLookUpGroup : public CFunctionGroup {
public:
    explicit CNSLookUpGroup(CTarnwickDlg& dlg);

    // The launchers: Go on the NSLookUp tab, and Local Info at the end of start-up.
    void NSLookUp();
    void LocalInfo();

    CNSLookUpPage& Page() { return m_page; }
    CNSLookUp& Engine() { return m_nsLookUp; }
    CNSLookUp& LocalInfoEngine() { return m_localInfo; }

private:
    CTarnwickDlg& m_dlg;
    CNSLookUpPage m_page;
    CTarnwickDlg::CMyNSLookUp m_nsLookUp;
    CTarnwickDlg::CLocalInfo m_localInfo;
};

void InstallNSLookUp(CTarnwickDlg& dlg);
