// CWhoIsGroup: the WhoIs function of the main window: its page, its two engines (CWhoIs over
// port 43, CRdap over HTTPS) and its launcher, which runs when Go is pressed on its tab. The
// page's "Protocol" picks the engine: WhoIs asks the host given (or follows referrals); RDAP
// asks the service that the bootstrap files (setting "RDAP Bootstrap", a folder; the shipped
// copy when empty) or the override (setting "RDAP Server", a base https address) name for the
// query, and falls back to whois, saying so, when none is known; Both asks RDAP, then whois in
// the same pane. It keeps the function host it is given, which outlives it.
// Every class here keeps the main window (IFunctionHost) it serves: the window owns the group and
// outlives it and its engines. The RDAP engine's completion callback captures the group that owns
// that engine.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shell/function_host.h"
#include "tcpquery/rdap.h"
#include "tcpquery/rdap_query.h"
#include "tcpquery/tcp_query_group.h"
#include "tcpquery/whois_page.h"
#include "tcpquery/whois_socket.h"

// The RDAP engine whose completion hands the run back to the function.
class CRdapCompletion : public CRdap {
public:
    CRdapCompletion(IFunctionHost& host, std::function<void()> finished);
    void OnFinished() override;

private:
    std::function<void()> m_finished;
};

class CWhoIs : public CTCPQueryCompletion<CWhoIsSocket> {
public:
    explicit CWhoIs(IFunctionHost& host)
        : CTCPQueryCompletion(host, IFunctionHost::kWhoIs, "CTarnwickDlg::CWhoIs::OnFinished()") {}
};

class CWhoIsGroup : public CFunctionGroup {
public:
    // Registers itself with the host as its WhoIs function.
    explicit CWhoIsGroup(IFunctionHost& host);

    CWhoIsPage& WhoIsPage() { return m_page; }
    // The launcher.
    void WhoIs();

private:
    // The address of the lookup for the query, when a service is known for it.
    std::optional<CHttpsUrl> RdapUrl(const std::optional<CRdapQuery>& query) const;
    void StartRdap(const CHttpsUrl& url);
    // note: a line shown before the whois answers (why whois is asked); continues: after the
    // RDAP answer, in the same files.
    void StartWhoIs(bool clearOutput, bool headed, std::string note, bool continues = false);
    void OnRdapFinished();
    void Stop();

    IFunctionHost& m_host;
    CWhoIsPage m_page;
    CWhoIs m_whoIs;
    CRdapCompletion m_rdap;
    bool m_whoIsNext = false;        // Both: whois follows the RDAP answer
    bool m_askedRdap = false;        // the last run asked an RDAP service
    // One of this group's own engines.
    CTextEngine* m_last = &m_whoIs;  // the engine of the last run, for its report and code
};
