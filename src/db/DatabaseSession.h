#pragma once

#include "db/CDataBase.h"
#include "platform/sql/SqlConnection.h"
#include "platform/sql/SqlQuery.h"

namespace db {

// The program's one session with the database: the connection, the single query object that
// every read goes through, and the connected flag of CDataBase that every read tests first.
class DatabaseSession {
public:
    DatabaseSession() = default;
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;

    // CDataBase's operations on the session's own connection and query: SetParams stores the
    // four values, Connect throws sql::SqlError when the server refuses or cannot be reached.
    void SetParams(const QString& user, const QString& password, const QString& host, const QString& database)
    {
        m_database.SetParams(user, password, host, database);
    }
    void Connect() { m_database.Connect(m_connection, m_query); }
    void Disconnect() { m_database.Disconnect(m_connection); }
    bool connected() const { return m_database.connected(); }
    // With several servers listed: the one in use (empty when not open), how many there are,
    // and the move to the next one after the one in use was lost (throws as Connect).
    QString serverInUse() const { return m_connection.serverInUse(); }
    std::size_t serverCount() const { return m_connection.serverCount(); }
    void failOver() { m_connection.failOver(); }

    sql::SqlQuery& query() { return m_query; }
    const sql::SqlQuery& query() const { return m_query; }
    // A read that streams its rows holds the query until it ends, and no other read may use
    // it meanwhile. Every reader closes the query however it ends, so an open query is one
    // in use.
    bool queryInUse() const { return m_query.isOpen(); }

private:
    CDataBase m_database;
    sql::SqlConnection m_connection;
    sql::SqlQuery m_query; // destroyed before its connection
};

} // namespace db
