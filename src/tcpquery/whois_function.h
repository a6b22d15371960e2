// CWhoIsFunction: the WhoIs function of the main window: its page, its two engines (CWhoIs over
// port 43, CRdap over HTTPS) and its launcher, which runs when Go is pressed on its tab. The
// page's "Protocol" picks the engine: WhoIs asks the host given (or follows referrals); RDAP
// asks the service that the bootstrap files (setting "RDAP Bootstrap", a folder; the shipped
// copy when empty) or the override (setting "RDAP Server", a base https address) name for the
// query, and falls back to whois, saying so, when none is known; Both asks RDAP, then whois in
// the same pane. It keeps the function host it is given, which outlives it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shell/function_host.h"
#include "tcpquery/rdap.h"
#include "tcpquery/rdap_query.h"
#include "tcpquery/whois.h"
#include "tcpquery/whois_page.h"

// The RDAP engine whose completion hands the run back to the function.
class CRdapCompletion : public CRdap {
public:
    CRdapCompletion(IFunctionHost& host, std::function<void()> finished);
    void OnFinished() override;

private:
    std::function<void()> m_finished;
};

class CWhoIsFunction {
public:
    // Registers itself with the host as its WhoIs function.
    explicit CWhoIsFunction(IFunctionHost& host);

    CWhoIsPage& Page() { return m_page; }
    void Launch();

private:
    // The address of the lookup for the query, when a service is known for it.
    std::optional<CHttpsUrl> RdapUrl(const std::optional<CRdapQuery>& query) const;
    void StartRdap(const CHttpsUrl& url);
    // note: a line shown before the whois answers (why whois is asked).
    void StartWhoIs(bool clearOutput, bool headed, std::string note);
    void OnRdapFinished();
    void Stop();

    IFunctionHost& m_host;
    CWhoIsPage m_page;
    CWhoIs m_whoIs;
    CRdapCompletion m_rdap;
    bool m_whoIsNext = false;        // Both: whois follows the RDAP answer
    CTextEngine* m_last = &m_whoIs;  // the engine of the last run, for its report and code
};
