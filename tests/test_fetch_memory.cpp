// Three million events in range: a fetch whose events would not fit is refused before a row
// is read.
#include "AppFixture.h"
#include "ScriptedDesktop.h"
#include "TestServer.h"

#include "app/ZemloApplication.h"
#include "history/HistoryView.h"
#include "history/StringGrid.h"
#include "platform/os/AvailableMemory.h"

#include <QToolButton>
#include <QtTest>

class FetchMemoryTest : public QObject {
    Q_OBJECT
private slots:
    void threeMillionEvents();
};

namespace {

constexpr int Events = 3000000;
constexpr qint64 MiB = 1 << 20;

// Two measurement rows ten minutes apart, and three million events between them.
void ThreeMillionEvents(ScratchDatabase& database)
{
    database.createContract({{.NAME = "T1"}});
    database.insertData("2021-10-19 08:00:00", {{1.0, ""}});
    database.insertData("2021-10-19 08:10:00", {{2.0, ""}});
    database.exec(QStringLiteral("INSERT INTO ZEMLO_EVENTS (DT, TYPE, NAME, VAL, DESCRIPTION) "
                                 "SELECT '2021-10-19 08:00:00' + INTERVAL (seq MOD 600) SECOND, seq MOD 2, 'Pompa', seq, "
                                 "seq MOD 7 FROM seq_1_to_%1")
                      .arg(Events));
}

} // namespace

void FetchMemoryTest::threeMillionEvents()
{
    ConnectedApp app(ThreeMillionEvents, "[View]\nRefresh=0\n");
    const auto& main = app.main;
    const auto restore = qScopeGuard([] { os::SetAvailableMemory({}); });

    // The events are counted with the rows: 3 million do not fit into 256 MB, and the fetch
    // is refused before one of them is read.
    os::SetAvailableMemory([] { return std::optional<qint64>(256 * MiB); });
    const int shownBefore = main->EventGrid->rowCount();
    main->GetDataButton->click();
    QCOMPARE(app.desktop.messages.size(), 1);
    const QString refusal = app.desktop.messages[0].text;
    QVERIFY2(refusal.contains(QStringLiteral("3000000 zdarzeń")) && refusal.contains(QStringLiteral("krótszy zakres")),
             qPrintable(refusal));
    QCOMPARE(main->EventGrid->rowCount(), shownBefore);
    QVERIFY(!main->database().queryInUse());

}

int main(int argc, char** argv)
{
    app::ZemloApplication application(argc, argv);
    TestServer::requireServer();
    FetchMemoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fetch_memory.moc"
