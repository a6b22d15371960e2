// The name-service functions of the main window: NSLookUp (function 4) with its page and its
// engine CMyNSLookUp, and Local Info, which puts the local host's name and addresses into the
// window's title (engine CLocalInfo). The group gives them to the main window when it is made.
// Every class here keeps the main window (IFunctionHost) it serves: the window owns the group and
// outlives it and its engines.
#pragma once

#include "dns/ns_lookup.h"
#include "dns/ns_lookup_page.h"
#include "shell/function_host.h"

class CMyNSLookUp : public CNSLookUp {
public:
    explicit CMyNSLookUp(IFunctionHost& host) : CNSLookUp(host.Loop()), m_host(host) {}
    void OnFinished() override;

private:
    IFunctionHost& m_host;
};

class CLocalInfo : public CNSLookUp {
public:
    explicit CLocalInfo(IFunctionHost& host) : CNSLookUp(host.Loop()), m_host(host) {}
    void OnFinished() override;

protected:
    // The start-up's Local Info waits for no one: a failure goes to the title and the status
    // line.
    void LocalInfoFailed(std::string_view call, int error) override;

private:
    IFunctionHost& m_host;
    std::string m_failure;
};

class CNSLookUpGroup : public CFunctionGroup {
public:
    explicit CNSLookUpGroup(IFunctionHost& host);

    // The launchers: Go on the NSLookUp tab, and Local Info at the end of start-up.
    void NSLookUp();
    void LocalInfo();

    CNSLookUpPage& Page() { return m_page; }
    CNSLookUp& Engine() { return m_nsLookUp; }
    CNSLookUp& LocalInfoEngine() { return m_localInfo; }

private:
    IFunctionHost& m_host;
    CNSLookUpPage m_page;
    CMyNSLookUp m_nsLookUp;
    CLocalInfo m_localInfo;
};
