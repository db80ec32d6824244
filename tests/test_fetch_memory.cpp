// Three million events in range: a fetch that would not fit is refused before a row is read,
// and an allocation that fails in the middle of a fetch ends in a Polish message and an
// incomplete or empty result, never in std::terminate.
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
#include <malloc.h>
#include <new>

// The heap of this process, with a limit that a test may set: every operator new counts the
// bytes it holds, and one that would go beyond the limit throws std::bad_alloc, as under an
// address-space limit (which the sanitizers' own reservations rule out).
namespace {

std::atomic<qint64> HeapBytes{0};
std::atomic<qint64> HeapLimit{-1}; // none

void* Allocate(std::size_t size, std::size_t alignment = 0)
{
    const qint64 limit = HeapLimit.load(std::memory_order_relaxed);
    if (limit >= 0 && HeapBytes.load(std::memory_order_relaxed) + qint64(size) > limit)
        throw std::bad_alloc();
    void* block = alignment > alignof(std::max_align_t)
        ? std::aligned_alloc(alignment, (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment)
        : std::malloc(std::max<std::size_t>(size, 1));
    if (!block)
        throw std::bad_alloc();
    HeapBytes.fetch_add(qint64(malloc_usable_size(block)), std::memory_order_relaxed);
    return block;
}

void Release(void* block) noexcept
{
    if (!block)
        return;
    HeapBytes.fetch_sub(qint64(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

void* AllocateOrNull(std::size_t size, std::size_t alignment = 0) noexcept
{
    try {
        return Allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// While it lives, the heap may grow by bytes more.
class HeapRoom {
public:
    explicit HeapRoom(qint64 bytes) { HeapLimit = HeapBytes + bytes; }
    ~HeapRoom() { HeapLimit = -1; }
    HeapRoom(const HeapRoom&) = delete;
    HeapRoom& operator=(const HeapRoom&) = delete;
};

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return Allocate(size, std::size_t(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return Allocate(size, std::size_t(alignment)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, std::size_t(alignment));
}
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { Release(block); }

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
    main->GetDataButton->click();
    QCOMPARE(app.desktop.messages.size(), 1);
    const QString refusal = app.desktop.messages[0].text;
    QVERIFY2(refusal.contains(QStringLiteral("3000000 zdarzeń")) && refusal.contains(QStringLiteral("krótszy zakres")),
             qPrintable(refusal));
    QCOMPARE(main->EventGrid->rowCount(), 1);
    QVERIFY(!main->database().queryInUse());

    // The system says there is room (as it does when it promises more than it has), but the
    // heap runs out in the middle of the events: a Polish box, and a result that says it is
    // incomplete.
    os::SetAvailableMemory([] { return std::optional<qint64>(64 * 1024 * MiB); });
    {
        const HeapRoom room(400 * MiB);
        main->GetDataButton->click();
    }
    QCOMPARE(app.desktop.messages.size(), 2);
    const QString message = app.desktop.messages[1].text;
    QVERIFY2(message.startsWith(QStringLiteral("Zabrakło pamięci")), qPrintable(message));
    const history::FetchOutcome& outcome = main->historyView().lastFetch().outcome;
    QCOMPARE(outcome.end, history::FetchEnd::OutOfMemory);
    QCOMPARE(outcome.promisedEvents, Events);
    QVERIFY(outcome.arrivedEvents < Events);
    QCOMPARE(main->EventGrid->rowCount(), std::max<qint64>(outcome.arrivedEvents, 1));
    QVERIFY2(main->ProgressBar->text().startsWith(QStringLiteral("Pobieranie przerwane")),
             qPrintable(main->ProgressBar->text()));
    QVERIFY(!main->database().queryInUse());
    main->SpeedButton1->click();
    QCOMPARE(app.desktop.messages.size(), 3);
    QVERIFY(app.desktop.questions.isEmpty());
}

int main(int argc, char** argv)
{
    app::ZemloApplication application(argc, argv);
    TestServer::requireServer();
    FetchMemoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fetch_memory.moc"
