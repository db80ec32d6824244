/*
 * Builds the main window's widget tree, then wires it to the live view, the reports view, the
 * connection supervisor, the busy gate and the output files. All of these share the session and
 * the channel table owned here. The constructor's order matters: the layout first, because its
 * widget pointers are handed on; then the gate, views, steps and supervisor; then FormCreate reads
 * the settings files; and only after that the refresh period, report window and output files are
 * made from what was read. Long handlers run inside the busy gate. Connection state changes
 * repaint the status label, the status panel and the hover text. Closing defers to the gate, then
 * asks the operator, saves the window geometry and ends the supervisor.
 */
#include "app/TFMain.h"

#include "app/Artwork.h"
#include "app/BusyGate.h"
#include "app/ConnectionSupervisor.h"
#include "app/ErrorBox.h"
#include "app/FindBar.h"
#include "app/LiveAlarms.h"
#include "app/SessionSteps.h"
#include "app/WindowPlacement.h"
#include "common/DateTimeText.h"
#include "common/ZeroPad.h"
#include "history/ChartLegend.h"
#include "history/HistoryView.h"
#include "history/OutputFiles.h"
#include "history/RangePickers.h"
#include "history/StringGrid.h"
#include "history/chart/HistoryChart.h"
#include "live/ChannelInfo.h"
#include "live/LiveView.h"
#include "platform/os/Clock.h"
#include "platform/os/Desktop.h"
#include "platform/os/FileVersion.h"
#include "platform/os/Paths.h"
#include "platform/os/SingleInstanceMarker.h"
#include "report/TFReport001.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace app {

namespace {

// The title is used for the caption, the report window's title and the titles of message boxes.
const QString ProgramTitle = QStringLiteral("ZEMLO Viewer");
// These are outer sizes that include the window frame; FitFrameToSavedGeometry converts them to
// client sizes once the frame is known.
constexpr int MinimumOuterWidth = 900;
constexpr int MinimumOuterHeight = 600;
constexpr int TabIconSize = 34;

QFont Tahoma(int points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Tahoma"), points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont SegoeUi(int points)
{
    return QFont(QStringLiteral("Segoe UI"), points);
}

// The same pointer is returned, so a widget can be created, named and assigned in one expression.
template <typename Widget>
Widget* Named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A label for texts that come from the database or the settings files: shown as written.
QLabel* PlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// The SVG resource is rendered at the requested pixel size.
QPixmap Artwork(const QString& name, int width, int height)
{
    return QIcon(QStringLiteral(":/resources/") + name).pixmap(width, height);
}

// The window text is forced to black, so the text stays readable on each status colour. A label
// must also have autoFillBackground for the colour to show.
void SetBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
}

// All tool buttons sit at top 4 and are 40 by 40, inside the 50-high button panel; only the left
// edge differs.
QToolButton* ToolButton(QWidget* parent, const QString& name, int left, const QString& hint,
                        const QString& picture, int pictureSize)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setGeometry(left, 4, 40, 40);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setIcon(QIcon(QStringLiteral(":/resources/") + picture));
    button->setIconSize(QSize(pictureSize, pictureSize));
    return button;
}

} // namespace

// A negative minor is clamped to 0 before it is padded, and the release part is always the fixed
// ".00", whatever the file version holds.
QString VersionText(qint32 major, qint32 minor)
{
    return QString::number(major) + QLatin1Char('.') + common::ZeroPad(quint64(std::max(minor, 0)), 2) + QStringLiteral(".00");
}

// The user in brackets is added only when the config names one; an empty user leaves just the
// title and version.
QString MainCaption(qint32 major, qint32 minor, const QString& reportUser)
{
    QString caption = ProgramTitle + QStringLiteral(" wersja: ") + VersionText(major, minor);
    if (!reportUser.isEmpty())
        caption += QStringLiteral(" [") + reportUser + QLatin1Char(']');
    return caption;
}

// The channel table is created here, before the views, because the views, the steps and the find
// bars keep references to it.
TFMain::TFMain(StartContext context, QWidget* parent)
    : QMainWindow(parent)
    , m_context(std::move(context))
    , m_channels(std::make_unique<db::ChannelTable>())
{
    // Until the files are read, every setting is zero or empty: a failed read leaves them so.
    m_config = {};
    m_config.Refresh = 0;
    // This must come before anything below, because the views, the gate and the find bars take
    // widget pointers that BuildLayout creates.
    BuildLayout();
    // The gate needs CancelButton, which exists only after BuildLayout has run.
    m_busyGate = new BusyGate(*this, *CancelButton);
    m_liveView = std::make_unique<live::LiveView>(
        live::LiveView::Controls{ActualSheet, ScrollBox, LabelUpdate, {ImgSourceA0, ImgSourceA1, ImgSourceA2, ImgSourceAK}},
        m_session, *m_channels);
    // The reports view and, later, the output files get the gate's cancellation, so the cancel
    // button and Escape can stop their long work.
    m_historyView = std::make_unique<history::HistoryView>(
        history::HistoryView::Controls{DataGrid, EventGrid, Chart, ChartLegend, ProgressBar, picker_in_d, picker_in_t,
                                       picker_out_d, picker_out_t},
        m_session, *m_channels, m_busyGate->cancellation());
    // m_connection is still empty here, but it is passed by reference, so the values FormCreate
    // loads are the ones a connect uses.
    m_connectionSteps = std::make_unique<SessionSteps>(m_session, m_connection, *m_channels, *m_liveView, *m_historyView);
    m_supervisor = new ConnectionSupervisor(*m_connectionSteps, this);
    TimerUpdate = m_supervisor->refreshTimer();
    // The gate is captured as a pointer, so the supervisor asks on each check whether a long work
    // is holding the window.
    m_supervisor->setHeld([gate = m_busyGate] { return gate->holding(); });
    connect(m_supervisor, &ConnectionSupervisor::stateChanged, this, &TFMain::ShowConnectionState);
    connect(m_liveView.get(), &live::LiveView::dotDoubleClicked, this, Guarded(this, &TFMain::ShowChannelInfo));
    connect(PageControlMain, &QTabWidget::currentChanged, this, Guarded(this, &TFMain::PageControlMainChange));
    // The long works hold the window: what the operator clicks or types meanwhile is dropped,
    // but for a cancel (Escape, "Przerwij"), before their error box if they fail.
    const auto holdingWindow = [this](void (TFMain::*handler)()) {
        // RunHandler is the outer call, so by the time a failure reaches it the gate's hold has
        // already ended.
        return [this, handler] { RunHandler([&] { m_busyGate->hold([&] { (this->*handler)(); }); }); };
    };
    connect(GetDataButton, &QToolButton::clicked, this, holdingWindow(&TFMain::GetDataButtonClick));
    connect(SpeedButton1, &QToolButton::clicked, this, holdingWindow(&TFMain::SpeedButton1Click));
    // Opening the folder is not held, so it stays usable while the gate holds the window.
    connect(OpenFolderButton, &QToolButton::clicked, this, Guarded(this, &TFMain::OpenFolderButtonClick));
    connect(PfdButton, &QToolButton::clicked, this, holdingWindow(&TFMain::PfdButtonClick));
    history::HistoryView* const reports = m_historyView.get();
    // The reports view is the receiver, so these connections are dropped when the view is
    // destroyed.
    connect(Button1, &QPushButton::clicked, reports, Guarded(reports, &history::HistoryView::Button1Click));
    connect(Button2, &QPushButton::clicked, reports, Guarded(reports, &history::HistoryView::Button2Click));
    // This needs the live view and the chart legend, so it can only run after both exist.
    WireFinding();
    // On an error the window is still created; the steps after the failing one are skipped.
    RunHandler([this] { FormCreate(); });
    // The parts that keep to what the settings files said.
    m_supervisor->setRefreshPeriod(m_config.Refresh);
    // This is made after FormCreate, so the title carries the version read from the file rather
    // than zeros.
    FReport001 = new report::TFReport001(ProgramTitle + QLatin1Char(' ') + VersionText(m_versionMajor, m_versionMinor), this);
    // This is built after FormCreate, so the reports folder (possibly replaced by the config path)
    // and the report settings come from the files as read.
    m_outputFiles = std::make_unique<history::OutputFiles>(
        *m_historyView, *m_channels, *FReport001, *ProgressBar, m_busyGate->cancellation(), m_reportsFolder,
        report::ReportSettings{m_config.Scale, m_config.Min, m_config.Max, m_config.User, m_config.AllCharts});
}

// A window the operator already closed leaves a null QPointer, and deleting null does nothing.
TFMain::~TFMain()
{
    // The information windows have no owner; whatever is still open goes with the program.
    for (const QPointer<QWidget>& window : std::as_const(m_infoWindows))
        delete window.data();
}

void TFMain::BuildLayout()
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("FMain"));
    setFont(Tahoma(8));
    setMinimumSize(MinimumOuterWidth, MinimumOuterHeight);
    // The nine icons are loaded by index; the tabs below pick 0 and 7 for the main tabs, and 6, 5
    // and 1 for the data tabs.
    for (int i = 0; i < 9; ++i)
        ImageListPageControl.append(QIcon(QStringLiteral(":/resources/tab_%1.svg").arg(i)));

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The label shows its object name until the first state change replaces its text.
    LabelStatus = Named(PlainLabel(QStringLiteral("LabelStatus"), central), QStringLiteral("LabelStatus"));
    LabelStatus->setFixedHeight(30);
    LabelStatus->setAlignment(Qt::AlignCenter);
    LabelStatus->setAutoFillBackground(true);
    LabelStatus->setFont(Tahoma(8, true));
    // The label is red until ShowConnectionState gives it the colour of the first state.
    SetBackground(LabelStatus, Qt::red);
    column->addWidget(LabelStatus);

    PageControlMain = Named(new QTabWidget(central), QStringLiteral("PageControlMain"));
    PageControlMain->setIconSize(QSize(TabIconSize, TabIconSize));
    PageControlMain->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 50px; }"));
    PageControlMain->addTab(BuildLiveSheet(), ImageListPageControl[0], QStringLiteral("Podgląd"));
    PageControlMain->addTab(BuildReportSheet(), ImageListPageControl[7], QStringLiteral("Raporty"));
    // The program opens on the reports tab, not on the live tab.
    PageControlMain->setCurrentWidget(ReportSheet);
    column->addWidget(PageControlMain, 1);
    setCentralWidget(central);

    StatusBar = Named(new QStatusBar(this), QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(19);
    StatusBar->setSizeGripEnabled(true);
    StatusPanel = Named(PlainLabel(QString(), StatusBar), QStringLiteral("StatusPanel"));
    StatusBar->addWidget(StatusPanel, 1);
    setStatusBar(StatusBar);
}

QWidget* TFMain::BuildLiveSheet()
{
    ActualSheet = Named(new QWidget, QStringLiteral("ActualSheet"));
    auto* fill = new QVBoxLayout(ActualSheet);
    fill->setContentsMargins(0, 0, 0, 0);
    ScrollBox = Named(new QScrollArea(ActualSheet), QStringLiteral("ScrollBox"));
    // The content widget keeps its own size and scrolls, instead of being stretched to the
    // viewport.
    ScrollBox->setWidgetResizable(false);
    auto* rows = Named(new QWidget, QStringLiteral("ScrollBoxContent"));
    rows->resize(876, 503);
    ScrollBox->setWidget(rows);
    fill->addWidget(ScrollBox);

    LabelUpdate = Named(PlainLabel(QStringLiteral("Data Ostatniej aktualizacji: -"), rows), QStringLiteral("LabelUpdate"));
    LabelUpdate->setGeometry(3, 3, 414, 13);
    LabelUpdate->setFont(Tahoma(8, false, true));
    QPalette grey = LabelUpdate->palette();
    grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
    LabelUpdate->setPalette(grey);
    LabelUpdate->hide();

    // The coloured dots are hidden templates, handed to the live view as its image sources; each
    // is 16 by 16.
    const auto dotSource = [rows](const QString& name, const QString& picture) {
        auto* source = Named(new QLabel(rows), name);
        source->setPixmap(Artwork(picture, 16, 16));
        source->resize(16, 16);
        source->hide();
        return source;
    };
    ImgSourceA1 = dotSource(QStringLiteral("ImgSourceA1"), QStringLiteral("dot_orange.svg"));
    ImgSourceA2 = dotSource(QStringLiteral("ImgSourceA2"), QStringLiteral("dot_red.svg"));
    ImgSourceAK = dotSource(QStringLiteral("ImgSourceAK"), QStringLiteral("dot_blue.svg"));
    // Only the blue source gets a pointing-hand cursor.
    ImgSourceAK->setCursor(Qt::PointingHandCursor);
    ImgSourceA0 = dotSource(QStringLiteral("ImgSourceA0"), QStringLiteral("dot_green.svg"));
    return ActualSheet;
}

QWidget* TFMain::BuildButtonPanel()
{
    PanelButton = Named(new QWidget, QStringLiteral("PanelButton"));
    PanelButton->setFixedHeight(50);

    // The grey text colour and the hint are set on each date picker, and the pop-up calendar gets
    // its own larger fonts.
    const auto datePicker = [this](const QString& name, int left) {
        auto* picker = Named(new history::CalendarPicker(PanelButton), name);
        picker->setGeometry(left, 4, 150, 40);
        picker->setFont(SegoeUi(12));
        QPalette grey = picker->palette();
        grey.setColor(QPalette::Text, QColor(128, 128, 128));
        picker->setPalette(grey);
        picker->setHint(QStringLiteral("wybierz datę"));
        picker->setCalendarFonts(SegoeUi(15), SegoeUi(10));
        return picker;
    };
    const auto timePicker = [this](const QString& name, int left) {
        auto* picker = Named(new history::TimePicker(PanelButton), name);
        picker->setFont(SegoeUi(12));
        picker->setTime(QTime(21, 39, 41));
        picker->setGeometry(left, 4, 130, 40);
        return picker;
    };
    picker_in_d = datePicker(QStringLiteral("picker_in_d"), 3);
    picker_in_t = timePicker(QStringLiteral("picker_in_t"), 159);
    Label1 = Named(new QLabel(QStringLiteral("-"), PanelButton), QStringLiteral("Label1"));
    Label1->setGeometry(304, 16, 41, 13);
    Label1->setAlignment(Qt::AlignCenter);
    picker_out_d = datePicker(QStringLiteral("picker_out_d"), 336);
    picker_out_t = timePicker(QStringLiteral("picker_out_t"), 492);

    // The buttons sit at lefts 648, 730, 776 and 822, to the right of the pickers, which end at
    // 622.
    GetDataButton = ToolButton(PanelButton, QStringLiteral("GetDataButton"), 648, QStringLiteral("Pobierz dane"), QStringLiteral("tool_fetch.svg"), 28);
    SpeedButton1 = ToolButton(PanelButton, QStringLiteral("SpeedButton1"), 730, QStringLiteral("Zapisz do CSV"), QStringLiteral("tool_csv.svg"), 34);
    PfdButton = ToolButton(PanelButton, QStringLiteral("PfdButton"), 776, QStringLiteral("Generuj raport PDF"), QStringLiteral("tool_pdf.svg"), 34);
    OpenFolderButton = ToolButton(PanelButton, QStringLiteral("OpenFolderButton"), 822, QStringLiteral("Otwórz folder raportów"), QStringLiteral("tool_folder.svg"), 32);
    return PanelButton;
}

QWidget* TFMain::BuildChartSheet()
{
    TabSheetChart = Named(new QWidget, QStringLiteral("TabSheetChart"));
    auto* column = new QVBoxLayout(TabSheetChart);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Chart = Named(new history::HistoryChart(TabSheetChart), QStringLiteral("Chart"));
    column->addWidget(Chart, 1);
    ChartLegend = Named(new history::ChartLegend(TabSheetChart), QStringLiteral("ChartLegend"));
    ChartLegend->setMaximumHeight(72);
    column->addWidget(ChartLegend);

    ChartPanel = Named(new QWidget(TabSheetChart), QStringLiteral("ChartPanel"));
    ChartPanel->setFixedHeight(41);
    Button1 = Named(new QPushButton(QStringLiteral("Zaznacz wszytki"), ChartPanel), QStringLiteral("Button1"));
    Button1->setGeometry(16, 10, 121, 25);
    Button2 = Named(new QPushButton(QStringLiteral("Odznacz wszytskie"), ChartPanel), QStringLiteral("Button2"));
    Button2->setGeometry(145, 10, 121, 25);
    column->addWidget(ChartPanel);
    return TabSheetChart;
}

QWidget* TFMain::BuildReportSheet()
{
    ReportSheet = Named(new QWidget, QStringLiteral("ReportSheet"));
    auto* column = new QVBoxLayout(ReportSheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(BuildButtonPanel());

    PageControlData = Named(new QTabWidget(ReportSheet), QStringLiteral("PageControlData"));
    PageControlData->setIconSize(QSize(TabIconSize, TabIconSize));
    PageControlData->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 50px; }"));
    // With scroll buttons off, the three tabs are always laid out in full.
    PageControlData->setUsesScrollButtons(false);

    // The grid pointer is taken by reference, so the lambda fills in the member field. Both grids
    // start hidden.
    const auto gridPage = [this](const QString& pageName, history::StringGrid*& grid, const QString& gridName) {
        auto* page = Named(new QWidget, pageName);
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
        grid = Named(new history::StringGrid(page), gridName);
        grid->hide();
        fill->addWidget(grid);
        return page;
    };
    TabSheetData = gridPage(QStringLiteral("TabSheetData"), DataGrid, QStringLiteral("DataGrid"));
    TabSheetEvent = gridPage(QStringLiteral("TabSheetEvent"), EventGrid, QStringLiteral("EventGrid"));

    PageControlData->addTab(TabSheetData, ImageListPageControl[6], QStringLiteral("Pomiary"));
    PageControlData->addTab(TabSheetEvent, ImageListPageControl[5], QStringLiteral("Zdarzenia"));
    PageControlData->addTab(BuildChartSheet(), ImageListPageControl[1], QStringLiteral("Przebiegi"));
    // The chart tab is the data tab shown at start.
    PageControlData->setCurrentWidget(TabSheetChart);
    column->addWidget(PageControlData, 1);

    // The bar, and beside it, while a long work runs, the button that cancels it.
    auto* progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(2);
    ProgressBar = Named(new QProgressBar(ReportSheet), QStringLiteral("ProgressBar"));
    ProgressBar->setFixedHeight(17);
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);
    progressRow->addWidget(ProgressBar, 1);
    CancelButton = Named(new QPushButton(QStringLiteral("Przerwij"), ReportSheet), QStringLiteral("CancelButton"));
    CancelButton->setFixedHeight(17);
    CancelButton->setToolTip(QStringLiteral("Przerwij pobieranie, zapis lub raport (Esc)"));
    CancelButton->hide();
    progressRow->addWidget(CancelButton);
    column->addLayout(progressRow);
    return ReportSheet;
}

void TFMain::FormCreate()
{
    // The marker is created first, so a second copy of the program is found before any file is
    // read or written.
    m_instanceMarker = std::make_unique<os::SingleInstanceMarker>(m_context.instanceMarkerName);
    if (m_instanceMarker->alreadyExisted()) {
        os::Desktop::current().showMessage(ProgramTitle, QStringLiteral("Ten program jest już uruchomiony!"),
                                           os::Desktop::Icon::Information);
        // The rest of the start-up still runs; the event loop ends as soon as it starts.
        m_terminateRequested = true;
        // The quit is queued, so it runs once the event loop starts; the constructor and
        // FormCreate still finish first.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    TellIfArtworkMissing();

    qint32 release = 0, build = 0;
    // Only major and minor are kept; release and build are read into locals and then dropped.
    os::ReadFileVersion(m_versionMajor, m_versionMinor, release, build);

    // The folder is created if it is missing, and it keeps a trailing separator, so file names can
    // be appended to it directly.
    QDir().mkpath(m_context.folders.reports);
    m_reportsFolder = os::FolderWithSeparator(QDir::cleanPath(m_context.folders.reports));

    // A user's configuration folder may not exist yet; the executable's always does.
    QDir().mkpath(m_context.folders.ini);
    // The file names are appended straight to the ini folder, so that folder path must already end
    // with a separator.
    m_settingsPath = m_context.folders.ini + QStringLiteral("settings.ini");
    LoadOrSaveWindowSettings(true);
    m_connectionPath = m_context.folders.ini + QStringLiteral("connection.ini");
    LoadOrSaveConnection(true);
    m_configPath = m_context.folders.ini + QStringLiteral("config.ini");
    LoadOrSaveConfig(true);

    // The caption is set after the config is read, because it shows the config's user.
    setWindowTitle(MainCaption(m_versionMajor, m_versionMinor, m_config.User));

    Chart->setDateTimeFormat(QStringLiteral("dd-MM-yyyy\nhh:mm:ss"));
    // When AllCharts is nonzero, every series is drawn, so the legend check boxes and the select
    // or clear panel are hidden.
    const bool allCharts = m_config.AllCharts != 0;
    ChartLegend->setCheckBoxes(!allCharts);
    ChartPanel->setVisible(!allCharts);
    Chart->setMouseZoom(m_config.Zoom != 0);
    Chart->setLeftAxisRange(history::FixedLeftAxisRange(m_config.Scale, m_config.Min, m_config.Max));

    // An empty path keeps the default folder. A path that is not a folder also keeps it, after an
    // error message.
    if (!m_config.Path.isEmpty()) {
        if (QFileInfo(m_config.Path).isDir())
            m_reportsFolder = os::FolderWithSeparator(m_config.Path);
        else
            os::Desktop::current().showMessage(QStringLiteral("Zapis danych"), QStringLiteral("Błąd ścieżki do zapisu raportów!"),
                                               os::Desktop::Icon::Error);
    }
}

void TFMain::LoadOrSaveWindowSettings(bool load)
{
    if (load) {
        m_windowSettings = m_settingsFiles.load(m_settingsPath, config::LoadWindowSettings);
        // Settings are passed by reference, so the geometry fitted to the screen is stored back
        // into m_windowSettings.
        ApplyWindowSettings(m_windowSettings);
    } else if (m_settingsFiles.mayWrite(m_settingsPath)) {
        config::SaveWindowSettings(m_settingsPath, CurrentWindowSettings());
    }
}

void TFMain::LoadOrSaveConnection(bool load)
{
    // Only read: the operator edits connection.ini, the program never rewrites it.
    if (load)
        m_connection = m_settingsFiles.load(m_connectionPath, config::LoadConnectionSettings);
}

void TFMain::LoadOrSaveConfig(bool load)
{
    // Only read, like connection.ini.
    if (load)
        m_config = m_settingsFiles.load(m_configPath, [](const QString& path, QStringList* unusable) {
            // The config is parsed with the default locale, and unusable entries are collected
            // through the pointer.
            return config::LoadViewConfig(path, QLocale(), unusable);
        });
}

void TFMain::ApplyWindowSettings(config::WindowSettings& settings)
{
    // A window off every screen cannot be found, and one larger than the screen holds memory
    // for pixels nobody sees: the window opens on the screen, and that is what is saved again.
    const QRect placed = FitToScreen(settings, {MinimumOuterWidth, MinimumOuterHeight});
    settings.ScreenLeft = placed.left();
    settings.ScreenTop = placed.top();
    settings.ScreenWidth = placed.width();
    settings.ScreenHeight = placed.height();
    move(placed.topLeft());
    resize(placed.size());
    // Only a state of 2 maximizes the window; any other stored value opens it in the normal state.
    setWindowState(settings.ScreenState == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

config::WindowSettings TFMain::CurrentWindowSettings() const
{
    // Before the first show there is no frame yet, so the stored geometry stands, with only the
    // maximized state read live.
    if (!m_shownOnce) {
        // Never shown: the geometry stays what was read at start.
        config::WindowSettings unchanged = m_windowSettings;
        unchanged.ScreenState = isMaximized() ? 2 : 0;
        return unchanged;
    }
    QRect outer = frameGeometry();
    // While the window is minimized, its normal geometry is used, with the frame margins added
    // back. For example, a client at 108,131 inside an outer frame at 100,100 gives a left margin
    // of 8 and a top margin of 31.
    if (isMinimized()) {
        const QMargins frame(geometry().left() - outer.left(), geometry().top() - outer.top(),
                             outer.right() - geometry().right(), outer.bottom() - geometry().bottom());
        outer = normalGeometry().marginsAdded(frame);
    }
    // The fields are filled in the order top, left, width, height and state, with 2 meaning
    // maximized.
    return {outer.top(), outer.left(), outer.width(), outer.height(), isMaximized() ? 2 : 0};
}

void TFMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show queues the fit, so later shows do not resize the window again.
    if (!m_shownOnce) {
        m_shownOnce = true;
        // The window manager adds its frame only once the window is up.
        QTimer::singleShot(0, this, &TFMain::FitFrameToSavedGeometry);
    }
}

void TFMain::FitFrameToSavedGeometry()
{
    // settings.ini holds the outer size: take the frame off, so that a start and a close
    // without a move give back the same numbers, and keep the outer minimum of 900 x 600.
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(std::max(0, MinimumOuterWidth - frame.width()), std::max(0, MinimumOuterHeight - frame.height()));
    // A maximized window is left alone, and so is one whose frame is still reported as zero.
    if (!isMaximized() && !frame.isNull())
        resize(m_windowSettings.ScreenWidth - frame.width(), m_windowSettings.ScreenHeight - frame.height());
}

void TFMain::ShowConnectionState(const ConnectionStatus& status)
{
    switch (status.state) {
    case ConnectionState::Connected:
        // With several servers listed, the panel names the one in use.
        StatusPanel->setText(QStringLiteral("Baza danych :: ") + m_connection.Name + QStringLiteral(" :: ")
                             + m_connection.User + QStringLiteral(" :: ****")
                             + (m_session.serverCount() > 1 ? QStringLiteral(" :: ") + m_session.serverInUse() : QString()));
        SetBackground(LabelStatus, QColor(0xC0, 0xDC, 0xC0));
        LabelStatus->setText(QStringLiteral("Połączono poprawnie z bazą daych."));
        break;
    case ConnectionState::Failed:
    case ConnectionState::Lost:
        // A lost connection keeps its summary: the values are right, the server is away.
        if (status.state == ConnectionState::Failed)
            StatusPanel->setText(QStringLiteral("Baza danych: -"));
        SetBackground(LabelStatus, QColor(0xFD, 0x7C, 0x66));
        LabelStatus->setText(QStringLiteral("Błąd połączenia z baza danych."));
        break;
    case ConnectionState::Disconnected:
        StatusPanel->setText(QStringLiteral("Baza danych: -"));
        SetBackground(LabelStatus, Qt::white);
        LabelStatus->setText(QStringLiteral("-"));
        break;
    }
    // The fixed texts do not tell a wrong password from a server that is down, nor which
    // server answers: that is at hand on hover, with a settings file that could not be used.
    // The server's words quote the connection values: shown as written.
    QStringList tip;
    if (status.state == ConnectionState::Connected)
        tip.append(QStringLiteral("Serwer bazy danych: ") + m_session.serverInUse());
    if (!status.reason.isEmpty())
        tip.append(status.reason);
    if (status.nextTry)
        tip.append(QStringLiteral("Następna próba połączenia: ")
                   + common::DateTimeText(os::CurrentDateTime().addMSecs(*status.nextTry)));
    if (const QString note = m_settingsFiles.statusNote(); !note.isEmpty())
        tip.append(note);
    // The text is converted from plain text, so server messages show literally; with no lines, the
    // tooltip is cleared.
    LabelStatus->setToolTip(tip.isEmpty() ? QString() : Qt::convertFromPlainText(tip.join(QLatin1Char('\n'))));
    // What was fetched before the connection was lost can still be saved and reported.
    PanelButton->setEnabled(status.state == ConnectionState::Connected || status.state == ConnectionState::Lost);
}

void TFMain::ToggleConnection()
{
    m_supervisor->ToggleConnection();
}

void TFMain::RefreshLiveView(const QString& table)
{
    m_liveView->RefreshLiveView(table);
}

void TFMain::TimerUpdateTimer()
{
    m_supervisor->TimerUpdateTimer();
}

void TFMain::PageControlMainChange()
{
    // Coming to the live tab asks the supervisor for a refresh.
    if (PageControlMain->currentWidget() == ActualSheet)
        m_supervisor->refreshTellingOnce();
}

void TFMain::ShowChannelInfo(quint32 channel)
{
    // Entries for windows that were closed meanwhile are removed first, so the list holds only
    // open windows.
    m_infoWindows.removeAll(nullptr);
    // Only a non-null window is tracked, so that the destructor can close it.
    if (QWidget* window = live::ShowChannelInfo(channel, *m_channels))
        m_infoWindows.append(window);
}

void TFMain::GetDataButtonClick()
{
    m_supervisor->watch([this] { m_historyView->GetDataButtonClick(); });
}

void TFMain::SpeedButton1Click()
{
    m_outputFiles->SpeedButton1Click();
}

void TFMain::OpenFolderButtonClick()
{
    m_outputFiles->OpenFolderButtonClick();
}

void TFMain::PfdButtonClick()
{
    m_outputFiles->PfdButtonClick();
}

const QDateTime& TFMain::lastOutputDateTime() const
{
    return m_outputFiles->lastOutputDateTime();
}

const QString& TFMain::lastOutputPath() const
{
    return m_outputFiles->lastOutputPath();
}

void TFMain::WireFinding()
{
    // The live find bar goes at the bottom of the live sheet's layout, below the scroll area.
    LiveFindBar = new FindBar(*m_channels, ActualSheet);
    LiveFindBar->setObjectName(QStringLiteral("LiveFindBar"));
    ActualSheet->layout()->addWidget(LiveFindBar);
    live::LiveView* const live = m_liveView.get();
    connect(LiveFindBar, &FindBar::currentChanged, live, &live::LiveView::showFound);
    // Typing opens the bar only while the live tab is current.
    LiveFindBar->openOnTyping(this, [this] { return PageControlMain->currentWidget() == ActualSheet; });

    ChartFindBar = new FindBar(*m_channels, TabSheetChart);
    ChartFindBar->setObjectName(QStringLiteral("ChartFindBar"));
    auto* chartColumn = static_cast<QVBoxLayout*>(TabSheetChart->layout());
    // The chart find bar is placed just above the select and clear panel, below the legend.
    chartColumn->insertWidget(chartColumn->indexOf(ChartPanel), ChartFindBar);
    connect(ChartFindBar, &FindBar::matchesChanged, ChartLegend, &history::ChartLegend::showOnly);
    connect(ChartFindBar, &FindBar::currentChanged, ChartLegend, &history::ChartLegend::showFound);

    // On the reports tab, Find first switches the data tabs to the chart, since the chart is where
    // its bar lives.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        if (PageControlMain->currentWidget() == ActualSheet) {
            LiveFindBar->open();
        } else {
            PageControlData->setCurrentWidget(TabSheetChart);
            ChartFindBar->open();
        }
    });
    new LiveAlarms(*PageControlMain, *ActualSheet, *live, *this);
}

bool TFMain::FormCloseQuery()
{
    return os::Desktop::current().askYesNo(QStringLiteral("Zakończ program"),
                                           QStringLiteral("Czy na pewno zakończyć działanie programu?"));
}

void TFMain::FormClose()
{
    // The program must still end, with the connection closed, when settings.ini is unwritable.
    RunHandler([this] { LoadOrSaveWindowSettings(false); });
    // The supervisor is ended only after the geometry save has been attempted, and it runs even
    // when that save failed.
    m_supervisor->end();
}

void TFMain::closeEvent(QCloseEvent* event)
{
    // Asked once the work that holds the window has ended.
    if (m_busyGate->deferClose()) {
        event->ignore();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    // Quitting explicitly ends the program even while unowned information windows are still open.
    QCoreApplication::quit();
}

} // namespace app
