// CNSLookUpPage: the model of the NSLookUp page. It holds the page's fields, what its controls
// show (text, shown, enabled), the two recent lists, and the rules between them: the store, show
// and after-run requests, the enable operation with its two views (main and options), the
// protocol forced by the type of search, and the smart splitting of typed addresses. It reads
// the section "Name Server LookUp" when it is made and writes it back when it goes.
#pragma once

#include <string>
#include <string_view>

#include "bookmarks/parameter_string.h"
#include "foundation/recent_list.h"
#include "shell/function_page.h"

class CSettings;
class CTarnwickDlg;

class CNSLookUpPage : public CFunctionPage {
public:
    static constexpr char kSection[] = "Name Server LookUp";

    struct CFields {
        std::string nameServer;
        std::string query;
        std::string typeOfSearch;  // a text of the search-type table; "" none selected
        int protocol = 0;          // 0 UDP, 1 TCP
        bool optionsView = false;
        bool clearOutput = true;
        bool verbose = true;
        bool recursionDesired = true;
        bool operator==(const CFields&) const = default;
    };
    struct CControl {
        bool shown = true;
        bool enabled = true;
    };
    // What the controls show; the front end binds its widgets to it.
    struct CControls {
        CFields values;
        CControl optionsToggle, labels, nameServer, query, typeList, protocol;
        CControl clearOutput, verbose, recursionDesired;
    };

    CNSLookUpPage(CSettings& settings, const CTarnwickDlg& dlg);
    ~CNSLookUpPage() override;
    CNSLookUpPage(const CNSLookUpPage&) = delete;
    CNSLookUpPage& operator=(const CNSLookUpPage&) = delete;

    void OnStore() override;
    void OnShow() override;
    void OnAfterRun() override;
    void Enable(bool enabled) override;
    void ReadCommandLine(const std::string& parameters) override;
    std::string GetParameterString() override;
    // The query is emptied after a store request, so the name server keeps what was typed.
    void ClearHostFields() override {
        OnStore();
        m_fields.query.clear();
    }
    void ClearRecentLists() override {
        m_queryRecent.Clear();
        m_nameServerRecent.Clear();
    }

    // The user's actions on the controls.
    void OnTypeSelected(std::string_view text);
    void OnOptionsToggled();
    void OnQueryEdited(std::string_view text);
    void OnNameServerEdited(std::string_view text);

    CFields& Fields() { return m_fields; }
    CControls& Controls() { return m_controls; }
    CRecentList& QueryRecent() { return m_queryRecent; }
    CRecentList& NameServerRecent() { return m_nameServerRecent; }
    // Whether the keyboard focus was last put on the query combo.
    bool QueryHasFocus() const { return m_queryFocus; }
    // The index of a type text in the search-type table; 0 for a text outside it.
    static int TypeIndex(std::string_view text);

private:
    void ShowFields();
    void SplitAddress(std::string& field);
    CNSLookUpParameters Parameters() const;

    CSettings& m_settings;
    const CTarnwickDlg& m_dlg;
    CFields m_fields;
    CControls m_controls;
    CRecentList m_queryRecent;
    CRecentList m_nameServerRecent;
    bool m_queryFocus = false;
};
