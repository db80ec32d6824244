#pragma once

#include "app/RepeatedError.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTimer;
namespace common { class FirstError; }

namespace app {

class ConnectionSteps;

// Lost: connected, but the last read failed because the server could not be reached.
enum class ConnectionState { Connected, Failed, Lost, Disconnected };

// A change of the connection's state: why it failed (the server's or the client library's
// words; empty when nothing failed) and, while it fails, after how many milliseconds it is
// tried again.
struct ConnectionStatus {
    ConnectionState state;
    QString reason;
    std::optional<int> nextTry;
};

// Keeps the connection to the database: connects and disconnects as one sequence of steps,
// follows every read (lost when one fails for the connection, connected again once the
// server answers), tries a failed connect again after the refresh period (5 s without one),
// and tells an error that comes back at every try or tick once. It owns the refresh timer
// ("TimerUpdate") and the reconnect timer ("TimerReconnect"), and tells every change of
// state once through stateChanged.
class ConnectionSupervisor final : public QObject {
    Q_OBJECT
public:
    explicit ConnectionSupervisor(ConnectionSteps& steps, QObject* parent = nullptr);

    // The refresh period of config.ini in seconds: the refresh ticks (none for 0 or less) and
    // the retries.
    void setRefreshPeriod(qint32 seconds) { m_refreshSeconds = seconds; }
    QTimer* refreshTimer() const { return m_refreshTimer; }
    QTimer* reconnectTimer() const { return m_reconnectTimer; }

    // Connects when not connected, else disconnects. A connect that fails leaves the state
    // failed and is tried again; an error of the steps after it is raised once the sequence
    // is done, unless the try before ended with the same error.
    void ToggleConnection();
    // Runs a read of the database and lets the state follow it; its error goes on. With
    // several servers listed, a read that lost its server runs again at once on the next one.
    void watch(const std::function<void()>& read);
    // A refresh of the live view (a tick, the switch to the live tab): an error that persists
    // is raised the first time only.
    void refreshTellingOnce();
    void TimerUpdateTimer();
    void TimerReconnectTimer();
    // At the program's end: disconnected, and never tried again.
    void end();

signals:
    void stateChanged(const app::ConnectionStatus& status);

private:
    // The two directions of ToggleConnection. Connecting keeps the first error of the steps
    // after the connect in error.
    void open(common::FirstError& error);
    void close();
    void setState(ConnectionState state, const QString& reason = QString(), std::optional<int> nextTry = std::nullopt);
    // The connect sequence failed: tried again after the retry interval.
    void failed(const QString& reason);
    void lost(const QString& reason);
    // Connected again after a loss, or told anew when the reads went to another server.
    void answered(bool serverChanged = false);
    void startRefreshTimer();
    int retryInterval() const;

    ConnectionSteps& m_steps;
    QTimer* m_refreshTimer;
    QTimer* m_reconnectTimer;
    qint32 m_refreshSeconds = 0;
    std::optional<ConnectionState> m_state;
    RepeatedError m_connectError;
    RepeatedError m_refreshError;
};

} // namespace app
