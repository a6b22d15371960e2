// Test aid for the tests of pages and launchers: a main window without widgets, with a settings
// file of its own and a view that records what the window asks of it.
#pragma once

#include "foundation/settings.h"
#include "platform/event_loop.h"
#include "platform/settings_store.h"
#include "platform/test_support.h"
#include "shell/tarnwick_dlg.h"
#include "shell/test_main_view.h"

struct CDlgTestScope {
    platform::CTempFolder folder{"tarnwick-dlg-"};
    platform::CSettingsStore store{folder.Path() + "/Tarnwick.conf"};
    CSettings settings{store};
    platform::CEventLoop loop;
    CQuietView view;
    CTarnwickDlg dlg{loop, view, settings};
};
