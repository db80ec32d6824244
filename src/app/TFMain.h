#pragma once

#include "app/SettingsFileGuard.h"
#include "config/SettingsFiles.h"
#include "config/StorageFolders.h"
#include "db/ChannelTable.h"
#include "db/DatabaseSession.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;

namespace os { class SingleInstanceMarker; }
namespace live { class LiveView; }
namespace report { class TFReport001; }
namespace history {
class CalendarPicker;
class ChartLegend;
class HistoryChart;
class HistoryView;
class OutputFiles;
class StringGrid;
class TimePicker;
}

namespace app {

class BusyGate;
class ConnectionSupervisor;
class FindBar;
class SessionSteps;
struct ConnectionStatus;

// Where the program keeps its files, and the name of its running-instance marker.
struct StartContext {
    explicit StartContext(config::StorageFolders storage, QString marker = QStringLiteral("ZEMLO Viewer.exe"))
        : folders(std::move(storage))
        , instanceMarkerName(std::move(marker))
    {
    }
    config::StorageFolders folders;
    QString instanceMarkerName;
};

// "ZEMLO Viewer wersja: 1.05.00", with " [user]" when a report user is set.
QString MainCaption(qint32 major, qint32 minor, const QString& reportUser);
// "1.05.00": the major version, the minor one in two digits and a fixed ".00".
QString VersionText(qint32 major, qint32 minor);

// The main window: its layout, what it reads at start and keeps for the run, and the wiring
// of its controls to the parts that do the work (the connection supervisor, the live tab,
// the reports tab and its files). Its controls carry the names under which the rest of the
// program and the tests find them.
class TFMain final : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMain(StartContext context, QWidget* parent = nullptr);
    ~TFMain() override;

    void ToggleConnection();
    void LoadOrSaveWindowSettings(bool load);
    void LoadOrSaveConnection(bool load);
    void LoadOrSaveConfig(bool load);

    void RefreshLiveView(const QString& table);
    void TimerUpdateTimer();
    void PageControlMainChange();
    void ShowChannelInfo(quint32 channel);
    void GetDataButtonClick();
    void SpeedButton1Click();
    void OpenFolderButtonClick();
    void PfdButtonClick();

    bool terminateRequested() const { return m_terminateRequested; }
    // "1.05.00", as read at start.
    QString versionText() const { return VersionText(m_versionMajor, m_versionMinor); }
    const QString& reportsFolder() const { return m_reportsFolder; }
    // The last output file named by the CSV export or the report: when, and where.
    const QDateTime& lastOutputDateTime() const;
    const QString& lastOutputPath() const;
    const config::ViewConfig& viewConfig() const { return m_config; }
    const config::ConnectionSettings& connectionSettings() const { return m_connection; }
    const db::DatabaseSession& database() const { return m_session; }
    const db::ChannelTable& channels() const { return *m_channels; }
    const live::LiveView& liveView() const { return *m_liveView; }
    live::LiveView& liveView() { return *m_liveView; }
    const history::HistoryView& historyView() const { return *m_historyView; }
    history::HistoryView& historyView() { return *m_historyView; }

    // Controls of the window.
    QLabel* LabelStatus = nullptr;
    QTabWidget* PageControlMain = nullptr;
    QWidget* ActualSheet = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QLabel* LabelUpdate = nullptr;
    QLabel* ImgSourceA1 = nullptr;
    QLabel* ImgSourceA2 = nullptr;
    QLabel* ImgSourceAK = nullptr;
    QLabel* ImgSourceA0 = nullptr;
    QWidget* ReportSheet = nullptr;
    QWidget* PanelButton = nullptr;
    history::CalendarPicker* picker_in_d = nullptr;
    history::TimePicker* picker_in_t = nullptr;
    QLabel* Label1 = nullptr;
    history::CalendarPicker* picker_out_d = nullptr;
    history::TimePicker* picker_out_t = nullptr;
    QToolButton* GetDataButton = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* PfdButton = nullptr;
    QToolButton* OpenFolderButton = nullptr;
    QTabWidget* PageControlData = nullptr;
    QWidget* TabSheetData = nullptr;
    history::StringGrid* DataGrid = nullptr;
    QWidget* TabSheetEvent = nullptr;
    history::StringGrid* EventGrid = nullptr;
    QWidget* TabSheetChart = nullptr;
    history::HistoryChart* Chart = nullptr;
    history::ChartLegend* ChartLegend = nullptr;
    QWidget* ChartPanel = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QProgressBar* ProgressBar = nullptr;
    // Beside the progress bar while a fetch, a CSV export or a report runs: cancels it.
    QPushButton* CancelButton = nullptr;
    // The find bars of the live tab and of the chart's legend, hidden until Ctrl+F.
    FindBar* LiveFindBar = nullptr;
    FindBar* ChartFindBar = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanel = nullptr;
    // The connection supervisor's refresh timer.
    QTimer* TimerUpdate = nullptr;
    QList<QIcon> ImageListPageControl;
    // The report's page template, a window of its own that is never shown.
    report::TFReport001* FReport001 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    QWidget* BuildLiveSheet();
    QWidget* BuildReportSheet();
    QWidget* BuildButtonPanel();
    QWidget* BuildChartSheet();
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    // Paints the connection's state: LabelStatus (the reason, when it failed, and the time
    // of the next try on hover), the status panel and PanelButton.
    void ShowConnectionState(const ConnectionStatus& status);
    // Opens the window with the settings, kept on a screen; settings take what was used.
    void ApplyWindowSettings(config::WindowSettings& settings);
    config::WindowSettings CurrentWindowSettings() const;
    void FitFrameToSavedGeometry();
    // Ctrl+F and typing find channels on the live tab and in the legend; F8 goes to alarms.
    void WireFinding();

    StartContext m_context;
    QString m_settingsPath;
    QString m_connectionPath;
    QString m_configPath;
    qint32 m_versionMajor = 0, m_versionMinor = 0;
    db::DatabaseSession m_session;
    std::unique_ptr<os::SingleInstanceMarker> m_instanceMarker;
    bool m_terminateRequested = false;
    QString m_reportsFolder;
    SettingsFileGuard m_settingsFiles;
    config::WindowSettings m_windowSettings;
    config::ConnectionSettings m_connection;
    config::ViewConfig m_config;
    std::unique_ptr<db::ChannelTable> m_channels;
    std::unique_ptr<live::LiveView> m_liveView;
    std::unique_ptr<history::HistoryView> m_historyView;
    std::unique_ptr<history::OutputFiles> m_outputFiles;
    std::unique_ptr<SessionSteps> m_connectionSteps;
    ConnectionSupervisor* m_supervisor = nullptr;
    QList<QPointer<QWidget>> m_infoWindows;
    bool m_shownOnce = false;
    BusyGate* m_busyGate = nullptr;
};

} // namespace app
