// CDataBase: the parameter list it builds, its connected flag and its errors.
#include "TestServer.h"
#include "db/CDataBase.h"
#include "platform/sql/SqlConnection.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlQuery.h"
#include "platform/sql/ServerList.h"

#include <QRegularExpression>

#include <QTest>

using namespace sql;

class DatabaseConnectionTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all test functions, each of which connects to the test server.
    void initTestCase() { TestServer::requireServer(); }

    void connect_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("serverAway"); // the error says the server could not be reached

        const QString user = TestServer::viewerUser();
        const QString password = TestServer::viewerPassword();
        const QString host = TestServer::viewerHost();
        QTest::newRow("good values") << user << password << host << "zemlo" << QString() << false;
        QTest::newRow("wrong password") << user << "zle haslo" << host << "zemlo" << "Access denied" << false;
        QTest::newRow("unknown database") << user << password << host << "nie_ma" << "Unknown database 'nie_ma'" << false;
        // With everything empty, a Polish message comes before any server is contacted, and the
        // error is not reported as a server that could not be reached.
        QTest::newRow("all empty") << "" << "" << "" << "" << "Nie podano nazwy użytkownika bazy danych." << false;
        // Nothing listens on this loopback address, so the failure's cause is Connection.
        QTest::newRow("nothing listens") << user << password << "127.0.0.2" << "zemlo" << "Can't connect" << true;
    }

    void connect()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, host);
        QFETCH(QString, database);
        QFETCH(QString, error);
        QFETCH(bool, serverAway);

        SqlConnection connection;
        // The connection starts with a Port entry, another database and another driver. The checks
        // below then show that Connect replaces the whole list without keeping Port, and sets the
        // driver itself.
        connection.Params() = {QStringLiteral("Port=3306"), QStringLiteral("Database=stara")};
        connection.setDriverName(QStringLiteral("DB2"));
        SqlQuery query;
        db::CDataBase db;
        db.SetParams(user, password, host, database);

        QString thrown;
        bool thrownServerAway = false;
        // Connect reports failure by throwing SqlError; its text and cause are kept for the checks
        // below.
        try {
            db.Connect(connection, query);
        } catch (const SqlError& failure) {
            thrown = QString::fromUtf8(failure.what());
            thrownServerAway = failure.cause() == SqlError::Cause::Connection;
        }
        // The list is written in this order, with empty values too, whether or not connecting
        // succeeds.
        QCOMPARE(connection.Params(), QStringList({"Database=" + database, "User_Name=" + user,
                                                   "Password=" + password, "HostName=" + host}));
        QCOMPARE(connection.driverName(), QStringLiteral("MySQL"));
        QCOMPARE(query.connection(), &connection);
        QCOMPARE(db.connected(), error.isEmpty());
        QCOMPARE(connection.isOpen(), error.isEmpty());
        // thrown stays a null string when nothing was thrown, which must match an empty expected
        // error.
        QCOMPARE(thrown.isNull(), error.isEmpty());
        // On success the expected error is empty, and every text contains it.
        QVERIFY2(thrown.contains(error), qPrintable(thrown));
        QCOMPARE(thrownServerAway, serverAway);
    }

    void connectAgainAfterAFailure()
    {
        SqlConnection connection;
        SqlQuery query;
        db::CDataBase db;
        // The first attempt uses a wrong password on the same objects that are reused below.
        db.SetParams(TestServer::viewerUser(), QStringLiteral("zle"), TestServer::viewerHost(), QStringLiteral("zemlo"));
        QVERIFY_THROWS_EXCEPTION(SqlError, db.Connect(connection, query));
        QVERIFY(!db.connected());

        db.SetParams(TestServer::viewerUser(), TestServer::viewerPassword(), TestServer::viewerHost(), QStringLiteral("zemlo"));
        db.Connect(connection, query);
        QVERIFY(db.connected());
        // After the second Connect the list still has four entries, so it is rebuilt, not added
        // to.
        QCOMPARE(connection.Params().size(), 4);
        query.setSql(QStringLiteral("SELECT DATABASE()"));
        query.open();
        // The query runs on the connection Connect bound to it, in the database that was named.
        QCOMPARE(query.text(0), QStringLiteral("zemlo"));
    }

    void disconnectClosesOnce()
    {
        SqlConnection connection;
        SqlQuery query;
        db::CDataBase db;
        db.SetParams(TestServer::viewerUser(), TestServer::viewerPassword(), TestServer::viewerHost(), QStringLiteral("zemlo"));
        db.Connect(connection, query);
        query.setSql(QStringLiteral("SELECT 1"));
        query.open();

        // Disconnect closes the open query as well as the connection, and clears the flag.
        db.Disconnect(connection);
        QVERIFY(!db.connected());
        QVERIFY(!connection.isOpen());
        QVERIFY(!query.isOpen());

        connection.open();  // a second Disconnect must not touch the connection
        db.Disconnect(connection);
        QVERIFY(connection.isOpen());
    }

    void setParamsMarksNotConnected()
    {
        SqlConnection connection;
        SqlQuery query;
        db::CDataBase db;
        QVERIFY(!db.connected());
        db.SetParams(TestServer::viewerUser(), TestServer::viewerPassword(), TestServer::viewerHost(), QStringLiteral("zemlo"));
        db.Connect(connection, query);
        // SetParams alone clears the connected flag.
        db.SetParams(QString(), QString(), QString(), QString());
        QVERIFY(!db.connected());
        QVERIFY(connection.isOpen());  // SetParams touches no connection
    }

    // Host may list several servers: "host", "host:port", "[IPv6]:port", separated by commas.
    void serverList_data()
    {
        QTest::addColumn<QString>("hosts");
        QTest::addColumn<QStringList>("parsed"); // host/port each; empty: refused

        // Each entry is written as host/port, where port 0 means no port was given.
        QTest::newRow("one, as before") << "db.zaklad.local" << QStringList{"db.zaklad.local/0"};
        // An empty list gives one entry with an empty host and port 0.
        QTest::newRow("none: the client's default") << "" << QStringList{"/0"};
        QTest::newRow("port") << "10.0.0.5:3307" << QStringList{"10.0.0.5/3307"};
        QTest::newRow("two, blanks and empty entries")
            << " primary:3306 , ,replica.local ," << QStringList{"primary/3306", "replica.local/0"};
        // A bracketed IPv6 address can carry a port; bare "::1" is a host with no port, and its
        // colons are not read as a separator.
        QTest::newRow("IPv6 with a port") << "[fd00::5]:3307,::1" << QStringList{"fd00::5/3307", "::1/0"};
        QTest::newRow("port not a number") << "primary,replica:abc" << QStringList();
        // Ports outside 1 to 65535 are refused, and so is the whole list: no entry is yielded.
        QTest::newRow("port 0") << "replica:0" << QStringList();
        QTest::newRow("port too large") << "replica:65536" << QStringList();
    }

    void serverList()
    {
        QFETCH(QString, hosts);
        QFETCH(QStringList, parsed);
        QStringList seen;
        // The list is parsed whole before any entry is yielded, so a refused port leaves seen
        // empty.
        const QString error = sqlErrorOf([&] {
            for (const ServerAddress& server : ParseServerList(hosts))
                seen.append(server.host + "/" + QString::number(server.port));
        });
        QCOMPARE(seen, parsed);
        if (parsed.isEmpty())
            QVERIFY2(error.startsWith(QStringLiteral("Nieprawidłowy numer portu")) && error.contains(hosts.section(',', -1)),
                     qPrintable(error));
    }

    // Connecting tries the servers in their order; after a loss the next one comes first.
    void serversAreTriedInOrder()
    {
        const QString port = qEnvironmentVariable("MYSQL_TCP_PORT");
        const QString away = QStringLiteral("127.0.0.1:1");
        const QString here = TestServer::viewerHost() + ":" + port;
        SqlConnection connection;
        TestServer::setViewerParams(connection, QStringLiteral("zemlo"));
        const auto listHosts = [&](const QString& hosts) {
            // Replaces only the HostName entry and leaves the other parameters in place.
            connection.Params().replaceInStrings(QRegularExpression("^HostName=.*"), "HostName=" + hosts);
        };
        listHosts(away + ", " + here);
        // The first server does not answer, so opening goes on to the second, which stays in use.
        connection.open();
        QCOMPARE(connection.serverInUse(), here);
        QCOMPARE(connection.serverCount(), std::size_t(2));
        SqlQuery query;
        query.setConnection(&connection);
        query.setSql(QStringLiteral("SELECT 1"));
        query.open();
        connection.failOver(); // round the list: the one away, then this one again
        // failOver also closes the queries that were open on the connection.
        QVERIFY(!query.isOpen());
        QCOMPARE(connection.serverInUse(), here);

        // Both answer: a loss goes on to the server after the one in use, the lost one last.
        // The second entry is this server again, written with its port's leading zero.
        const QString again = TestServer::viewerHost() + ":0" + port;
        connection.close();
        listHosts(here + "," + again);
        connection.open();
        QCOMPARE(connection.serverInUse(), here);
        // The two entries take turns: here, then again, then here.
        connection.failOver();
        QCOMPARE(connection.serverInUse(), again);
        connection.failOver();
        QCOMPARE(connection.serverInUse(), here);

        // None answers: every server's reason, in Polish, and the cause says "away".
        connection.close();
        listHosts(QStringLiteral("127.0.0.1:1,127.0.0.1:2"));
        try {
            connection.open();
            QFAIL("connected to no server");
        } catch (const SqlError& error) {
            const QStringList lines = QString::fromUtf8(error.what()).split('\n');
            // One line per server, in the list's order, each naming its address.
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines[0].startsWith("Nie można połączyć się z serwerem bazy danych 127.0.0.1:1: "), qPrintable(lines[0]));
            QVERIFY2(lines[1].startsWith("Nie można połączyć się z serwerem bazy danych 127.0.0.1:2: "), qPrintable(lines[1]));
            QCOMPARE(error.cause(), SqlError::Cause::Connection);
        }
        QVERIFY(!connection.isOpen());
        // After a failure no server is in use.
        QCOMPARE(connection.serverInUse(), QString());
    }
};

QTEST_GUILESS_MAIN(DatabaseConnectionTest)
#include "test_database_connection.moc"
