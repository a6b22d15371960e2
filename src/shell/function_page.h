// CFunctionPage: the model behind one function's page. The main window talks
// to every page through the same requests: store (controls into fields,
// clamped), show (fields clamped and shown), after run (store, refill an empty
// host from the recent list, focus), enable, the page's command-line keys
// and its parameter string. Every page model is a CPageModel (page_model.h).
#pragma once

#include <string>
#include <string_view>

#include "foundation/change_signal.h"

class CFunctionPage {
public:
    // The control a page puts the keyboard focus on: kHost is the host, server or address
    // combo of the page, kQuery NSLookUp's query combo, the last three DBScanner's controls.
    enum class EFocus { kNone, kHost, kQuery, kScanProtocols, kStartWithService, kEndWithService };
    // Whether a control is shown and, when shown, enabled (for the pages whose controls
    // come and go with an options view or a choice).
    struct CControlState {
        bool shown = true;
        bool enabled = true;
        bool operator==(const CControlState&) const = default;
    };

    virtual ~CFunctionPage() = default;

    virtual void OnStore() = 0;
    virtual void OnShow() = 0;
    virtual void OnAfterRun() = 0;
    virtual void Enable(bool enabled) = 0;
    // Reads the function's keys of a parameter string into the fields; an
    // absent key leaves its field as it was.
    virtual void ReadCommandLine(const std::string& parameters) = 0;
    // The page's bookmark string: the store request, then the fields written as the
    // function's parameter string. DBScanner has no bookmarks: empty.
    virtual std::string GetParameterString() { return {}; }
    // The clock of a page that shows one (the Time page), which the main window keeps current
    // while its tab is shown; the other pages have none.
    virtual void SetClockText(std::string_view text) { (void)text; }
    // Clear empties the host fields (and the query fields that go with them) of the pages that
    // have them; the main window then sends the show request.
    virtual void ClearHostFields() {}
    // "Use in" and "Paste in": the text goes into the page's host, name-server or address-range
    // field as if typed there in place of what it held (UseAsQueryIn: the query field of
    // Finger, WhoIs and NSLookUp), and the view is told. DBScanner takes none.
    virtual void UseIn(std::string text) { (void)text; }
    virtual void UseAsQueryIn(std::string text) { (void)text; }
    // Clear Recent List empties the drop-down lists of the page's host, query, name-server and
    // range fields (the fields keep their texts); DBScanner has none.
    virtual void ClearRecentLists() {}

    // Whether the operation that emitted Changed() asked for the keyboard focus (Focus() of the
    // page model tells where), and whether the control's text is then selected so that typing
    // replaces it: a request of the page's own (after a run, on a tab change, after a refused
    // launch) selects; the move to the host while the user types a query does not.
    virtual bool FocusAsked() const { return false; }
    virtual bool FocusSelectsText() const { return false; }
    // A launcher refused what the control holds (an empty host, an empty query): the focus
    // goes to it, with its text selected.
    virtual void FocusRefused(EFocus control) { (void)control; }

    // Emitted when what the page's controls show, its enabling or its focus has changed, and
    // whenever the page asks for the focus, so a view bound to the page can show it again.
    CChangeSignal& Changed() { return m_changed; }

private:
    CChangeSignal m_changed;
};
