// A fetch that does not end whole (the connection lost in the row stream, a cancel) keeps
// what arrived as an incomplete result that says so, and no CSV file or report is made of
// it; a CSV export and a report can be cancelled too, and then leave no file.
#include "AppFixture.h"
#include "ScriptedDesktop.h"
#include "TestServer.h"

#include "app/ZemloApplication.h"
#include "history/HistoryView.h"
#include "history/StringGrid.h"

#include <QDir>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

class FetchInterruptedTest : public QObject {
    Q_OBJECT
private slots:
    void lostConnectionLeavesAnIncompleteResultThatMakesNoFile();
    void cancelledFetch_data();
    void cancelledFetch();
    void cancelledFileLeavesNoFile_data();
    void cancelledFileLeavesNoFile();
};

namespace {

// Two channels and more rows than the socket's buffers hold, so that the stream is still
// running when it is cut; no events.
constexpr int Rows = 300000;

void ManyRows(ScratchDatabase& database)
{
    database.createContract({{.NAME = "T1"}, {.NAME = "T2", .UNIT = "bar"}});
    database.exec(QStringLiteral("INSERT INTO ZEMLO_DATA (DT, T1, T1_AL, T2, T2_AL) "
                                 "SELECT '2021-10-19 00:00:00' + INTERVAL seq SECOND, seq MOD 100, 'A', seq MOD 7, NULL "
                                 "FROM seq_1_to_%1")
                      .arg(Rows));
}

// The reports folder's files: none may appear under a final or a temporary name.
QStringList ReportFiles(const app::TFMain& main)
{
    return QDir(main.reportsFolder()).entryList(QDir::Files | QDir::Hidden);
}

// Runs action once, when the progress bar moves past the first row.
void AtFirstStep(const app::TFMain& main, const std::function<void()>& action)
{
    auto fired = std::make_shared<bool>(false);
    QObject::connect(main.ProgressBar, &QProgressBar::valueChanged, main.ProgressBar, [fired, action](int value) {
        if (value > 1 && !*fired) {
            *fired = true;
            action();
        }
    });
}

// The operator's cancel, as the window system delivers it while the work takes its input.
void Cancel(const app::TFMain& main, bool escape)
{
    if (escape)
        QTest::keyClick(main.DataGrid, Qt::Key_Escape);
    else
        QTest::mouseClick(main.CancelButton, Qt::LeftButton);
}

// The result on screen holds part of the range, and says so under the grids.
void VerifyIncomplete(const app::TFMain& main, history::FetchEnd end)
{
    const history::FetchOutcome& outcome = main.historyView().lastFetch().outcome;
    QVERIFY2(outcome.end == end, qPrintable(outcome.reason));
    QCOMPARE(outcome.promisedRows, Rows);
    QVERIFY2(outcome.arrivedRows > 0 && outcome.arrivedRows < Rows, qPrintable(QString::number(outcome.arrivedRows)));
    QCOMPARE(main.DataGrid->rowCount(), outcome.arrivedRows + 1);
    QVERIFY(main.ProgressBar->isTextVisible());
    const QString line = main.ProgressBar->text();
    QVERIFY2(line.startsWith(QStringLiteral("Pobieranie przerwane")) && line.contains(QLocale(QLocale::Polish).toString(Rows)),
             qPrintable(line));
    QVERIFY(!Rendered(main.ProgressBar->toolTip()).isEmpty());
    QVERIFY(!main.CancelButton->isVisible());
}

} // namespace

void FetchInterruptedTest::lostConnectionLeavesAnIncompleteResultThatMakesNoFile()
{
    ConnectedApp app(ManyRows, "[View]\nRefresh=0\n");
    const auto& main = app.main;
    // The server ends the viewer's connection while its rows stream.
    AtFirstStep(*main, [&] {
        app.database.exec(QStringLiteral("SELECT ID INTO @viewer FROM information_schema.PROCESSLIST WHERE USER = '%1' "
                                         "AND DB = '%2' LIMIT 1")
                              .arg(TestServer::viewerUser(), app.database.name()));
        app.database.exec(QStringLiteral("EXECUTE IMMEDIATE CONCAT('KILL CONNECTION ', @viewer)"));
    });
    main->GetDataButton->click();
    VerifyIncomplete(*main, history::FetchEnd::ConnectionLost);
    QCOMPARE(app.desktop.messages.size(), 1);

    // Neither file is made of it: a box says why and what to do.
    for (QToolButton* button : {main->SpeedButton1, main->PfdButton}) {
        button->click();
        const QString refusal = app.desktop.messages.last().text;
        QVERIFY2(refusal.contains(QStringLiteral("niepełne")) && refusal.contains(QStringLiteral("Pobierz dane ponownie")),
                 qPrintable(refusal));
    }
    QCOMPARE(app.desktop.messages.size(), 3);
    QVERIFY(app.desktop.questions.isEmpty());
    QCOMPARE(ReportFiles(*main), QStringList());

    // The next fetch is whole again, and the line goes.
    main->GetDataButton->click();
    QVERIFY(main->historyView().lastFetch().outcome.whole());
    QCOMPARE(main->DataGrid->rowCount(), Rows + 1);
    QVERIFY(!main->ProgressBar->isTextVisible());
}

void FetchInterruptedTest::cancelledFetch_data()
{
    QTest::addColumn<bool>("escape"); // else the "Przerwij" button
    QTest::newRow("Escape") << true;
    QTest::newRow("Przerwij") << false;
}

void FetchInterruptedTest::cancelledFetch()
{
    QFETCH(bool, escape);
    ConnectedApp app(ManyRows, "[View]\nRefresh=0\n");
    const auto& main = app.main;
    QVERIFY(!main->CancelButton->isVisible());
    bool buttonShown = false;
    AtFirstStep(*main, [&] {
        buttonShown = main->CancelButton->isVisible();
        Cancel(*main, escape);
    });
    main->GetDataButton->click();
    QVERIFY(buttonShown);
    QCOMPARE(main->CancelButton->text(), QStringLiteral("Przerwij"));
    VerifyIncomplete(*main, history::FetchEnd::Cancelled);
    // The operator asked for it: no box.
    QVERIFY(app.desktop.messages.isEmpty());
    QVERIFY(main->database().connected());
}

void FetchInterruptedTest::cancelledFileLeavesNoFile_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<bool>("escape");
    QTest::newRow("CSV, Escape") << "SpeedButton1" << true;
    QTest::newRow("CSV, Przerwij") << "SpeedButton1" << false;
    QTest::newRow("report, Escape") << "PfdButton" << true;
    QTest::newRow("report, Przerwij") << "PfdButton" << false;
}

void FetchInterruptedTest::cancelledFileLeavesNoFile()
{
    QFETCH(QString, work);
    QFETCH(bool, escape);
    ConnectedApp app(ManyRows, "[View]\nRefresh=0\n");
    const auto& main = app.main;
    main->GetDataButton->click();
    QVERIFY(main->historyView().lastFetch().outcome.whole());
    // The cancel comes once the work runs: the button is shown only then.
    QTimer::singleShot(0, main.get(), [&] {
        QVERIFY(main->CancelButton->isVisible());
        Cancel(*main, escape);
    });
    main->findChild<QToolButton*>(work)->click();
    QVERIFY(app.desktop.messages.isEmpty());
    QVERIFY(app.desktop.questions.isEmpty());
    QCOMPARE(ReportFiles(*main), QStringList());
    QVERIFY(!main->CancelButton->isVisible());
    // Not cancelled, the same work makes its file.
    main->findChild<QToolButton*>(work)->click();
    QCOMPARE(app.desktop.questions.size(), 1);
    QVERIFY(!ReportFiles(*main).isEmpty());
}

int main(int argc, char** argv)
{
    app::ZemloApplication application(argc, argv);
    TestServer::requireServer();
    FetchInterruptedTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fetch_interrupted.moc"
