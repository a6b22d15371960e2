#include "gui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "dbscan/db_scanner.h"
#include "dns/ns_lookup_page.h"
#include "gui/bookmarks_window.h"
#include "gui/db_scanner_page_widget.h"
#include "gui/finger_page_widget.h"
#include "gui/icmp_page_widget.h"
#include "gui/net_scanner_page_widget.h"
#include "gui/output_commands_view.h"
#include "gui/ns_lookup_page_widget.h"
#include "gui/quote_of_day_page_widget.h"
#include "gui/time_page_widget.h"
#include "gui/whois_page_widget.h"
#include "icmp/ping_page.h"
#include "icmp/trace_route_page.h"
#include "mail/mail_group.h"
#include "netscan/net_scanner_page.h"
#include "shell/key_map.h"
#include "shell/list_columns.h"
#include "tcpquery/finger_page.h"
#include "tcpquery/quote_of_day_page.h"
#include "tcpquery/whois_page.h"
#include "timesync/time_page.h"

// The pictures are in the library's resources, which a program linking it statically must load.
static void LoadResources() {
    Q_INIT_RESOURCE(tarnwick);
}

namespace {

constexpr int kAnimationFrames = 12;
constexpr int kAnimationSize = 36;
constexpr int kLightSize = 14;

QPixmap AnimationFrame(int frame) {
    static QSvgRenderer renderer(QString(":/tarnwick/animation.svg"));
    QPixmap pixmap(kAnimationSize, kAnimationSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kAnimationSize / 2.0, kAnimationSize / 2.0);
    painter.rotate(360.0 * frame / kAnimationFrames);
    painter.translate(-kAnimationSize / 2.0, -kAnimationSize / 2.0);
    renderer.render(&painter, QRectF(0, 0, kAnimationSize, kAnimationSize));
    return pixmap;
}

CKeyMap::EKey KeyOf(int key) {
    switch (key) {
        case Qt::Key_Escape: return CKeyMap::kEscape;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return CKeyMap::kTab;
        case Qt::Key_F1: return CKeyMap::kF1;
        case Qt::Key_F3: return CKeyMap::kF3;
        case Qt::Key_F9: return CKeyMap::kF9;
        case Qt::Key_F10: return CKeyMap::kF10;
        case Qt::Key_F11: return CKeyMap::kF11;
        case Qt::Key_F12: return CKeyMap::kF12;
        case Qt::Key_S: return CKeyMap::kS;
        case Qt::Key_P: return CKeyMap::kP;
        case Qt::Key_F: return CKeyMap::kF;
        case Qt::Key_M: return CKeyMap::kM;
        case Qt::Key_D: return CKeyMap::kD;
        case Qt::Key_T: return CKeyMap::kT;
        default: return CKeyMap::kOther;
    }
}

}  // namespace

CMainWindow::CMainWindow() {
    LoadResources();
    setWindowTitle("Tarnwick");
    setWindowIcon(QIcon(":/tarnwick/tarnwick.svg"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);

    m_top = new QWidget(central);
    auto* topLayout = new QHBoxLayout(m_top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* tabArea = new QWidget(m_top);
    auto* tabLayout = new QVBoxLayout(tabArea);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    m_tabs = new QTabBar(tabArea);
    m_tabs->setAccessibleName("Functions");
    m_tabs->setDrawBase(true);
    m_tabs->setExpanding(false);
    // On a narrow screen (or a large scale) the tabs scroll rather than widen the window.
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setFocusPolicy(Qt::TabFocus);
    m_pages = new QStackedWidget(tabArea);
    m_pages->setFrameShape(QFrame::StyledPanel);
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        m_tabs->addTab(ToQt(CTarnwickDlg::TabText(index)));
    }
    tabLayout->addWidget(m_tabs);
    tabLayout->addWidget(m_pages, 1);

    auto* buttons = new QVBoxLayout;
    m_go = new QPushButton("&Go", m_top);
    m_stop = new QPushButton("&Stop", m_top);
    m_clear = new QPushButton("&Clear", m_top);
    m_go->setDefault(true);
    m_go->setAutoDefault(true);
    m_stop->setEnabled(false);
    m_animation = new QLabel(m_top);
    m_animation->setAccessibleName("Activity");
    m_animation->setAlignment(Qt::AlignCenter);
    m_animation->setPixmap(AnimationFrame(0));
    m_lights = new QWidget(m_top);
    m_lights->setAccessibleName("Status lights");
    auto* lightsLayout = new QHBoxLayout(m_lights);
    lightsLayout->setContentsMargins(0, 0, 0, 0);
    lightsLayout->setSpacing(4);
    lightsLayout->addStretch(1);
    for (QLabel*& light : m_lightLabels) {
        light = new QLabel(m_lights);
        lightsLayout->addWidget(light);
    }
    lightsLayout->addStretch(1);
    buttons->addSpacing(m_tabs->sizeHint().height());
    buttons->addWidget(m_go);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(m_animation);
    buttons->addWidget(m_lights);
    topLayout->addWidget(tabArea, 1);
    topLayout->addLayout(buttons);
    layout->addWidget(m_top);

    m_output = new QStackedWidget(central);
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        const QString name = ToQt(CTarnwickDlg::ClientName(index));
        if (CTarnwickDlg::HasList(index)) {
            auto* page = new QWidget(m_output);
            auto* pageLayout = new QVBoxLayout(page);
            pageLayout->setContentsMargins(0, 0, 0, 0);
            m_lists[index] = new CListView(name + " results", page);
            if (index == CTarnwickDlg::kPing || index == CTarnwickDlg::kTraceRoute) {
                auto* beside = new QSplitter(page);
                beside->addWidget(m_lists[index]);
                m_charts[index] = new CLatencyChartPane(*m_lists[index], name, beside);
                beside->addWidget(m_charts[index]);
                pageLayout->addWidget(beside, 1);
            } else {
                pageLayout->addWidget(m_lists[index], 1);
            }
            if (CTarnwickDlg::HasStatistics(index)) {
                m_statistics[index] = new CTextLineLabel(name + " statistics", page);
                pageLayout->addWidget(m_statistics[index]);
            }
            m_outputPages[index] = page;
        } else {
            m_panes[index] = new CTextPaneView(name + " results", m_output);
            m_outputPages[index] = m_panes[index];
        }
        m_output->addWidget(m_outputPages[index]);
    }
    m_output->hide();
    layout->addWidget(m_output, 1);
    setCentralWidget(central);

    m_statusLine = std::make_unique<CStatusLine>(*statusBar());
    statusBar()->setSizeGripEnabled(true);
    statusBar()->hide();

    connect(&m_animationTimer, &QTimer::timeout, this, [this] {
        m_animationFrame = (m_animationFrame + 1) % kAnimationFrames;
        m_animation->setPixmap(AnimationFrame(m_animationFrame));
    });
    m_animationTimer.setInterval(80);
    qApp->installEventFilter(this);
}

CMainWindow::~CMainWindow() {
    qApp->removeEventFilter(this);
}

std::array<IFunctionHost::COutputs, IFunctionHost::kFunctionCount> CMainWindow::Outputs() const {
    std::array<IFunctionHost::COutputs, IFunctionHost::kFunctionCount> outputs;
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        outputs[index] = {.list = m_lists[index],
                          .pane = m_panes[index],
                          .statistics = m_statistics[index],
                          .monitor = m_charts[index] ? &m_charts[index]->Model() : nullptr};
    }
    return outputs;
}

void CMainWindow::BindPages(CTarnwickDlg& dlg, CMainCommands& commands,
                            const CInstalledGroups& groups) {
    m_dlg = &dlg;
    m_commands = &commands;
    m_mail = groups.mail;
    auto page = [&dlg](int index) { return dlg.Page(index); };
    m_pageWidgets = {
        new CIcmpPageWidget(dynamic_cast<CIcmpPage&>(*page(CTarnwickDlg::kPing)),
                            CIcmpPageWidget::kPingFields, "&Keep Pinging", m_pages),
        new CIcmpPageWidget(dynamic_cast<CIcmpPage&>(*page(CTarnwickDlg::kTraceRoute)),
                            CIcmpPageWidget::kTraceRouteFields, "&Keep Tracing", m_pages),
        new CFingerPageWidget(dynamic_cast<CFingerPage&>(*page(CTarnwickDlg::kFinger)), m_pages),
        new CWhoIsPageWidget(dynamic_cast<CWhoIsPage&>(*page(CTarnwickDlg::kWhoIs)), m_pages),
        new CNSLookUpPageWidget(dynamic_cast<CNSLookUpPage&>(*page(CTarnwickDlg::kNSLookUp)),
                                m_pages),
        new CQuoteOfDayPageWidget(dynamic_cast<CQuoteOfDayPage&>(*page(CTarnwickDlg::kQuoteOfDay)),
                                  m_pages),
        new CTimePageWidget(dynamic_cast<CTimePage&>(*page(CTarnwickDlg::kTime)), m_pages),
        new CNetScannerPageWidget(
            dynamic_cast<CNetScannerPage&>(*page(CTarnwickDlg::kNetScanner)),
            *m_lists[CTarnwickDlg::kNetScanner], m_pages),
        new CDBScannerPageWidget(dynamic_cast<CDBScannerPage&>(*page(CTarnwickDlg::kDBScanner)),
                                 m_pages),
    };
    for (CPageWidget* widget : m_pageWidgets) m_pages->addWidget(widget);
    for (int index : {CTarnwickDlg::kPing, CTarnwickDlg::kTraceRoute}) {
        static_cast<CIcmpPageWidget*>(m_pageWidgets[index])->OnShowChart([this, index](bool on) {
            m_charts[index]->setVisible(on);
        });
    }

    std::vector<std::string> headings;
    for (const CListColumn& column : CListColumns::DBScannerColumns())
        headings.emplace_back(column.heading);
    m_lists[CTarnwickDlg::kDBScanner]->SetColumns(headings);
    for (int index : {CTarnwickDlg::kPing, CTarnwickDlg::kTraceRoute}) {
        connect(m_lists[index], &QTreeWidget::itemDoubleClicked, this, [this, index] {
            const auto& doubleClick = m_dlg->Function(index).doubleClick;
            if (doubleClick) doubleClick(m_lists[index]->SelectedRow());
        });
    }

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index != m_dlg->SelectedFunction()) m_dlg->SelectFunction(index);
    });
    connect(m_go, &QPushButton::clicked, this, [this] {
        CPageWidget* page = m_pageWidgets[m_dlg->SelectedFunction()];
        for (CNumberField* field : page->findChildren<CNumberField*>()) field->LeaveIfTyped();
        m_dlg->Go();
    });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_dlg->Stop(); });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        if (m_commands->Clear()) m_go->setFocus();
        UpdateCommands();
    });
    m_lightsChanged = dlg.StatusLights().Changed().Connect([this] { ShowStatusLights(); });
    CTrayIcon::CActions trayActions{
        .restore = [this] { RestoreFromTray(); },
        .restoreTo =
            [this](int function) { m_dlg->SelectFunction(function); },
        .command = [this](int command) { OnTrayCommand(command); },
        .pasteIn = [this](int command) { m_outputCommands->PasteIn(command); }};
    m_tray = std::make_unique<CTrayIcon>(dlg, groups.mail, std::move(trayActions));
    m_dialogs =
        std::make_unique<CDialogCommands>(this, dlg, groups, [this] { ApplyShownOptions(); });
    ApplyShownOptions();
    m_outputCommands = new COutputCommandsView(*this, dlg);
    BuildMenus();
    if (QAction* save = Action(CMainMenu::kSave)) {
        m_dialUp = std::make_unique<CDialUpView>(this, dlg, *qobject_cast<QMenu*>(save->parent()),
                                                 save);
    }
    ShowStatusLights();
    SelectTab(dlg.SelectedFunction());
    ShowOutput(dlg.SelectedFunction());
    // The page asked for the focus before it had widgets.
    m_pageWidgets[dlg.SelectedFunction()]->ApplyFocus();
    UpdateCommands();
}

void CMainWindow::ApplyShownOptions() {
    const CProgramSettings& options = m_dlg->ProgramSettings();
    m_animation->setVisible(!options.hideAnimation);
    m_lights->setVisible(!options.hideStatusLights);
    ApplyMinimizeToTray(options.minimizeToTray);
    ShowStatusLights();
}

void CMainWindow::UnbindPages() {
    for (CPageWidget*& widget : m_pageWidgets) {
        delete widget;
        widget = nullptr;
    }
    if (m_dlg) m_dlg->StatusLights().Changed().Disconnect(m_lightsChanged);
    m_dialogs.reset();
    m_dialUp.reset();
    delete m_outputCommands;
    m_outputCommands = nullptr;
    m_tray.reset();
    m_dlg = nullptr;
    m_commands = nullptr;
}

void CMainWindow::BuildMenus() {
    for (const CMainMenu::CMenu& menu : CMainMenu::Menus()) {
        QMenu* bar = menuBar()->addMenu(ToQt(menu.title));
        QMenu* submenu = nullptr;
        std::string_view submenuText;
        for (const CMainMenu::CItem& item : menu.items) {
            if (item.command == CMainMenu::kNone) {
                bar->addSeparator();
                continue;
            }
            QMenu* target = bar;
            if (!item.submenu.empty()) {
                if (item.submenu != submenuText) {
                    submenu = bar->addMenu(ToQt(item.submenu));
                    submenuText = item.submenu;
                }
                target = submenu;
            }
            const QString text = ToQt(item.text);
            QAction* action = target->addAction(text.section('\t', 0, 0));
            // The key is the window's own (CKeyMap); the menu only shows it.
            if (text.contains('\t')) {
                QString key = text.section('\t', 1);
                key.replace("CTRL-", "Ctrl+");
                action->setShortcut(QKeySequence(key));
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            const CMainMenu::ECommand command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
            m_actions[command] = action;
        }
    }
}

QAction* CMainWindow::Action(CMainMenu::ECommand command) const {
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

void CMainWindow::OnCommand(CMainMenu::ECommand command) {
    switch (command) {
        case CMainMenu::kExit:
            m_dlg->OnOK();
            break;
        case CMainMenu::kCheckForMail:
            if (m_mail) m_mail->CheckForMail();
            break;
        case CMainMenu::kNewMailDialog:
            if (m_mail) m_mail->OnNewMailDialog();
            break;
        case CMainMenu::kCompactDatabase:
            m_dlg->Database().CompactDatabase();
            break;
        case CMainMenu::kBookmarks:
        case CMainMenu::kAddToBookmarks:
            RunBookmarksCommand(this, *m_dlg, command == CMainMenu::kAddToBookmarks);
            break;
        case CMainMenu::kCopyResults: m_outputCommands->CopyResults(); break;
        case CMainMenu::kSave: m_outputCommands->Save(); break;
        case CMainMenu::kPrint: m_outputCommands->Print(); break;
        case CMainMenu::kFind: m_outputCommands->Find(); break;
        case CMainMenu::kFindNext: m_outputCommands->FindNext(); break;
        case CMainMenu::kOutputFont: m_outputCommands->OutputFont(); break;
        case CMainMenu::kClearRecentList: m_outputCommands->ClearRecentList(); break;
        default:
            // The output commands come with the windows that hold them.
            if (m_dialogs) m_dialogs->OnCommand(command);
            break;
    }
    UpdateCommands();
}

void CMainWindow::OnTrayCommand(int command) {
    const CMainMenu::ECommand menuCommand = CTrayMenu::MenuCommand(command);
    if (menuCommand != CMainMenu::kNone) {
        OnCommand(menuCommand);
    } else if (m_dialUp) {
        m_dialUp->OnCommand(command);
    }
}

void CMainWindow::EnableCheckMail(bool enabled) {
    if (m_commands) m_commands->EnableCheckMail(enabled);
    UpdateCommands();
    if (m_tray) m_tray->UpdateMenu();
}

void CMainWindow::HideToTray() {
    m_hiddenInTray = true;
    hide();
}

void CMainWindow::RestoreFromTray() {
    if (m_hiddenInTray) {
        m_hiddenInTray = false;
        showNormal();
    } else if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

void CMainWindow::ApplyMinimizeToTray(bool on) {
    m_minimizeToTray = on;
    if (!m_tray->SetPresent(on) && m_hiddenInTray) RestoreFromTray();
}

void CMainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Hidden only after the window system has finished minimizing it.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_minimizeToTray &&
        m_tray && m_tray->IsPresent()) {
        QTimer::singleShot(0, this, [this] {
            if (isMinimized() && !m_hiddenInTray) HideToTray();
        });
    }
}

void CMainWindow::UpdateCommands() {
    if (!m_dlg) return;
    m_go->setEnabled(m_commands->GoEnabled());
    m_stop->setEnabled(m_dlg->IsBusy());
    const CMainMenu::CState state = m_commands->MenuState(m_outputCommands->HasFindText());
    for (const auto& [command, action] : m_actions) {
        action->setEnabled(CMainMenu::IsEnabled(command, state));
    }
}

void CMainWindow::ShowStatusLights() {
    if (!m_dlg) return;
    const CStatusLights& lights = m_dlg->StatusLights();
    const char* files[] = {":/tarnwick/light_dark.svg", ":/tarnwick/light_active.svg",
                           ":/tarnwick/light_error.svg"};
    const qreal ratio = devicePixelRatioF();
    for (std::size_t index = 0; index < m_lightLabels.size(); ++index) {
        const CStatusLights::ELight light = CStatusLights::Lights()[index];
        QPixmap pixmap(QSize(kLightSize, kLightSize) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QSvgRenderer(QString(files[lights.State(light)]))
            .render(&painter, QRectF(0, 0, kLightSize, kLightSize));
        painter.end();
        QLabel* label = m_lightLabels[index];
        label->setPixmap(pixmap);
        label->setToolTip(ToQt(lights.Tip(light)));
        label->setAccessibleName(ToQt(CStatusLights::Name(light)));
        label->setAccessibleDescription(ToQt(lights.Tip(light)));
    }
    if (m_tray) m_tray->Update();
}

void CMainWindow::ShowBusy(bool busy) {
    if (m_tray) m_tray->Update();
    if (busy) {
        m_animationTimer.start();
    } else {
        m_animationTimer.stop();
        m_animationFrame = 0;
        m_animation->setPixmap(AnimationFrame(0));
    }
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        if (m_lists[index]) m_lists[index]->setEnabled(m_dlg->ListEnabled(index));
    }
    UpdateCommands();
}

void CMainWindow::ShowOutput(int index) {
    if (index >= 0 && index < CTarnwickDlg::kFunctionCount) m_output->setCurrentIndex(index);
    // The last step of a tab change and of the busy state: the pages are as they will stay.
    // (The keyboard focus is where the page asks for it.)
    UpdateCommands();
}

void CMainWindow::ShowExpanded(bool expanded) {
    m_output->setVisible(expanded);
    statusBar()->setVisible(expanded);
    ApplyHeight();
    UpdateCommands();
}

void CMainWindow::ApplyHeight() {
    if (isMaximized() || isFullScreen()) return;
    m_applyingHeight = true;
    if (IsExpanded()) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        resize(width(), std::max(m_commands ? m_commands->ExpandedHeight() : 420, minimumSizeHint().height()));
    } else {
        const QMargins margins = centralWidget()->layout()->contentsMargins();
        const int collapsed = m_top->sizeHint().height() + margins.top() + margins.bottom() +
                              menuBar()->sizeHint().height();
        setMinimumHeight(collapsed);
        setMaximumHeight(collapsed);
        resize(width(), collapsed);
    }
    m_applyingHeight = false;
}

void CMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!m_applyingHeight && m_commands && IsExpanded() && !isMaximized() && !isMinimized()) {
        m_commands->OnExpandedResized(height());
    }
}

void CMainWindow::SelectTab(int index) {
    if (index < 0 || index >= CTarnwickDlg::kFunctionCount) return;
    {
        QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    m_pages->setCurrentIndex(index);
}

void CMainWindow::SetTitle(std::string_view title) {
    setWindowTitle(ToQt(title));
}

CListView* CMainWindow::List(int index) const {
    return m_lists.at(index);
}

CTextPaneView* CMainWindow::Pane(int index) const {
    return m_panes.at(index);
}

CTextLineLabel* CMainWindow::Statistics(int index) const {
    return m_statistics.at(index);
}

CWindowPlacement CMainWindow::Placement() const {
    CWindowPlacement placement;
    placement.showCmd = isMaximized()   ? CWindowPlacement::kMaximized
                        : isMinimized() ? CWindowPlacement::kMinimized
                                        : CWindowPlacement::kNormal;
    // The position of the frame and the size inside it, as move and resize take them.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : QRect(pos(), size());
    placement.normal = {normal.left(), normal.top(), normal.left() + normal.width(),
                        normal.top() + normal.height()};
    return placement;
}

void CMainWindow::ShowAtStart() {
    // The lists have their columns now (the groups set them at start-up).
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        if (!CMainCommands::KeepsColumnWidths(index)) continue;
        CListView* list = m_lists[index];
        list->SetColumnWidths(m_commands->StartColumnWidths(
            index, [list](std::string_view text) { return list->StringWidth(text); }));
    }
    std::vector<CRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.left(), area.top(), area.left() + area.width(),
                           area.top() + area.height()});
    }
    resize(std::max(width(), sizeHint().width()), height());
    ApplyHeight();
    CWindowPlacement current = Placement();
    if (QGuiApplication::primaryScreen()) {
        // The frame the window manager adds is not known before the window is shown: room
        // for one of a common size.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry().adjusted(8, 0, -8, -32);
        current.normal = CWindowPlacement::Default({area.left(), area.top(), area.left() + area.width(),
                                                    area.top() + area.height()},
                                                   current.normal.Width(), current.normal.Height())
                             .normal;
    }
    const CWindowPlacement placement = m_commands->StartPlacement(current).OnScreen(screens);
    // The window starts collapsed: the stored width counts, the height is the collapsed one.
    move(placement.normal.left, placement.normal.top);
    resize(std::max(placement.normal.Width(), minimumSizeHint().width()), height());
    if (m_startMinimized || placement.showCmd == CWindowPlacement::kMinimized) {
        showMinimized();
    } else if (placement.showCmd == CWindowPlacement::kMaximized) {
        showMaximized();
    } else {
        show();
    }
}

std::array<std::vector<int>, CTarnwickDlg::kFunctionCount> CMainWindow::ColumnWidths() const {
    std::array<std::vector<int>, CTarnwickDlg::kFunctionCount> widths;
    for (int index = 0; index < CTarnwickDlg::kFunctionCount; ++index) {
        if (CMainCommands::KeepsColumnWidths(index)) widths[index] = m_lists[index]->ColumnWidths();
    }
    return widths;
}

void CMainWindow::DestroyWindow() {
    if (m_destroyed) return;
    m_destroyed = true;
    if (m_commands) m_commands->SaveOnExit(Placement(), ColumnWidths());
    hide();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void CMainWindow::closeEvent(QCloseEvent* event) {
    if (!m_destroyed && m_dlg) {
        event->ignore();
        m_dlg->OnClose();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool CMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) && m_dlg) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != this) return false;
        // The menu bar under the keys keeps its own: Escape leaves it, Return opens a menu.
        if (qobject_cast<QMenuBar*>(widget)) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter presses the default button Go (a button with the focus takes its own).
        if (event->type() == QEvent::KeyPress && key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            qobject_cast<QAbstractButton*>(widget) == nullptr) {
            if (m_go->isEnabled()) m_go->click();
            return true;
        }
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        const CKeyMap::CKeyPress press{KeyOf(key->key()), (modifiers & Qt::ControlModifier) != 0,
                                       (modifiers & Qt::ShiftModifier) != 0 ||
                                           key->key() == Qt::Key_Backtab};
        const CKeyMap::EAction action = CKeyMap::Action(press, m_dlg->SelectedFunction());
        if (action == CKeyMap::kNoAction) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // the key is the window's: no shortcut or widget takes it first
            return true;
        }
        if (action == CKeyMap::kDiagnostics) {
            m_dialogs->Diagnostics();
        } else if (!m_commands->OnKeyAction(action)) {
            // The view's own keys open what the menu items open, while they are enabled.
            const CMainMenu::ECommand command = CKeyMap::MenuCommandIfEnabled(
                action, m_commands->MenuState(m_outputCommands->HasFindText()));
            if (command != CMainMenu::kNone) OnCommand(command);
        }
        UpdateCommands();
        return true;
    }
    return false;
}
