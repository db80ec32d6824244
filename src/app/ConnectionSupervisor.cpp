#include "app/ConnectionSupervisor.h"

#include "app/ConnectionSteps.h"
#include "app/ErrorBox.h"
#include "common/FirstError.h"
#include "db/Contract.h"
#include "platform/os/Desktop.h"
#include "platform/sql/SqlError.h"

#include <QTimer>
#include <limits>

namespace app {

namespace {

// The timer interval for a refresh period in seconds: none for 0 or a negative period;
// a period beyond what QTimer takes (an int of milliseconds, about 24.8 days) gets the longest it takes.
std::optional<int> RefreshInterval(qint32 seconds)
{
    if (seconds <= 0)
        return std::nullopt;
    return int(std::min<qint64>(qint64(seconds) * 1000, std::numeric_limits<int>::max()));
}

// Whether a failed read says that the server could not be reached or the connection broke.
bool IsConnectionFault(const sql::SqlError& error)
{
    return error.cause() == sql::SqlError::Cause::Connection;
}

// What makes a refresh error the same as the one before: its text, except that every fault of
// the connection is one, whatever words the client library finds for it (the status tells
// the newest ones).
QString RepeatKey(const std::exception& error)
{
    const auto* sqlError = dynamic_cast<const sql::SqlError*>(&error);
    return sqlError && IsConnectionFault(*sqlError) ? QStringLiteral("connection") : QString::fromUtf8(error.what());
}

} // namespace

ConnectionSupervisor::ConnectionSupervisor(ConnectionSteps& steps, QObject* parent)
    : QObject(parent)
    , m_steps(steps)
    , m_refreshTimer(new QTimer(this))
    , m_reconnectTimer(new QTimer(this))
{
    m_refreshTimer->setObjectName(QStringLiteral("TimerUpdate"));
    // Tries the connection again while the state is failed or lost and no refresh tick does.
    m_reconnectTimer->setObjectName(QStringLiteral("TimerReconnect"));
    m_reconnectTimer->setSingleShot(true);
    connect(m_refreshTimer, &QTimer::timeout, this, Guarded(this, &ConnectionSupervisor::TimerUpdateTimer));
    connect(m_reconnectTimer, &QTimer::timeout, this, Guarded(this, &ConnectionSupervisor::TimerReconnectTimer));
}

int ConnectionSupervisor::retryInterval() const
{
    return RefreshInterval(m_refreshSeconds).value_or(5000);
}

void ConnectionSupervisor::setState(ConnectionState state, const QString& reason, std::optional<int> nextTry)
{
    m_state = state;
    emit stateChanged({state, reason, nextTry});
}

void ConnectionSupervisor::ToggleConnection()
{
    m_reconnectTimer->stop();
    common::FirstError error;
    if (!m_steps.connected())
        open(error);
    else
        close();
    m_steps.showConnected(m_steps.connected());
    // One error box, once the window shows the state the sequence left; a sequence that is
    // tried again and fails the same way shows none.
    if (!error)
        m_connectError.clear();
    else if (m_connectError.isNew(error.message()))
        error.rethrow();
}

void ConnectionSupervisor::open(common::FirstError& error)
{
    common::FirstError connectError;
    connectError.run([this] { m_steps.connect(); });
    if (connectError) {
        failed(connectError.message());
        return;
    }
    setState(ConnectionState::Connected);
    // Without the channel table there is nothing to build or to refresh: a table that cannot
    // be read gives the connection up again, with the reason where a failed connect puts it.
    error.run([this] { m_steps.loadChannels(); });
    if (error) {
        m_steps.disconnect();
        m_steps.tearDown();
        failed(QStringLiteral("Serwer bazy danych odpowiada, ale tabeli ustawień kanałów %1 nie można odczytać. ")
                   .arg(QLatin1String(db::contract::SettingsTable))
               + error.message());
        return;
    }
    m_steps.buildViews();
    // Each read of a measurement row is tried even when one before it failed (a zero date in
    // the oldest row must not keep the live view from its timer): the view recovers by itself
    // once the data is good.
    error.run([this] { watch([this] { m_steps.initRange(); }); });
    startRefreshTimer();
    // The refresh's error that this connect tells counts as told: the ticks after it that
    // meet it again stay quiet, as they do for an error that a tick told.
    error.run([this, &error] {
        try {
            watch([this] { m_steps.refresh(); });
        } catch (const std::exception& refreshError) {
            if (!error || error.message() == QString::fromUtf8(refreshError.what()))
                m_refreshError.told(RepeatKey(refreshError));
            throw;
        }
    });
}

void ConnectionSupervisor::close()
{
    m_steps.disconnect();
    m_refreshError.clear();
    m_steps.tearDown();
    setState(ConnectionState::Disconnected);
    m_refreshTimer->stop();
}

void ConnectionSupervisor::failed(const QString& reason)
{
    const int retry = retryInterval();
    m_reconnectTimer->start(retry);
    setState(ConnectionState::Failed, reason, retry);
}

void ConnectionSupervisor::watch(const std::function<void()>& read)
{
    bool serverChanged = false;
    try {
        // A lost server is left for the next one listed; the only one is tried again.
        if (m_state == ConnectionState::Lost) {
            m_steps.failOver();
            serverChanged = true;
        }
        try {
            read();
        } catch (const sql::SqlError& error) {
            // With another server listed, the read goes there at once.
            if (!IsConnectionFault(error) || m_steps.serverCount() < 2)
                throw;
            m_steps.failOver();
            serverChanged = true;
            read();
        }
    } catch (const sql::SqlError& error) {
        if (IsConnectionFault(error))
            lost(QString::fromUtf8(error.what()));
        else
            answered();
        throw;
    }
    answered(serverChanged);
}

void ConnectionSupervisor::lost(const QString& reason)
{
    if (!m_steps.connected())
        return;
    // The client library reconnects at the next read: a refresh tick makes it, or without
    // ticks the reconnect timer.
    int nextTry = 0;
    if (m_refreshTimer->isActive()) {
        nextTry = m_refreshTimer->remainingTime();
    } else {
        nextTry = retryInterval();
        m_reconnectTimer->start(nextTry);
    }
    setState(ConnectionState::Lost, reason, nextTry);
}

void ConnectionSupervisor::answered(bool serverChanged)
{
    if (m_state != ConnectionState::Lost && !serverChanged)
        return;
    m_reconnectTimer->stop();
    setState(ConnectionState::Connected);
}

void ConnectionSupervisor::startRefreshTimer()
{
    if (const std::optional<int> interval = RefreshInterval(m_refreshSeconds)) {
        m_refreshTimer->setInterval(*interval);
        m_refreshTimer->start();
    } else {
        m_refreshTimer->stop();
    }
}

void ConnectionSupervisor::refreshTellingOnce()
{
    try {
        watch([this] { m_steps.refresh(); });
    } catch (const std::exception& error) {
        if (m_refreshError.isNew(RepeatKey(error)))
            throw;
        return;
    }
    m_refreshError.clear();
}

void ConnectionSupervisor::TimerUpdateTimer()
{
    // While a box is open (an error, a message, the close question), ticks do not pile up
    // more boxes on top of it.
    if (os::Desktop::boxOpen())
        return;
    refreshTellingOnce();
}

void ConnectionSupervisor::TimerReconnectTimer()
{
    // Behind an open box, the try waits for the next period.
    if (os::Desktop::boxOpen()) {
        m_reconnectTimer->start(retryInterval());
        return;
    }
    // A lost connection comes back with the next read; a failed connect sequence runs again whole.
    if (m_steps.connected())
        refreshTellingOnce();
    else
        ToggleConnection();
}

void ConnectionSupervisor::end()
{
    m_steps.disconnect();
    // An ended program does not connect again.
    m_reconnectTimer->stop();
}

} // namespace app
