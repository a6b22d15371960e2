// IMainView: what the main window's logic asks of the window it shows, so that
// the same core drives the Qt window and the headless front end.
#pragma once

#include <string_view>

class IMainView {
public:
    // Busy: Go disabled, Stop enabled, the lists disabled, the animation running.
    virtual void ShowBusy(bool busy) = 0;
    // Shows the output of one function (its list or pane) and hides the others.
    virtual void ShowOutput(int index) = 0;
    // The output area below the tabs is shown from the first run until Clear.
    virtual void ShowExpanded(bool expanded) = 0;
    virtual void SelectTab(int index) = 0;
    virtual void SetTitle(std::string_view title) = 0;
    virtual bool IsHiddenInTray() const = 0;
    // Shows the window again when it is hidden in the tray and brings it to the foreground.
    virtual void RestoreFromTray() = 0;
    // The command line asked for a minimized start, whatever the saved placement says.
    virtual void StartMinimized() {}
    // The window is going away: the front end closes it and ends its loop.
    virtual void DestroyWindow() = 0;

protected:
    ~IMainView() = default;
};
