// The main window's start-up, static layout, settings use and close.
#include "AppFixture.h"
#include "ScriptedDesktop.h"

#include "config/SettingsFiles.h"
#include "history/ChartLegend.h"
#include "history/RangePickers.h"
#include "history/StringGrid.h"
#include "history/chart/HistoryChart.h"

#include <QDir>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Registers config::WindowSettings with Qt's meta-type system, so it can serve as a column type in
// windowKeptOnTheScreen_data and be read back with QFETCH.
Q_DECLARE_METATYPE(config::WindowSettings)

namespace config {
// QTest calls this overload when a QCOMPARE of two WindowSettings fails, so the message shows all
// five fields. It lives in namespace config because QTest finds it by argument-dependent lookup.
char* toString(const WindowSettings& settings)
{
    // The fields print as top, left, width, height, state, the same order the braced
    // WindowSettings initialisers below use. QTest::toString allocates the array, and QTest frees
    // it after printing.
    return QTest::toString(QStringLiteral("top %1, left %2, %3 x %4, state %5")
                               .arg(settings.ScreenTop).arg(settings.ScreenLeft).arg(settings.ScreenWidth)
                               .arg(settings.ScreenHeight).arg(settings.ScreenState));
}
} // namespace config

// QTest runs each private slot as a test. A slot with a matching _data slot runs once for each row
// that the _data slot adds.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void caption_data();
    void caption();
    void leftAxisRule_data();
    void leftAxisRule();
    void firstStartCreatesSettingsAndReportsFolder();
    void staticLayout();
    void chartFollowsConfig();
    void reportsPath_data();
    void reportsPath();
    void windowGeometryFromSettings();
    void windowKeptOnTheScreen_data();
    void windowKeptOnTheScreen();
    void closeAsksAndStoresGeometry_data();
    void closeAsksAndStoresGeometry();
    void unwritableSettingsAtCloseStillEnds();
    void damagedSettingsFileDoesNotStopTheStart_data();
    void damagedSettingsFileDoesNotStopTheStart();
};

// The rows fix the caption format. The minor number is padded to two digits (5 becomes 05) but
// never cut (123 stays 123). The third part is always 00. A non-empty user is appended in square
// brackets.
void MainWindowTest::caption_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1.0") << 1 << 0 << "" << "ZEMLO Viewer wersja: 1.00.00";
    QTest::newRow("1.5") << 1 << 5 << "" << "ZEMLO Viewer wersja: 1.05.00";
    QTest::newRow("1.12") << 1 << 12 << "" << "ZEMLO Viewer wersja: 1.12.00";
    QTest::newRow("1.123") << 1 << 123 << "" << "ZEMLO Viewer wersja: 1.123.00";
    QTest::newRow("user") << 2 << 7 << "Operator" << "ZEMLO Viewer wersja: 2.07.00 [Operator]";
}

void MainWindowTest::caption()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, user);
    QFETCH(QString, caption);
    // The caption is checked directly against app::MainCaption, without starting a window.
    QCOMPARE(app::MainCaption(major, minor, user), caption);
}

// Only the last three rows expect a fixed range: mode 2 with -5..0, and mode 1 with 7..7 or
// 10..20. Mode 1 gives none for min above max or for both bounds zero, even though it accepts
// equal bounds like 7..7. Modes 0 and 3 give none either.
void MainWindowTest::leftAxisRule_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("mode 1, both 0") << 1 << 0.f << 0.f << false;
    QTest::newRow("mode 2, -5..0") << 2 << -5.f << 0.f << true;
    QTest::newRow("mode 1, min above max") << 1 << 10.f << 5.f << false;
    QTest::newRow("mode 3") << 3 << 10.f << 20.f << false;
    QTest::newRow("mode 0") << 0 << 10.f << 20.f << false;
    QTest::newRow("mode 1, 7..7") << 1 << 7.f << 7.f << true;
    QTest::newRow("mode 1, 10..20") << 1 << 10.f << 20.f << true;
}

void MainWindowTest::leftAxisRule()
{
    QFETCH(int, scale);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(bool, fixed);
    // When a range is fixed, its bounds must equal the inputs widened to double. No reordering or
    // rounding is allowed.
    const auto range = history::FixedLeftAxisRange(scale, min, max);
    QCOMPARE(range.has_value(), fixed);
    if (fixed) {
        QCOMPARE(range->lower, double(min));
        QCOMPARE(range->upper, double(max));
    }

    // The chart takes the rule from config.ini, whatever range it held before.
    AppFolder folder;
    // Min and Max go through QLocale().toString, so the file uses the number format of the locale
    // the test runs under.
    folder.write("config.ini", QStringLiteral("[Chart]\nScale=%1\nMin=%2\nMax=%3\n")
                                   .arg(scale).arg(QLocale().toString(min)).arg(QLocale().toString(max)).toUtf8());
    ScriptedDesktop desktop;
    const auto main = folder.start();
    // Auto-scaling must be on exactly when the rule gives no fixed range.
    QCOMPARE(main->Chart->leftAxisAutoScale(), !fixed);
    // A fixed range of zero width, such as 7..7, is not expected to be kept as is. Only its centre
    // is checked, and it must sit on the single value.
    if (fixed && range->upper > range->lower)
        QCOMPARE(main->Chart->yAxis->range(), QCPRange(range->lower, range->upper));
    else if (fixed)
        QCOMPARE(main->Chart->yAxis->range().center(), range->lower);
}

// AppFolder starts empty, so this is a first start. It must raise no message box and create the
// three ini files. The window must load defaults from them and create a Reports subfolder.
void MainWindowTest::firstStartCreatesSettingsAndReportsFolder()
{
    AppFolder folder;
    ScriptedDesktop desktop;
    const auto main = folder.start();
    QVERIFY(desktop.messages.isEmpty());
    for (const char* name : {"settings.ini", "connection.ini", "config.ini"})
        QVERIFY2(QFileInfo(folder.file(name)).isFile(), name);
    QCOMPARE(main->viewConfig(), config::ViewConfig{});
    QCOMPARE(main->connectionSettings(), config::ConnectionSettings{});
    QVERIFY(QFileInfo(folder.file("Reports")).isDir());
    // In the system's own separators ("\" on Windows), ending in one.
    QCOMPARE(main->reportsFolder(), QDir::toNativeSeparators(folder.file("Reports/")));
    // With no config, the caption carries version 1.0 and no user.
    QCOMPARE(main->windowTitle(), app::MainCaption(1, 0, QString()));
    // A clean start must not ask the application to terminate.
    QVERIFY(!main->terminateRequested());
}

void MainWindowTest::staticLayout()
{
    AppFolder folder;
    ScriptedDesktop desktop;
    const auto main = folder.start();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));

    // Resizing below the minimum must not shrink the frame below 900 x 600. The 20 ms wait lets
    // the window system apply the resize before the frame is measured.
    main->resize(300, 200);
    QTest::qWait(20);
    QVERIFY(main->frameGeometry().width() >= 900 && main->frameGeometry().height() >= 600);

    QCOMPARE(main->LabelStatus->text(), QStringLiteral("LabelStatus"));
    // LabelStatus starts red, 30 pixels high, with its own object name as its text.
    QCOMPARE(main->LabelStatus->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(main->LabelStatus->height(), 30);
    // The Reports tab is the one shown first. In the data tabs, the chart tab is current even
    // though it is the third.
    QCOMPARE(main->PageControlMain->currentWidget(), main->ReportSheet);
    QCOMPARE(main->PageControlMain->tabText(0), QStringLiteral("Podgląd"));
    QCOMPARE(main->PageControlMain->tabText(1), QStringLiteral("Raporty"));
    QCOMPARE(main->PageControlData->currentWidget(), main->TabSheetChart);
    const QStringList dataTabs{main->PageControlData->tabText(0), main->PageControlData->tabText(1), main->PageControlData->tabText(2)};
    QCOMPARE(dataTabs, (QStringList{"Pomiary", "Zdarzenia", "Przebiegi"}));
    QCOMPARE(main->StatusPanel->text(), QString());
    // The update timer stays stopped until a connection exists.
    QVERIFY(!main->TimerUpdate->isActive());

    // Before a connection the grids and the update label are hidden and the date pickers ask for a date.
    QVERIFY(!main->DataGrid->isVisible());
    QVERIFY(!main->EventGrid->isVisible());
    QVERIFY(!main->LabelUpdate->isVisible());
    QCOMPARE(main->LabelUpdate->text(), QStringLiteral("Data Ostatniej aktualizacji: -"));
    for (history::CalendarPicker* picker : {main->picker_in_d, main->picker_out_d}) {
        QVERIFY(!picker->hasDate());
        QCOMPARE(picker->text(), QStringLiteral("wybierz datę"));
    }
    // The entry time picker starts at 21:39:41, whatever the clock says.
    QCOMPARE(main->picker_in_t->time(), QTime(21, 39, 41));
    // The grid holds 2 x 2 cells before any data arrives.
    QCOMPARE(main->DataGrid->colCount(), 2);
    QCOMPARE(main->DataGrid->rowCount(), 2);

    // Each tool button is paired with its expected Polish tooltip. Every one must be 40 x 40 and
    // carry an icon.
    const QList<QPair<QToolButton*, QString>> tools{{main->GetDataButton, "Pobierz dane"},
                                                     {main->SpeedButton1, "Zapisz do CSV"},
                                                     {main->PfdButton, "Generuj raport PDF"},
                                                     {main->OpenFolderButton, "Otwórz folder raportów"}};
    for (const auto& [button, hint] : tools) {
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->size(), QSize(40, 40));
        QVERIFY(!button->icon().isNull());
    }
    // Only the first tool button's position is pinned: 648,4 inside its parent.
    QCOMPARE(main->GetDataButton->pos(), QPoint(648, 4));
    // The button texts are compared verbatim, letter for letter.
    QCOMPARE(main->Button1->text(), QStringLiteral("Zaznacz wszytki"));
    QCOMPARE(main->Button2->text(), QStringLiteral("Odznacz wszytskie"));
    // The four source images are 16 x 16 pixmaps, hidden before a connection.
    for (QLabel* source : {main->ImgSourceA0, main->ImgSourceA1, main->ImgSourceA2, main->ImgSourceAK}) {
        QCOMPARE(source->pixmap().size(), QSize(16, 16));
        QVERIFY(!source->isVisible());
    }
    // There must be nine tab icons, and each must render a non-null 34 x 34 pixmap.
    QCOMPARE(main->ImageListPageControl.size(), 9);
    for (const QIcon& icon : main->ImageListPageControl)
        QVERIFY(!icon.pixmap(34, 34).isNull());
    // Every control is found by its name.
    for (const char* name : {"LabelStatus", "PageControlMain", "ActualSheet", "ScrollBox", "LabelUpdate", "ReportSheet",
                             "PanelButton", "picker_in_d", "picker_in_t", "Label1", "picker_out_d", "picker_out_t",
                             "PageControlData", "TabSheetData", "DataGrid", "TabSheetEvent", "EventGrid", "TabSheetChart",
                             "Chart", "ChartPanel", "Button1", "Button2", "ProgressBar", "StatusBar"})
        QVERIFY2(main->findChild<QWidget*>(name), name);
}

// The loop runs once with 0 and once with 1, and Zoom and AllCharts take the same value each
// round. With 0, the chart panel and the legend check boxes show and mouse zoom is off. With 1,
// all three flip. The user from config.ini ends the caption in both rounds.
void MainWindowTest::chartFollowsConfig()
{
    for (const int allCharts : {0, 1}) {
        AppFolder folder;
        folder.write("config.ini", QStringLiteral("[Chart]\nZoom=%1\n[Reports]\nAllCharts=%2\nUser=Operator\n")
                                       .arg(allCharts).arg(allCharts).toUtf8());
        ScriptedDesktop desktop;
        const auto main = folder.start();
        main->show();
        // isVisibleTo judges the panel against the window itself, not against the screen.
        QCOMPARE(main->ChartPanel->isVisibleTo(main.get()), allCharts == 0);
        QCOMPARE(main->ChartLegend->checkBoxes(), allCharts == 0);
        QCOMPARE(main->Chart->mouseZoom(), allCharts != 0);
        // The date axis prints day-month-year on one line and the time on the next.
        QCOMPARE(main->Chart->dateTimeFormat(), QStringLiteral("dd-MM-yyyy\nhh:mm:ss"));
        QVERIFY(main->windowTitle().endsWith(" [Operator]"));
    }
}

// The temporary folder is created before the rows are added, so the existing rows really point at
// a folder. The second row shows that a slash is appended even to a path that already ends in one,
// giving two.
void MainWindowTest::reportsPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("complaint");
    const QString existing = QDir::tempPath() + "/zemlo-reports-test";
    QDir().mkpath(existing);
    QTest::newRow("existing") << existing << existing + "/" << false;
    QTest::newRow("trailing slash kept") << existing + "/" << existing + "//" << false;
    // A missing folder falls back to the application's Reports folder and raises exactly one box.
    // An empty path falls back silently.
    QTest::newRow("missing") << existing + "/missing" << QString() << true;
    QTest::newRow("empty") << QString() << QString() << false;
}

void MainWindowTest::reportsPath()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(bool, complaint);
    AppFolder app;
    app.write("config.ini", ("[Reports]\nPath=" + path + "\n").toUtf8());
    ScriptedDesktop desktop;
    const auto main = app.start();
    // An empty expected folder stands for the default Reports/ under the app folder, converted to
    // native separators like the real result.
    QCOMPARE(main->reportsFolder(), QDir::toNativeSeparators(folder.isEmpty() ? app.file("Reports/") : folder));
    QCOMPARE(desktop.messages.size(), complaint ? 1 : 0);
    if (complaint) {
        QCOMPARE(desktop.messages[0].caption, QStringLiteral("Zapis danych"));
        QCOMPARE(desktop.messages[0].text, QStringLiteral("Błąd ścieżki do zapisu raportów!"));
        // The complaint must not create the missing folder.
        QVERIFY(!QFileInfo::exists(path));
    }
}

// ScreenState 1 keeps a normal window at the saved position (left 30, top 40) and size.
void MainWindowTest::windowGeometryFromSettings()
{
    AppFolder normal;
    normal.write("settings.ini", "[Application]\nScreenTop=40\nScreenLeft=30\nScreenWidth=1000\nScreenHeight=700\nScreenState=1\n");
    ScriptedDesktop desktop;
    const auto main = normal.start();
    QCOMPARE(main->pos(), QPoint(30, 40));
    QCOMPARE(main->size(), QSize(1000, 700));
    QVERIFY(!main->isMaximized());

    // Too small a size is raised to the minimum; state 2 opens maximised.
    AppFolder maximised;
    // Only width, height and state are written here; the position keys are absent.
    maximised.write("settings.ini", "[Application]\nScreenWidth=100\nScreenHeight=100\nScreenState=2\n");
    const auto big = maximised.start();
    big->show();
    QVERIFY(big->isMaximized());
    QVERIFY(big->frameGeometry().width() >= 900 && big->frameGeometry().height() >= 600);
}

// Each row writes geometry through SaveWindowSettings. Rows marked shown are judged by the real
// frame after showing. The others are judged by the fitted rectangle. Example: 1000 x 700 saved at
// left 6000, top 5000 becomes 280,100, that is 1280 minus 1000 and 800 minus 700, flush with the
// bottom right corner.
void MainWindowTest::windowKeptOnTheScreen_data()
{
    QTest::addColumn<config::WindowSettings>("saved");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QRect>("fitted"); // on the test screen of 1280 x 800, for a window never shown
    QTest::newRow("larger than the screen") << config::WindowSettings{0, 0, 3000, 2000, 0} << true << QRect();
    QTest::newRow("far larger, never shown") << config::WindowSettings{0, 0, 100000, 100000, 0} << false << QRect(0, 0, 1280, 800);
    QTest::newRow("left and above every screen") << config::WindowSettings{-5000, -5000, 900, 600, 0} << true << QRect();
    QTest::newRow("right and below, never shown") << config::WindowSettings{5000, 6000, 1000, 700, 0} << false << QRect(280, 100, 1000, 700);
    // Left 700 plus width 1000 ends at 1700, past 1280, so left moves to 280 while top 20 is kept.
    QTest::newRow("partly off, never shown") << config::WindowSettings{20, 700, 1000, 700, 0} << false << QRect(280, 20, 1000, 700);
    // Extreme integers must come out as the whole screen, the same result as the 100000 x 100000
    // row.
    QTest::newRow("overflowing numbers, never shown")
        << config::WindowSettings{2147483647, -2147483647 - 1, 2147483647, 2147483647, 0} << false << QRect(0, 0, 1280, 800);
}

void MainWindowTest::windowKeptOnTheScreen()
{
    QFETCH(config::WindowSettings, saved);
    QFETCH(bool, shown);
    QFETCH(QRect, fitted);
    AppFolder folder;
    config::SaveWindowSettings(folder.file("settings.ini"), saved);
    ScriptedDesktop desktop;
    const auto main = folder.start();
    // The primary screen's available area is the bound. A shown window must lie fully inside it
    // and still keep the 900 x 600 minimum.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (shown) {
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QTest::qWait(20);
        QVERIFY2(screen.contains(main->frameGeometry()), qPrintable(QDebug::toString(main->frameGeometry())));
        QVERIFY(main->frameGeometry().width() >= 900 && main->frameGeometry().height() >= 600);
        // For shown rows, the expectation becomes the frame actually on screen. The geometry saved
        // at close must match what was displayed.
        fitted = main->frameGeometry();
    }
    // What is used is what is stored at close.
    QVERIFY(main->close());
    // State 0 is expected because none of these windows is maximised. The stored rectangle is the
    // frame, with left and top swapped into WindowSettings order.
    QCOMPARE(config::LoadWindowSettings(folder.file("settings.ini")),
             (config::WindowSettings{fitted.top(), fitted.left(), fitted.width(), fitted.height(), 0}));
}

void MainWindowTest::closeAsksAndStoresGeometry_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("no") << false << false;
    QTest::newRow("yes, normal") << true << false;
    QTest::newRow("yes, maximised") << true << true;
}

// The scripted answer to the quit question decides whether close() succeeds. The question must be
// asked exactly once in every case.
void MainWindowTest::closeAsksAndStoresGeometry()
{
    QFETCH(bool, answer);
    QFETCH(bool, maximised);
    AppFolder folder;
    ScriptedDesktop desktop;
    const auto main = folder.start();
    if (maximised)
        main->showMaximized();
    else
        main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    if (!maximised) {
        // The normal window gets an explicit geometry so that the stored values can be compared
        // with the frame. The wait lets the geometry take effect.
        main->setGeometry(50, 60, 950, 640);
        QTest::qWait(20);
    }
    folder.write("config.ini", "[View]\nRefresh=9\n"); // edited while running: must survive the close

    desktop.answers = {answer};
    QCOMPARE(main->close(), answer);
    QCOMPARE(desktop.questions, QStringList{"Czy na pewno zakończyć działanie programu?"});
    // Closing must not rewrite config.ini, so the edit made while the window ran stays byte for
    // byte.
    QCOMPARE(folder.read("config.ini"), QByteArray("[View]\nRefresh=9\n"));
    const config::WindowSettings stored = config::LoadWindowSettings(folder.file("settings.ini"));
    if (!answer) {
        QVERIFY(main->isVisible());
        // A refused close keeps the window visible and stores nothing, so loading gives the
        // default settings.
        QCOMPARE(stored, config::WindowSettings{});
        return;
    }
    // A maximised window saves state 2, which windowGeometryFromSettings shows opens maximised
    // again. A normal window saves 0 together with its frame geometry.
    QCOMPARE(stored.ScreenState, maximised ? 2 : 0);
    if (!maximised)
        QCOMPARE(QRect(stored.ScreenLeft, stored.ScreenTop, stored.ScreenWidth, stored.ScreenHeight), main->frameGeometry());
}

// A folder in place of settings.ini makes the save at close fail. Close must still succeed, show
// exactly one box with the path, and leave the database disconnected.
void MainWindowTest::unwritableSettingsAtCloseStillEnds()
{
    AppFolder folder;
    ScriptedDesktop desktop;
    const auto main = folder.start();
    QFile::remove(folder.file("settings.ini"));
    QDir().mkpath(folder.file("settings.ini")); // a folder in the file's place cannot be written
    desktop.answers = {true};
    QVERIFY(main->close());
    QCOMPARE(desktop.messages.size(), 1);
    QVERIFY2(desktop.messages[0].text.startsWith("Nie można odczytać pliku " + folder.file("settings.ini") + ": "),
             qPrintable(desktop.messages[0].text));
    QVERIFY(!main->database().connected());
}

// Three rows put a folder where the file should be. Two rows write the file as UTF-16 with a byte
// order mark. Each row must produce one box that names the file and gives the reason text.
void MainWindowTest::damagedSettingsFileDoesNotStopTheStart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // empty: a folder in the file's place
    QTest::addColumn<QString>("reason");

    // WriteBom puts a byte order mark in front of the little-endian text.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray connection = utf16(QStringLiteral("[DataBase]\nName=zemlo\nUser=zemlo_viewer\n"));
    const QByteArray config = utf16(QStringLiteral("[View]\nRefresh=9\n"));
    QTest::newRow("folder for settings.ini") << "settings.ini" << QByteArray() << "w miejscu pliku jest folder";
    QTest::newRow("folder for connection.ini") << "connection.ini" << QByteArray() << "w miejscu pliku jest folder";
    QTest::newRow("folder for config.ini") << "config.ini" << QByteArray() << "w miejscu pliku jest folder";
    QTest::newRow("UTF-16 connection.ini") << "connection.ini" << connection << "UTF-16";
    QTest::newRow("UTF-16 config.ini") << "config.ini" << config << "UTF-16";
}

void MainWindowTest::damagedSettingsFileDoesNotStopTheStart()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // A scratch database with one channel lets the test check whether the later connection attempt
    // works.
    ScratchDatabase database;
    database.createContract({{.NAME = "T1"}});
    AppFolder folder;
    // connection.ini points at the scratch database unless it is the damaged file itself. In that
    // case the connection must fail.
    if (file != "connection.ini")
        folder.writeConnection(database.name());
    // Empty content selects the folder variant, as the column comment says.
    if (content.isEmpty())
        QVERIFY(QDir().mkpath(folder.file(file)));
    else
        folder.write(file, content);
    ScriptedDesktop desktop;
    const auto main = folder.start();

    // One box, in Polish, naming the file and why it could not be used.
    QCOMPARE(desktop.messages.size(), 1);
    const QString told = desktop.messages[0].text;
    QVERIFY2(told.startsWith("Nie można odczytać pliku " + folder.file(file) + ": ") && told.contains(reason),
             qPrintable(told));
    // The start went on with that file's defaults: the other files, the caption, a connection.
    for (const QString& other : {QStringLiteral("settings.ini"), QStringLiteral("connection.ini"), QStringLiteral("config.ini")})
        QVERIFY(other == file || QFileInfo(folder.file(other)).isFile());
    // The caption falls back to the defaults too, because the damaged file's settings are never
    // applied.
    QCOMPARE(main->windowTitle(), QStringLiteral("ZEMLO Viewer wersja: 1.00.00"));
    QCOMPARE(main->viewConfig(), config::ViewConfig{});
    main->show();
    // ToggleConnection succeeds only when connection.ini could be read.
    main->ToggleConnection();
    QCOMPARE(main->database().connected(), file != "connection.ini");
    // The status says which file is at fault.
    const QString tip = Rendered(main->LabelStatus->toolTip());
    // The status tooltip must name the damaged file by its full path.
    QVERIFY2(tip.contains(folder.file(file)), qPrintable(tip));

    // What could not be read is left as it was, also at close.
    desktop.answers = {true};
    QVERIFY(main->close());
    // Still one box after close: the damaged file is not reported again. It is also not
    // overwritten, as the next check shows.
    QCOMPARE(desktop.messages.size(), 1);
    if (content.isEmpty())
        QVERIFY(QFileInfo(folder.file(file)).isDir());
    else
        QCOMPARE(folder.read(file), content);
}

// QTEST_MAIN supplies main(). It creates the application object the window needs and runs every
// slot of MainWindowTest.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
