// Three million events in range: a fetch whose events would not fit is refused before a row
// is read, and one that runs out of memory all the same ends in a Polish message and an
// incomplete result, never in std::terminate.
#include "AppFixture.h"
#include "ScriptedDesktop.h"
#include "TestServer.h"

#include "app/ZemloApplication.h"
#include "history/HistoryView.h"
#include "history/StringGrid.h"
#include "platform/os/AvailableMemory.h"

#include <QProgressBar>
#include <QToolButton>
#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <new>

// The heap of this process with a ceiling that a test may set on one allocation: above it,
// operator new throws std::bad_alloc as it does when the address space runs out (which a
// limit on the process cannot show here: the sanitizers reserve terabytes at start).
namespace {

std::atomic<std::size_t> LargestAllocation{std::numeric_limits<std::size_t>::max()};

void* Allocate(std::size_t size)
{
    if (size > LargestAllocation.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    if (void* block = std::malloc(std::max<std::size_t>(size, 1)))
        return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(std::max<std::size_t>(size, 1)); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(std::max<std::size_t>(size, 1)); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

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

    // Where the estimate is wrong (another program took the memory meanwhile), the room for the
    // events cannot be had: a Polish message, the fetch shown as incomplete, the program goes on.
    os::SetAvailableMemory([] { return std::optional<qint64>(qint64(64) << 30); });
    LargestAllocation = 64 * MiB;
    main->GetDataButton->click();
    LargestAllocation = std::numeric_limits<std::size_t>::max();
    QCOMPARE(app.desktop.messages.size(), 2);
    QVERIFY2(app.desktop.messages[1].text.contains(QStringLiteral("pamięci")), qPrintable(app.desktop.messages[1].text));
    const history::FetchOutcome& outcome = main->historyView().lastFetch().outcome;
    QVERIFY(outcome.end == history::FetchEnd::OutOfMemory);
    QCOMPARE(outcome.promisedEvents, Events);
    QVERIFY(main->ProgressBar->isTextVisible());
    QVERIFY2(main->ProgressBar->text().startsWith(QStringLiteral("Pobieranie przerwane")), qPrintable(main->ProgressBar->text()));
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
