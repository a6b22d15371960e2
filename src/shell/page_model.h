// CPageModel: what every function page model keeps and how it tells its view: its settings,
// the host input options it follows, the fields and, apart from them, what the controls show,
// as on the page: the store request copies the controls into the fields, the show request the
// fields into the controls. Also whether the page is enabled, which control has the focus and,
// for pages whose controls come and go, the state of each control (TStates).
//
// Every public operation of a page runs in a change scope: when it ends, Changed() is emitted
// once if the controls, their states, the enabling or the focus differ from its start, or the
// page asked for the focus. A view writes the user's edits through EditControls(), which emits
// nothing; a handler that takes the user's edit as its argument writes it before its scope, so
// only what the page changes itself is told. The recent lists change only in a launcher, which
// then begins the run: the pages are disabled, and that is told.
#pragma once

#include "foundation/host_input.h"
#include "foundation/settings.h"
#include "shell/function_page.h"

// The states of a page whose controls are always shown and enabled with the page.
struct CNoControlStates {
    bool operator==(const CNoControlStates&) const = default;
};

template <typename TValues, typename TStates = CNoControlStates>
class CPageModel : public CFunctionPage {
public:
    TValues& Fields() { return m_fields; }
    const TValues& Fields() const { return m_fields; }
    const TValues& Controls() const { return m_controls; }
    // What a view writes as the user edits a control; the page emits nothing for it.
    TValues& EditControls() { return m_controls; }
    const TStates& ControlStates() const { return m_states; }
    bool IsEnabled() const { return m_enabled; }
    EFocus Focus() const { return m_focus; }
    bool FocusAsked() const override { return m_focusAsked; }
    bool FocusSelectsText() const override { return m_focusSelects; }
    void FocusRefused(EFocus control) override {
        CChangeScope scope(*this);
        SetFocus(control);
    }
    void Enable(bool enabled) override {
        CChangeScope scope(*this);
        m_enabled = enabled;
    }

protected:
    CPageModel(CSettings& settings, const CHostInputOptions& hostInput)
        : m_settings(settings), m_hostInput(hostInput) {}

    // Emits Changed() at the end of the outermost scope when what a view shows has changed.
    class CChangeScope {
    public:
        explicit CChangeScope(CPageModel& page) : m_page(page), m_outermost(page.m_depth++ == 0) {
            if (!m_outermost) return;
            m_controls = page.m_controls;
            m_states = page.m_states;
            m_enabled = page.m_enabled;
            m_focus = page.m_focus;
            page.m_focusAsked = false;
        }
        ~CChangeScope() {
            --m_page.m_depth;
            if (!m_outermost) return;
            if (m_page.m_focusAsked || !(m_controls == m_page.m_controls) ||
                !(m_states == m_page.m_states) || m_enabled != m_page.m_enabled ||
                m_focus != m_page.m_focus) {
                m_page.Changed().Emit();
            }
        }
        CChangeScope(const CChangeScope&) = delete;
        CChangeScope& operator=(const CChangeScope&) = delete;

    private:
        // The page model whose change this scope spans; the scope lives on the stack inside one of
        // its calls.
        CPageModel& m_page;
        bool m_outermost;
        TValues m_controls{};
        TStates m_states{};
        bool m_enabled = true;
        EFocus m_focus = EFocus::kNone;
    };

    // The keyboard focus goes to the control; the view is told even when it was there.
    // selectText: its text is selected (a request of the page's own), or the caret stays.
    void SetFocus(EFocus focus, bool selectText = true) {
        m_focus = focus;
        m_focusAsked = true;
        m_focusSelects = selectText;
    }

    // Not owned: the application object's settings and the main window's host input options, both
    // outliving every page.
    CSettings& m_settings;
    const CHostInputOptions& m_hostInput;
    TValues m_fields{};
    TValues m_controls{};
    TStates m_states{};
    bool m_enabled = true;

private:
    EFocus m_focus = EFocus::kNone;
    int m_depth = 0;
    bool m_focusAsked = false;
    bool m_focusSelects = false;
};
