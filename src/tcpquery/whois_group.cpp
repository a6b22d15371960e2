/*
 * Launches a whois or RDAP lookup from the page's fields and reports back to the function host.
 * WhoIs checks the fields and picks the engine; when both protocols are asked, OnRdapFinished
 * starts whois after RDAP has ended. m_last names the engine whose report and error code the host
 * gets, and m_whoIsNext holds the pending second half, so both must be set before an engine
 * starts.
 */
#include "tcpquery/whois_group.h"

#include "foundation/program_trace.h"
#include "platform/shipped_data.h"
#include "tcpquery/host_port.h"
#include "tcpquery/rdap_bootstrap.h"

namespace {

constexpr int kWhoIsPort = 43;
constexpr char kSection[] = "WhoIs";
enum EProtocol { kWhoIsOnly = 0, kRdap = 1, kBoth = 2 };

}  // namespace

CRdapCompletion::CRdapCompletion(IFunctionHost& host, std::function<void()> finished)
    : CRdap(host.Loop()), m_finished(std::move(finished)) {}

void CRdapCompletion::OnFinished() {
    WriteTrace("CTarnwickDlg::CRdap::OnFinished()");
    m_finished();
}

CWhoIsGroup::CWhoIsGroup(IFunctionHost& host)
    : m_host(host),
      m_page(host.Settings(), host.HostInput()),
      m_whoIs(host),
      m_rdap(host, [this] { OnRdapFinished(); }) {
    // These callbacks read m_last when called, so they follow whichever engine ran last. They
    // capture this, so the object must stay in place while the host can call them.
    IFunctionHost::CFunction function{&m_page, [this] { WhoIs(); }, [this] { Stop(); },
                                      [this] { return m_last->GetReportText(); },
                                      [this] { return m_last->GetLastErrorCode(); }};
    function.answerJson = [this] { return m_askedRdap ? m_rdap.AnswerJson() : std::string(); };
    host.SetFunction(IFunctionHost::kWhoIs, std::move(function));
}

void CWhoIsGroup::WhoIs() {
    WriteTrace("CTarnwickDlg::WhoIs()");
    OpenLaunch(m_host, IFunctionHost::kWhoIs, m_page);
    CWhoIsPage::CValues& fields = m_page.Fields();
    // A chain of referrals and an RDAP lookup find their servers by themselves.
    const bool hostOptional = fields.followReferrals || fields.protocol != kWhoIsOnly;
    // An empty host passes only where it is optional; a host that was typed is checked in every
    // mode. A refused launch returns before the recent lists change or the function begins.
    if (!(hostOptional && fields.host.empty()) &&
        (!HostEntered(m_host, fields.host) ||
         !HostPortValid(m_host, SplitHostPort(fields.host, kWhoIsPort)))) {
        return;
    }
    if (!fields.host.empty()) m_page.RecentHosts().Add(fields.host);
    m_page.RecentQueries().Add(fields.query);
    m_page.OnShow();
    m_host.BeginFunction();
    m_askedRdap = false;
    if (fields.protocol == kWhoIsOnly) {
        StartWhoIs(fields.clearOutput, fields.followReferrals, "");
        return;
    }
    const std::optional<CRdapQuery> query = ClassifyRdapQuery(fields.query);
    if (const std::optional<CHttpsUrl> url = RdapUrl(query)) {
        m_whoIsNext = fields.protocol == kBoth;
        m_askedRdap = true;
        StartRdap(*url);
        return;
    }
    // A query that could not be classified gives "[No RDAP service is known for the query]";
    // otherwise its kind and text are named.
    const std::string what =
        query ? std::string(RdapKindName(query->kind)) + " " + query->text : "query";
    StartWhoIs(fields.clearOutput, true, "[No RDAP service is known for the " + what + "]");
}

// The "RDAP Server" setting wins over the bootstrap folder. No value means an unclassified query,
// no known server or an address that ReadHttpsUrl does not accept, and whois is then asked
// instead.
std::optional<CHttpsUrl> CWhoIsGroup::RdapUrl(const std::optional<CRdapQuery>& query) const {
    if (!query) return std::nullopt;
    CSettings& settings = m_host.Settings();
    std::string server = settings.GetText(kSection, "RDAP Server");
    if (server.empty()) {
        std::string folder = settings.GetText(kSection, "RDAP Bootstrap");
        if (folder.empty()) folder = platform::ShippedDataFolder() + "rdap";
        server = CRdapBootstrap::FromFolder(folder).ServerFor(*query);
    }
    if (server.empty()) return std::nullopt;
    // The path is simply appended, so a base ending in "rdap" must become "rdap/" first.
    if (server.back() != '/') server += '/';
    return ReadHttpsUrl(server + query->path);
}

void CWhoIsGroup::StartRdap(const CHttpsUrl& url) {
    const CWhoIsPage::CValues& fields = m_page.Fields();
    m_rdap.SetStatusWindow(m_host.StatusLine());
    m_rdap.SetOutputPane(m_host.Outputs(IFunctionHost::kWhoIs).pane);
    m_rdap.SetQuiet(false);
    m_rdap.SetTitle("WhoIs");
    m_rdap.SetQuery(fields.query);
    m_rdap.SetUrl(url);
    m_rdap.SetTimeout(fields.timeout);
    m_rdap.SetClearOutput(fields.clearOutput);
    m_last = &m_rdap;
    m_rdap.StartRun(m_host.FileSwitches(), "WhoIs", "WhoIs");
}

void CWhoIsGroup::StartWhoIs(bool clearOutput, bool headed, std::string note, bool continues) {
    const CWhoIsPage::CValues& fields = m_page.Fields();
    // Without a host whois starts where the registries do and follows where they point.
    const bool fromRoot = fields.host.empty();
    // Starting at the root server is only useful when referrals are followed, so an empty host
    // turns following and headings on whatever the page says.
    m_whoIs.SetFollowReferrals(fields.followReferrals || fromRoot, fields.timeout);
    m_whoIs.SetHeaded(headed || fromRoot, std::move(note));
    m_last = &m_whoIs;
    StartTextQuery(m_host, m_whoIs, IFunctionHost::kWhoIs, "WhoIs",
                   SplitHostPort(fromRoot ? CWhoIsPage::RootServer() : fields.host, kWhoIsPort),
                   fields.query, m_host.Settings().GetText(kSection, "FireWall"), clearOutput,
                   continues);
}

void CWhoIsGroup::OnRdapFinished() {
    if (!m_whoIsNext) {
        m_host.FinishFunction(IFunctionHost::kWhoIs);
        return;
    }
    m_whoIsNext = false;
    // The output is not cleared, so the RDAP answer stays above the whois one.
    StartWhoIs(false, true, "", true);
}

void CWhoIsGroup::Stop() {
    // Cleared before cancelling, because the end of the RDAP run leads to OnRdapFinished, which
    // would otherwise start whois.
    m_whoIsNext = false;
    m_rdap.Cancel();
    m_whoIs.Cancel();
}
