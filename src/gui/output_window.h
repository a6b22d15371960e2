// IOutputWindow: what the output commands need of the window that holds them: the window as the
// parent of their dialogs, the page widgets, result lists and panes of the functions, and a call
// after a command so that Go, Stop and the menu items follow. The main window implements it.
#pragma once

class QWidget;
class CListView;
class CPageWidget;
class CTextPaneView;

class IOutputWindow {
public:
    virtual QWidget* Widget() = 0;
    virtual CPageWidget* PageWidget(int index) const = 0;
    virtual CListView* List(int index) const = 0;
    virtual CTextPaneView* Pane(int index) const = 0;
    virtual void UpdateCommands() = 0;

protected:
    ~IOutputWindow() = default;
};
