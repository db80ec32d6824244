// LoadChannelSettings: row order, conversions, errors and the capacity of the table.
#include "TestServer.h"
#include "db/ChannelTable.h"
#include "db/DatabaseSession.h"
#include "platform/sql/SqlQuery.h"

#include <QTest>
#include <memory>

using namespace sql;

namespace {

// The seventeen column names in the order createTextSettings creates them; its INSERT gives values
// by position, so this list is also the order in which each row's values are written.
const QStringList SettingsColumns = {
    "NAME", "UNIT", "POSITION_1", "POSITION_2", "A1_L", "A1_H", "A1_HIS", "A2_L", "A2_H",
    "A2_HIS", "CH_C", "CH_T", "CH_S", "DOT", "LIMIT_EN", "LIMIT_LO", "LIMIT_HI"};

} // namespace

// Every slot shares one scratch database, one connected session and one channel table, so each
// test that checks count or leftOut first sets them to a value the load must replace.
class ChannelTableTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchDatabase> db;
    // The session is declared before query, so it is already constructed when the reference below
    // is bound to it.
    db::DatabaseSession session;
    // Bound once to the session's own query, so the tests can read the SQL text a load left and
    // whether it closed the query.
    SqlQuery& query = session.query();
    // One table reused across slots, so every load has to overwrite or reset what the previous
    // slot left in it.
    std::unique_ptr<db::ChannelTable> channels = std::make_unique<db::ChannelTable>();
    // Counts the tables made for the conversions rows, giving each data row a new name
    // (TEXT_SETTINGS_1, TEXT_SETTINGS_2, …) in the shared database.
    int textTables = 0;

    // A settings table of text columns that allow NULL, with rows of plain values in which
    // the cells of `odd` replace the plain ones: any text or NULL can stand in any column.
    void createTextSettings(const QString& table, const QList<QMap<QString, QString>>& rows)
    {
        QStringList columns;
        for (const QString& column : SettingsColumns)
            columns.append(column + QStringLiteral(" VARCHAR(64) NULL"));
        // Every column is nullable text, so numeric columns can hold fractions, out-of-range
        // numbers, junk or a database NULL.
        db->exec("CREATE TABLE " + table + " (" + columns.join(',') + ")");
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QStringList values;
            for (const QString& column : SettingsColumns) {
                // Row r gets the name "K<r>", "x" in UNIT and both POSITION columns, and "1"
                // elsewhere; for example row 1 is named K1.
                const QString plain = column == "NAME" ? "K" + QString::number(r)
                    : column.startsWith("POSITION") || column == "UNIT" ? QStringLiteral("x") : QStringLiteral("1");
                // value() falls back to the plain value only when the row's map has no entry for
                // the column; a null QString given for it is kept as null.
                const QString value = rows[r].value(column, plain);
                // Only a null QString becomes the bare SQL NULL; any other text, including the
                // word "NULL", is quoted, so it arrives as text.
                values.append(value.isNull() ? QStringLiteral("NULL") : db->quoteText(value));
            }
            // One INSERT per row, in the order of rows, which gives the row numbers the error
            // messages are expected to name.
            db->exec("INSERT INTO " + table + " VALUES (" + values.join(',') + ")");
        }
    }

private slots:
    // Connects once as the viewer user to the scratch database; every slot uses this connection.
    void initTestCase()
    {
        db = std::make_unique<ScratchDatabase>();
        session.SetParams(TestServer::viewerUser(), TestServer::viewerPassword(),
                          TestServer::viewerHost(), db->name());
        session.Connect();
    }

    // The session is disconnected before the scratch database object is destroyed.
    void cleanupTestCase()
    {
        session.Disconnect();
        db.reset();
    }

    void loadsEveryFieldInServerOrder()
    {
        // This channel sets every field away from its default: non-ASCII text, the word "NULL" as
        // text, the unset threshold, negative and tiny floats and a negative CH_T.
        ContractChannel boiler {.NAME = "Temperatura kotła 3", .UNIT = "°C", .POSITION_1 = "Kotłownia",
                                .POSITION_2 = "NULL", .A1_L = -5.5f, .A1_H = 85.25f, .A1_HIS = 0.1f,
                                .A2_L = db::ThresholdUnset, .A2_H = 95.f, .A2_HIS = 1e-7f,
                                .CH_C = 0x00FF8000, .CH_T = -1, .CH_S = 7, .LIMIT_EN = 1, .DOT = 2,
                                .LIMIT_LO = -10.f, .LIMIT_HI = 120.5f};
        ContractChannel pressure {.NAME = "Ciśnienie pary", .UNIT = "bar", .A1_L = 0.f, .A1_H = db::ThresholdUnset};
        // The lowest qint32 is written as -2147483647 - 1 because the literal 2147483648 does not
        // fit in an int.
        ContractChannel flow {.NAME = "Przepływ wody", .UNIT = "m³/h", .CH_C = -2147483647 - 1};
        db->createContract({boiler, pressure, flow});
        // A stale count of 9 shows that the load sets the count rather than adding to it.
        channels->count = 9;

        db::LoadChannelSettings(session, db::contract::SettingsTable, *channels);
        QCOMPARE(query.sql(), QStringLiteral("SELECT *from ZEMLO_SETTINGS"));
        QVERIFY(!query.isOpen());
        // Three rows in the contract table give a count of 3 and nothing left out.
        QCOMPARE(channels->count, 3u);
        QCOMPARE(channels->leftOut, 0u);
        const db::ChannelTable& c = *channels;
        QCOMPARE(c.NAME[0], boiler.NAME);
        QCOMPARE(c.NAME[1], pressure.NAME);
        QCOMPARE(c.NAME[2], flow.NAME);
        QCOMPARE(c.UNIT[0], QStringLiteral("°C"));
        QCOMPARE(c.UNIT[2], QStringLiteral("m³/h"));
        QCOMPARE(c.POSITION_1[0], QStringLiteral("Kotłownia"));
        QCOMPARE(c.POSITION_2[0], QStringLiteral("NULL"));
        QCOMPARE(c.A1_L[0], -5.5f);
        QCOMPARE(c.A1_H[0], 85.25f);
        QCOMPARE(c.A1_HIS[0], 0.1f);
        // Compared bit for bit against a fixed pattern, not as a float value.
        QCOMPARE(std::bit_cast<quint32>(c.A2_L[0]), 0x4F800005u);
        QCOMPARE(c.A2_H[0], 95.f);
        QCOMPARE(c.A2_HIS[0], 1e-7f);
        QCOMPARE(c.CH_C[0], 0x00FF8000);
        QCOMPARE(c.CH_T[0], -1);
        QCOMPARE(c.CH_S[0], 7);
        QCOMPARE(c.DOT[0], 2);
        QCOMPARE(c.LIMIT_EN[0], 1);
        QCOMPARE(c.LIMIT_LO[0], -10.f);
        QCOMPARE(c.LIMIT_HI[0], 120.5f);
        QCOMPARE(c.A1_L[1], 0.f);
        // Exact == here, where QCOMPARE on floats would compare fuzzily.
        QVERIFY(c.A1_H[1] == db::ThresholdUnset);
        QCOMPARE(c.CH_C[2], qint32(-2147483647 - 1));
    }

    // Each row puts one cell into the middle row of a three-row text table; every other cell keeps
    // its plain value.
    void conversions_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");   // null: a database NULL
        QTest::addColumn<QString>("error");  // after the table, row and channel; empty: the row loads

        QTest::newRow("LIMIT_EN 1") << "LIMIT_EN" << "1" << QString();
        QTest::newRow("LIMIT_EN 2.9") << "LIMIT_EN" << "2.9" << QString();
        QTest::newRow("LIMIT_EN -2.9") << "LIMIT_EN" << "-2.9" << QString();
        // 3e9 is beyond the qint32 maximum of 2147483647, so the row fails.
        QTest::newRow("LIMIT_EN beyond int") << "LIMIT_EN" << "3e9" << "Kolumna 'LIMIT_EN': '3e9' nie jest poprawną liczbą całkowitą";
        // The text "NULL" loads as text; only a database NULL (next row) fails.
        QTest::newRow("POSITION_1 text NULL") << "POSITION_1" << "NULL" << QString();
        QTest::newRow("POSITION_1 database NULL") << "POSITION_1" << QString() << "Kolumna 'POSITION_1' ma wartość NULL";
        QTest::newRow("NAME database NULL") << "NAME" << QString() << "Kolumna 'NAME' ma wartość NULL";
        QTest::newRow("A1_H database NULL") << "A1_H" << QString() << "Kolumna 'A1_H' ma wartość NULL";
        QTest::newRow("DOT database NULL") << "DOT" << QString() << "Kolumna 'DOT' ma wartość NULL";
        // A comma is not taken as a decimal separator in a float column.
        QTest::newRow("A2_L junk") << "A2_L" << "1,5" << "Kolumna 'A2_L': '1,5' nie jest poprawną liczbą";
        // DOT refuses a fraction that LIMIT_EN accepts.
        QTest::newRow("DOT fraction") << "DOT" << "2.5" << "Kolumna 'DOT': '2.5' nie jest poprawną liczbą całkowitą";
        QTest::newRow("CH_C beyond int") << "CH_C" << "4294967295" << "Kolumna 'CH_C': '4294967295' nie jest poprawną liczbą całkowitą";
    }

    void conversions()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, error);
        // A new table for each data row, so rows from an earlier case never carry over.
        const QString table = "TEXT_SETTINGS_" + QString::number(++textTables);
        createTextSettings(table, {{}, {{column, text}}, {}});

        // sqlErrorOf gives the thrown message, or a null string when the call does not throw.
        const QString thrown = sqlErrorOf([&] { db::LoadChannelSettings(session, table, *channels); });
        // The query is closed after a failed load as well as after a successful one.
        QVERIFY(!query.isOpen());
        if (!error.isEmpty()) {
            // The second row of the table, channel K1 unless its name is what is missing.
            const QString place = "Tabela " + table + ", wiersz 2" + (column == "NAME" ? "" : " (kanał K1)");
            QCOMPARE(thrown, place + ": " + error);
            // The failure keeps the rows already loaded: K0 stays and the count is 1.
            QCOMPARE(channels->count, 1u);  // the row before the failing one stays
            QCOMPARE(channels->NAME[0], QStringLiteral("K0"));
            return;
        }
        QVERIFY2(thrown.isNull(), qPrintable(thrown));
        QCOMPARE(channels->count, 3u);
        QCOMPARE(channels->NAME[2], QStringLiteral("K2"));
        if (column == "LIMIT_EN")
            QCOMPARE(channels->LIMIT_EN[1], qint32(text.toDouble()));
        else
            QCOMPARE(channels->POSITION_1[1], text);
    }

    // Unlike a bad row, a missing column discards everything: the stale count of 5 drops to 0
    // rather than staying.
    void missingColumnStopsTheLoad()
    {
        // A copy of the contract table with the LIMIT_HI column dropped.
        db->exec(QStringLiteral("CREATE TABLE NO_LIMIT_HI AS SELECT * FROM ZEMLO_SETTINGS"));
        db->exec(QStringLiteral("ALTER TABLE NO_LIMIT_HI DROP COLUMN LIMIT_HI"));
        channels->count = 5;
        QCOMPARE(sqlErrorOf([&] { db::LoadChannelSettings(session, QStringLiteral("NO_LIMIT_HI"), *channels); }),
                 QStringLiteral("Tabela NO_LIMIT_HI: Brak kolumny 'LIMIT_HI'"));
        QCOMPARE(channels->count, 0u);
    }

    void emptyTableLoadsNoChannel()
    {
        db->createSettingsTable(QStringLiteral("EMPTY_SETTINGS"));
        // Stale values for both counters; an empty table must reset both to 0.
        channels->count = 7;
        channels->leftOut = 3;
        db::LoadChannelSettings(session, QStringLiteral("EMPTY_SETTINGS"), *channels);
        QCOMPARE(channels->count, 0u);
        QCOMPARE(channels->leftOut, 0u);
    }

    void notConnectedChangesNothing()
    {
        db::DatabaseSession unconnected;
        channels->count = 5;
        // Setting the query's SQL beforehand shows that a load without a connection does not touch
        // the query.
        unconnected.query().setSql(QStringLiteral("SELECT 1"));
        QCOMPARE(sqlErrorOf([&] { db::LoadChannelSettings(unconnected, db::contract::SettingsTable, *channels); }),
                 QStringLiteral("Brak połączenia z bazą danych"));
        // Here, unlike with a missing column, the stale count of 5 stays.
        QCOMPARE(channels->count, 5u);
        QCOMPARE(unconnected.query().sql(), QStringLiteral("SELECT 1"));
    }

    void rowsBeyondTheCapacityAreCountedNotStored()
    {
        db->createSettingsTable(QStringLiteral("WIDE_SETTINGS"));
        // The MariaDB sequence table seq_0_to_1804 yields 1805 rows, seq 0 to 1804, each named
        // "K<seq>" with CH_C equal to seq.
        db->exec(QStringLiteral("INSERT INTO WIDE_SETTINGS SELECT CONCAT('K', seq), '', 'NULL', 'NULL', "
                                "0, 0, 0, 0, 0, 0, seq, 0, 0, 0, 1, 0, 100 FROM seq_0_to_1804"));
        db::LoadChannelSettings(session, QStringLiteral("WIDE_SETTINGS"), *channels);
        QCOMPARE(channels->count, db::ChannelTable::Capacity);
        // 1805 rows with 5 left out means the capacity is 1800, so 1799 is the last index stored.
        QCOMPARE(channels->leftOut, 5u);
        QCOMPARE(channels->NAME[1799], QStringLiteral("K1799"));
        QCOMPARE(channels->CH_C[1799], 1799);
    }
};

QTEST_GUILESS_MAIN(ChannelTableTest)
#include "test_channel_table.moc"
