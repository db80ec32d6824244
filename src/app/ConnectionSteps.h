#pragma once

#include <cstddef>

namespace app {

// What connecting and disconnecting do, step by step: the session with the database and the
// views built on it. The connection supervisor runs the steps in their order and decides,
// from how each ends, what the status shows and when the next try comes.
class ConnectionSteps {
public:
    virtual ~ConnectionSteps() = default;

    virtual bool connected() const = 0;
    // Opens the session with the connection values; throws with the server's or the client
    // library's words when it cannot.
    virtual void connect() = 0;
    // Closes the session if it is open.
    virtual void disconnect() = 0;
    // How many servers the connection values list, and the move to the next one after the
    // one in use was lost; throws as connect when none answers.
    virtual std::size_t serverCount() const = 0;
    virtual void failOver() = 0;
    // Reads the channel table; an error gives the connection up again.
    virtual void loadChannels() = 0;
    // Builds the views of the channels read: the live rows, the grids and the chart's series.
    virtual void buildViews() = 0;
    // The reads of the measurement table: the history range at a connect, and the newest row
    // at every refresh. A read that fails for the connection throws sql::SqlError with the
    // cause Connection.
    virtual void initRange() = 0;
    virtual void refresh() = 0;
    // After a disconnect: the channels and the views built on them are gone.
    virtual void tearDown() = 0;
    // At the end of a connect or disconnect: the views show whether the database is connected.
    virtual void showConnected(bool connected) = 0;
};

} // namespace app
