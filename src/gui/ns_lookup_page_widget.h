// CNSLookUpPageWidget: the NSLookUp page: name server and query combos with their recent lists,
// the type-of-search list, the protocol group, and behind the options toggle the three check
// boxes; shown and enabled as CNSLookUpPage's control states say.
#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

#include "dns/ns_lookup_page.h"
#include "gui/page_widget.h"

class CNSLookUpPageWidget : public CPageWidget {
public:
    CNSLookUpPageWidget(CNSLookUpPage& page, QWidget* parent);
    void Refresh() override;
    QWidget* FocusControl() const override {
        return m_page.Focus() == CFunctionPage::EFocus::kHost ? m_nameServer : m_query;
    }

private:
    // Not owned: the page model of the function's group; the main window deletes this widget
    // (UnbindPages) before the groups go. The widgets below are its children.
    CNSLookUpPage& m_page;
    QToolButton* m_options;
    QLabel* m_nameServerLabel;
    QLabel* m_queryLabel;
    QLabel* m_typeLabel;
    QComboBox* m_nameServer;
    QComboBox* m_query;
    QComboBox* m_type;
    QGroupBox* m_protocol;
    QRadioButton* m_udp;
    QRadioButton* m_tcp;
    QCheckBox* m_clearOutput;
    QCheckBox* m_verbose;
    QCheckBox* m_recursion;
};
