// CWhoIsPageWidget: the WhoIs page: host and query combos, each with its recent list, and
// the Protocol choice, "Clear Output" and "Follow Referrals", bound to CWhoIsPage.
#pragma once

#include "gui/page_widget.h"
#include "tcpquery/whois_page.h"

class CWhoIsPageWidget : public CPageWidget {
public:
    CWhoIsPageWidget(CWhoIsPage& page, QWidget* parent);
    void Refresh() override;
    QWidget* FocusControl() const override { return m_host; }

private:
    // Not owned: the page model of the function's group; the main window deletes this widget
    // (UnbindPages) before the groups go. The widgets below are its children.
    CWhoIsPage& m_page;
    QComboBox* m_host;
    QComboBox* m_query;
    QCheckBox* m_clearOutput;
    QCheckBox* m_followReferrals;
    QComboBox* m_protocol;
};
