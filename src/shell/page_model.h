// CPageModel: what every function page model keeps: its settings, the host input options the
// page follows, the fields and, apart from them, what the controls show, as
// on the page: the store request copies the controls into the fields, the show request the
// fields into the controls. Also whether the page is enabled and which control has the focus.
#pragma once

#include "foundation/host_input.h"
#include "foundation/settings.h"
#include "shell/function_page.h"

template <typename TValues>
class CPageModel : public CFunctionPage {
public:
    enum class EFocus { kNone, kHost, kQuery };

    TValues& Fields() { return m_fields; }
    const TValues& Controls() const { return m_controls; }
    // What a view writes as the user edits a control; the page emits nothing for it.
    TValues& EditControls() { return m_controls; }
    bool IsEnabled() const { return m_enabled; }
    EFocus Focus() const { return m_focus; }
    void Enable(bool enabled) override { m_enabled = enabled; }

protected:
    CPageModel(CSettings& settings, const CHostInputOptions& hostInput)
        : m_settings(settings), m_hostInput(hostInput) {}

    CSettings& m_settings;
    const CHostInputOptions& m_hostInput;
    TValues m_fields{};
    TValues m_controls{};
    bool m_enabled = true;
    EFocus m_focus = EFocus::kNone;
};
