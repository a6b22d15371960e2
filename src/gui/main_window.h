// CMainWindow: the program's one top-level window. It shows what CTarnwickDlg decides: the tabs
// of the nine functions with their pages, Go, Stop and Clear, the animation while a function
// runs, the status lights, the outputs below the tabs (shown from the first run until Clear),
// the status line, the title and the menu bar. It owns the widgets of every output and gives them
// to the main window's logic; its keys go through CKeyMap first.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <array>
#include <map>
#include <memory>

#include "gui/dial_up_view.h"
#include "gui/dialog_commands.h"
#include "gui/latency_chart_pane.h"
#include "gui/output_window.h"
#include "gui/page_widget.h"
#include "gui/qt_outputs.h"
#include "gui/tray_icon.h"
#include "shell/main_commands.h"
#include "shell/main_menu.h"
#include "shell/main_view.h"
#include "shell/tarnwick_dlg.h"

class COutputCommandsView;
class CMailGroup;

class CMainWindow : public QMainWindow, public IMainView, public IOutputWindow {
    Q_OBJECT
public:
    CMainWindow();
    ~CMainWindow() override;

    // The outputs of the nine functions and the status line, given to the window's logic before
    // the function groups are made.
    std::array<IFunctionHost::COutputs, IFunctionHost::kFunctionCount> Outputs() const;
    ITextLine* StatusLine() const { return m_statusLine.get(); }
    // After the groups: the page widgets bound to their models, the menus (mail: the mail
    // group, none without one).
    void BindPages(CTarnwickDlg& dlg, CMainCommands& commands, const CInstalledGroups& groups);
    // Before the window's logic goes: the page widgets go first, since they watch the pages.
    void UnbindPages();
    // The window shown as the stored placement says (brought onto a screen).
    void ShowAtStart();
    // The animation and the status lights shown or left out as the settings say (at the start
    // and when the Settings sheet has closed).
    void ApplyShownOptions();
    CDialogCommands& Dialogs() { return *m_dialogs; }
    // Go, Stop and the menu items as the window's state says.
    void UpdateCommands() override;

    // IMainView
    void ShowBusy(bool busy) override;
    void ShowOutput(int index) override;
    void ShowExpanded(bool expanded) override;
    void SelectTab(int index) override;
    void SetTitle(std::string_view title) override;
    bool IsHiddenInTray() const override { return m_hiddenInTray; }
    void StartMinimized() override { m_startMinimized = true; }
    void DestroyWindow() override;

    // IOutputWindow (PageWidget, List and Pane below)
    QWidget* Widget() override { return this; }

    // The tray: a minimized window hides in it while "Minimize To Tray" is on and the desktop
    // has a tray; otherwise it minimizes as any window. RestoreFromTray shows a hidden window
    // again and brings it to the front. ApplyMinimizeToTray follows the option (the Settings
    // sheet closes): the icon comes or goes, and a window hidden in the tray is shown again.
    void HideToTray();
    void RestoreFromTray() override;
    void ApplyMinimizeToTray(bool on);
    CTrayIcon* Tray() const { return m_tray.get(); }
    // The dial items and the progress window of a dial; none before BindPages.
    CDialUpView* DialUp() const { return m_dialUp.get(); }
    // The mail checker grays "Check for Mail" while a pass runs.
    void EnableCheckMail(bool enabled);

    // For the tests and the screenshots.
    QTabBar* Tabs() const { return m_tabs; }
    QPushButton* GoButton() const { return m_go; }
    QPushButton* StopButton() const { return m_stop; }
    QPushButton* ClearButton() const { return m_clear; }
    CPageWidget* PageWidget(int index) const override { return m_pageWidgets.at(index); }
    CListView* List(int index) const override;
    CTextPaneView* Pane(int index) const override;
    CTextLineLabel* Statistics(int index) const;
    QAction* Action(CMainMenu::ECommand command) const;
    COutputCommandsView& OutputCommands() const { return *m_outputCommands; }
    const CStatusLine& Status() const { return *m_statusLine; }
    bool IsExpanded() const { return !m_output->isHidden(); }
    // The placement as it would be stored now.
    CWindowPlacement Placement() const;
    // Ends the window as File > Exit does (a signal asks the program to end).
    void Exit() { OnCommand(CMainMenu::kExit); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenus();
    void OnCommand(CMainMenu::ECommand command);
    void OnTrayCommand(int command);
    void ShowStatusLights();
    void ApplyHeight();
    std::array<std::vector<int>, CTarnwickDlg::kFunctionCount> ColumnWidths() const;

    // Not owned: the window's logic, the session's commands and the mail group, set by BindPages
    // and cleared by UnbindPages before they go. The widgets below are children of the window.
    CTarnwickDlg* m_dlg = nullptr;
    CMainCommands* m_commands = nullptr;
    CMailGroup* m_mail = nullptr;
    int m_lightsChanged = 0;
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    QPushButton* m_go;
    QPushButton* m_stop;
    QPushButton* m_clear;
    QLabel* m_animation;
    QTimer m_animationTimer;
    int m_animationFrame = 0;
    QWidget* m_lights;
    std::array<QLabel*, 3> m_lightLabels{};
    QWidget* m_top;
    QStackedWidget* m_output;
    std::array<QWidget*, CTarnwickDlg::kFunctionCount> m_outputPages{};
    std::array<CListView*, CTarnwickDlg::kFunctionCount> m_lists{};
    std::array<CTextPaneView*, CTarnwickDlg::kFunctionCount> m_panes{};
    std::array<CTextLineLabel*, CTarnwickDlg::kFunctionCount> m_statistics{};
    // Beside the Ping and TraceRoute lists: the chart of a kept run.
    std::array<CLatencyChartPane*, CTarnwickDlg::kFunctionCount> m_charts{};
    std::array<CPageWidget*, CTarnwickDlg::kFunctionCount> m_pageWidgets{};
    std::unique_ptr<CStatusLine> m_statusLine;
    // Owned: made in BindPages, deleted in UnbindPages.
    COutputCommandsView* m_outputCommands = nullptr;
    std::map<CMainMenu::ECommand, QAction*> m_actions;
    std::unique_ptr<CDialogCommands> m_dialogs;
    std::unique_ptr<CTrayIcon> m_tray;
    std::unique_ptr<CDialUpView> m_dialUp;
    bool m_minimizeToTray = false;
    bool m_hiddenInTray = false;
    bool m_startMinimized = false;
    bool m_destroyed = false;
    bool m_applyingHeight = false;
};
