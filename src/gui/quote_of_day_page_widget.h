// CQuoteOfDayPageWidget: the Quote Of The Day page: host combo with its recent list and "Clear
// Output", bound to CQuoteOfDayPage.
#pragma once

#include "gui/page_widget.h"
#include "tcpquery/quote_of_day_page.h"

class CQuoteOfDayPageWidget : public CPageWidget {
public:
    CQuoteOfDayPageWidget(CQuoteOfDayPage& page, QWidget* parent);
    void Refresh() override;
    QWidget* FocusControl() const override { return m_host; }

private:
    // Not owned: the page model of the function's group; the main window deletes this widget
    // (UnbindPages) before the groups go. The widgets below are its children.
    CQuoteOfDayPage& m_page;
    QComboBox* m_host;
    QCheckBox* m_clearOutput;
};
