// The connection supervisor on scripted steps, without a server and without a window: the
// order of the steps, the state it tells, its retries and the errors it tells once.
#include "app/ConnectionSteps.h"
#include "app/ConnectionSupervisor.h"
#include "platform/sql/SqlError.h"

#include <QTimer>
#include <QtTest>
#include <deque>
#include <optional>

class ConnectionSupervisorTest : public QObject {
    Q_OBJECT
private slots:
    void connectAndDisconnect_data();
    void connectAndDisconnect();
    void failedConnectIsTriedAgain_data();
    void failedConnectIsTriedAgain();
    void unreadableChannelsAreToldOnce();
    void lostConnectionComesBack_data();
    void lostConnectionComesBack();
    void readGoesOnToTheNextServer();
};

namespace {

using app::ConnectionState;
using Cause = sql::SqlError::Cause;

// How a scripted step ends: nothing when it works, else the error it throws.
struct Failure {
    QString message;
    Cause cause = Cause::Statement;
};
using Outcome = std::optional<Failure>;

const Failure ServerAway{QStringLiteral("Can't connect to server on '127.0.0.1'"), Cause::Connection};
const Failure ConnectionBroke{QStringLiteral("Lost connection to server during query"), Cause::Connection};
const Failure Refused{QStringLiteral("Access denied for user 'operator'")};
const Failure NullUnit{QStringLiteral("Field 'UNIT' is NULL")};
const Failure NullName{QStringLiteral("Field 'NAME' is NULL")};

// Steps that end as the test scripts them: each connect, channel load and read takes the
// next outcome of its list, and works once the list is empty. Every step is written down.
class ScriptedSteps final : public app::ConnectionSteps {
public:
    std::deque<Outcome> connects, loads, reads;
    std::size_t servers = 1;
    QStringList done;

    bool connected() const override { return m_connected; }
    void connect() override
    {
        take("connect", connects);
        m_connected = true;
    }
    void disconnect() override
    {
        done << "disconnect";
        m_connected = false;
    }
    std::size_t serverCount() const override { return servers; }
    // The move to another server is a connect too: it takes the next outcome of connects.
    void failOver() override { take("failOver", connects); }
    void loadChannels() override { take("loadChannels", loads); }
    void buildViews() override { done << "buildViews"; }
    void initRange() override { take("initRange", reads); }
    void refresh() override { take("refresh", reads); }
    void tearDown() override { done << "tearDown"; }
    void showConnected(bool connected) override { done << (connected ? "shown" : "hidden"); }

private:
    void take(const char* step, std::deque<Outcome>& outcomes)
    {
        done << step;
        if (outcomes.empty())
            return;
        const Outcome next = outcomes.front();
        outcomes.pop_front();
        if (next)
            throw sql::SqlError(next->message, next->cause);
    }

    bool m_connected = false;
};

// A supervisor of scripted steps with the states it told, in order.
struct Supervised {
    ScriptedSteps steps;
    app::ConnectionSupervisor supervisor{steps};
    QList<app::ConnectionStatus> told;

    explicit Supervised(qint32 refreshSeconds)
    {
        supervisor.setRefreshPeriod(refreshSeconds);
        QObject::connect(&supervisor, &app::ConnectionSupervisor::stateChanged,
                         [this](const app::ConnectionStatus& status) { told.append(status); });
    }
    // Runs action; the message of the error it raises, or a null text when it raises none.
    static QString errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    }
    QString toggle() { return errorOf([this] { supervisor.ToggleConnection(); }); }
    QString refresh() { return errorOf([this] { supervisor.refreshTellingOnce(); }); }
    QString retry() { return errorOf([this] { supervisor.TimerReconnectTimer(); }); }
    const app::ConnectionStatus& last() const { return told.last(); }
    // The steps done since the last call.
    QStringList takeDone() { return std::exchange(steps.done, {}); }
};

} // namespace

void ConnectionSupervisorTest::connectAndDisconnect_data()
{
    QTest::addColumn<int>("refresh");
    QTest::addColumn<int>("interval"); // of the refresh ticks; 0: none
    QTest::newRow("Refresh 5") << 5 << 5000;
    QTest::newRow("Refresh 0") << 0 << 0;
}

void ConnectionSupervisorTest::connectAndDisconnect()
{
    QFETCH(int, refresh);
    QFETCH(int, interval);
    Supervised run(refresh);
    QCOMPARE(run.toggle(), QString());
    QCOMPARE(run.takeDone(), (QStringList{"connect", "loadChannels", "buildViews", "initRange", "refresh", "shown"}));
    QCOMPARE(run.told.size(), 1);
    QCOMPARE(run.last().state, ConnectionState::Connected);
    QVERIFY(run.last().reason.isEmpty() && !run.last().nextTry);
    QCOMPARE(run.supervisor.refreshTimer()->isActive(), interval > 0);
    if (interval > 0)
        QCOMPARE(run.supervisor.refreshTimer()->interval(), interval);
    QVERIFY(!run.supervisor.reconnectTimer()->isActive());

    QCOMPARE(run.toggle(), QString());
    QCOMPARE(run.takeDone(), (QStringList{"disconnect", "tearDown", "hidden"}));
    QCOMPARE(run.last().state, ConnectionState::Disconnected);
    QVERIFY(!run.supervisor.refreshTimer()->isActive());
    QVERIFY(!run.supervisor.reconnectTimer()->isActive());
}

void ConnectionSupervisorTest::failedConnectIsTriedAgain_data()
{
    QTest::addColumn<int>("refresh");
    QTest::addColumn<int>("retry");
    QTest::newRow("Refresh 2") << 2 << 2000;
    QTest::newRow("Refresh 0: every 5 s") << 0 << 5000;
    QTest::newRow("Refresh negative: every 5 s") << -3 << 5000;
}

void ConnectionSupervisorTest::failedConnectIsTriedAgain()
{
    QFETCH(int, refresh);
    QFETCH(int, retry);
    Supervised run(refresh);
    run.steps.connects = {Refused, ServerAway};
    // The reason is on the status, not in a box.
    QCOMPARE(run.toggle(), QString());
    QCOMPARE(run.takeDone(), (QStringList{"connect", "hidden"}));
    QCOMPARE(run.last().state, ConnectionState::Failed);
    QCOMPARE(run.last().reason, Refused.message);
    QCOMPARE(run.last().nextTry, std::optional<int>(retry));
    QVERIFY(run.supervisor.reconnectTimer()->isActive());
    QCOMPARE(run.supervisor.reconnectTimer()->interval(), retry);

    // Each try runs the whole connect again, until one works.
    QCOMPARE(run.retry(), QString());
    QCOMPARE(run.last().state, ConnectionState::Failed);
    QCOMPARE(run.last().reason, ServerAway.message);
    QCOMPARE(run.retry(), QString());
    QCOMPARE(run.takeDone(), (QStringList{"connect", "hidden", "connect", "loadChannels", "buildViews", "initRange",
                                            "refresh", "shown"}));
    QCOMPARE(run.last().state, ConnectionState::Connected);
    QVERIFY(!run.supervisor.reconnectTimer()->isActive());

    // An ended program tries no more.
    run.steps.connects = {ServerAway};
    run.toggle();
    run.toggle();
    QVERIFY(run.supervisor.reconnectTimer()->isActive());
    run.supervisor.end();
    QVERIFY(!run.supervisor.reconnectTimer()->isActive());
}

void ConnectionSupervisorTest::unreadableChannelsAreToldOnce()
{
    Supervised run(1);
    run.steps.loads = {NullUnit, NullUnit, NullName, std::nullopt, NullUnit};
    // The connection is given up again, with the reason on the status and in one box.
    QCOMPARE(run.toggle(), NullUnit.message);
    QCOMPARE(run.takeDone(), (QStringList{"connect", "loadChannels", "disconnect", "tearDown", "hidden"}));
    QCOMPARE(run.told.size(), 2);
    QCOMPARE(run.told[0].state, ConnectionState::Connected);
    QCOMPARE(run.last().state, ConnectionState::Failed);
    QCOMPARE(run.last().reason, "Serwer bazy danych odpowiada, ale tabeli ustawień kanałów ZEMLO_SETTINGS nie można "
                                "odczytać. " + NullUnit.message);
    QCOMPARE(run.last().nextTry, std::optional<int>(1000));
    QVERIFY(!run.steps.connected());

    // The same error again: no box; another one: a box.
    QCOMPARE(run.retry(), QString());
    QCOMPARE(run.retry(), NullName.message);
    // Mended: connected as if the first try had worked; the same fault later is new again.
    QCOMPARE(run.retry(), QString());
    QCOMPARE(run.last().state, ConnectionState::Connected);
    QVERIFY(run.steps.connected());
    QCOMPARE(run.toggle(), QString());
    QCOMPARE(run.toggle(), NullUnit.message);
}

void ConnectionSupervisorTest::lostConnectionComesBack_data()
{
    QTest::addColumn<int>("refresh");
    QTest::newRow("refresh ticks bring it back") << 5;
    QTest::newRow("without ticks the reconnect timer does") << 0;
}

void ConnectionSupervisorTest::lostConnectionComesBack()
{
    QFETCH(int, refresh);
    Supervised run(refresh);
    QCOMPARE(run.toggle(), QString());
    run.takeDone();
    run.steps.reads = {ConnectionBroke, ServerAway, std::nullopt, ConnectionBroke};

    // The first failure of a read is told; the status says lost, and when the next try comes.
    QCOMPARE(run.refresh(), ConnectionBroke.message);
    QCOMPARE(run.last().state, ConnectionState::Lost);
    QCOMPARE(run.last().reason, ConnectionBroke.message);
    QVERIFY(run.last().nextTry);
    if (refresh > 0) {
        // The next refresh tick tries it.
        QVERIFY(!run.supervisor.reconnectTimer()->isActive());
        QVERIFY(qAbs(*run.last().nextTry - run.supervisor.refreshTimer()->remainingTime()) < 100);
    } else {
        QVERIFY(run.supervisor.reconnectTimer()->isActive());
        QCOMPARE(*run.last().nextTry, 5000);
    }
    // A fault of the connection in other words is the same fault: the status tells the new
    // words, no box does.
    QCOMPARE(refresh > 0 ? run.refresh() : run.retry(), QString());
    QCOMPARE(run.last().state, ConnectionState::Lost);
    QCOMPARE(run.last().reason, ServerAway.message);

    // The server answers again: connected, and the next fault is told again.
    QCOMPARE(refresh > 0 ? run.refresh() : run.retry(), QString());
    QCOMPARE(run.last().state, ConnectionState::Connected);
    QVERIFY(!run.supervisor.reconnectTimer()->isActive());
    QCOMPARE(run.refresh(), ConnectionBroke.message);
    QCOMPARE(run.last().state, ConnectionState::Lost);

    // An error of the statement is an answer of the server too: connected, and the error goes on.
    QCOMPARE(Supervised::errorOf([&] { run.supervisor.watch([] { throw sql::SqlError(NullName.message); }); }),
             NullName.message);
    QCOMPARE(run.last().state, ConnectionState::Connected);
    // The client library reconnects at the next read: the connect sequence never ran again.
    QVERIFY(!run.takeDone().contains("connect"));
}

void ConnectionSupervisorTest::readGoesOnToTheNextServer()
{
    Supervised run(5);
    run.steps.servers = 2;
    QCOMPARE(run.toggle(), QString());
    run.takeDone();
    const qsizetype toldBefore = run.told.size();

    // The server in use breaks: the same read runs at once on the next one, without a box,
    // and the state is told again so that the status names the server that answers now.
    run.steps.reads = {ConnectionBroke};
    QCOMPARE(run.refresh(), QString());
    QCOMPARE(run.takeDone(), (QStringList{"refresh", "failOver", "refresh"}));
    QCOMPARE(run.told.size(), toldBefore + 1);
    QCOMPARE(run.last().state, ConnectionState::Connected);

    // Neither server answers: lost, told once; the next read starts on the next server.
    run.steps.reads = {ConnectionBroke};
    run.steps.connects = {ServerAway};
    QCOMPARE(run.refresh(), ServerAway.message);
    QCOMPARE(run.last().state, ConnectionState::Lost);
    QCOMPARE(run.refresh(), QString());
    QCOMPARE(run.takeDone(), (QStringList{"refresh", "failOver", "failOver", "refresh"}));
    QCOMPARE(run.last().state, ConnectionState::Connected);
}

QTEST_GUILESS_MAIN(ConnectionSupervisorTest)
#include "test_connection_supervisor.moc"
