// Saving the last fetch as the two CSV files in Windows-1250, each as its grid shows it, and
// opening the reports folder.
#include "AppFixture.h"
#include "ScriptedDesktop.h"
#include "TestServer.h"

#include "app/ZemloApplication.h"
#include "db/ChannelTable.h"
#include "history/HistoryRange.h"
#include "history/HistoryView.h"
#include "history/StringGrid.h"
#include "history/TableCells.h"
#include "history/fetch/CsvExport.h"
#include "history/fetch/FetchTexts.h"
#include "history/fetch/MeasurementStore.h"
#include "platform/os/Clock.h"
#include "platform/os/Windows1250.h"

#include <QDir>
#include <QProcess>
#include <csignal>
#include <cstring>
#include <optional>
#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif
#include <QToolButton>
#include <QtTest>

class CsvExportTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void cellsAndLines();
    void measurementCellsFromTheStore();
    void manyRowsAsTheGridShowsThem_data();
    void manyRowsAsTheGridShowsThem();
    void fetchIntoBothFiles_data();
    void fetchIntoBothFiles();
    void exportNamesBothFilesByTheClick_data();
    void exportNamesBothFilesByTheClick();
    void unwritableFileLosesNothing();
    void quotesAndFormulas_data();
    void quotesAndFormulas();
    void nulFromTheDatabaseLeftOut();
    void fullDiskShowsTheReason_data();
    void fullDiskShowsTheReason();
};

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a file that was never
// written compares as empty instead of stopping the test here.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saves a table through the export into a fresh temporary folder and returns the file's raw bytes;
// the folder goes away when the function returns, after the read.
QByteArray SavedBytes(const history::TextTable& table)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("grid.csv");
    history::SaveGridToCsv(path, table);
    return ReadFile(path);
}

// A table of the texts given, row by row.
class Texts final : public history::TextTable {
public:
    explicit Texts(QList<QStringList> rows)
        : m_rows(std::move(rows))
    {
    }
    int rowCount() const override { return int(m_rows.size()); }
    // The column count is the first row's length, so each table built here has at least one row
    // and all its rows are equally long.
    int columnCount() const override { return int(m_rows.front().size()); }
    // Takes the column first and then the row, the reverse of the list's nesting.
    QString cellText(int column, int row) const override { return m_rows[row][column]; }

private:
    QList<QStringList> m_rows;
};

// Channels named as given, each with its decimals.
std::unique_ptr<db::ChannelTable> NamedChannels(const QStringList& names, const std::vector<qint32>& decimals)
{
    auto channels = std::make_unique<db::ChannelTable>();
    // The count is set before the loop, which runs up to it; decimals must hold at least as many
    // entries as names.
    channels->count = quint32(names.size());
    for (quint32 i = 0; i < channels->count; ++i) {
        channels->NAME[i] = names[int(i)];
        // DOT is each channel's number of decimals, which sets how its values are rounded in the
        // texts: with 1, the value 21.46 shows as "21,5".
        channels->DOT[i] = decimals[i];
    }
    return channels;
}

} // namespace

void CsvExportTest::cleanup()
{
    // Clears the clock that a test fixed with os::SetClock, so a fixed export time does not carry
    // into the next test function; cleanup runs after each one.
    os::SetClock({});
}

void CsvExportTest::cellsAndLines()
{
    const Texts texts({{"Urządzenie", "Wartość", "Opis"},
                       {"", "a;b;", "a;b"},
                       {"cudzysłów \"x\"", "Łódź ść", "日本 🙂"},
                       {"€ °C", ";", "x"}});
    const QByteArray expected = QByteArray("\"Urz\xB9" "dzenie\";\"Warto\x9C\xE6\";\"Opis\";\r\n")
                                + "\"\";\"a;b;'\";\"a;b\";\r\n"
                                + "\"cudzys\xB3\xF3w \"\"x\"\"\";\"\xA3\xF3" "d\x9F \x9C\xE6\";\"?? ?\";\r\n"
                                + "\"\x80 \xB0" "C\";\";'\";\"x\";\r\n";
    QCOMPARE(SavedBytes(texts), expected);
}

void CsvExportTest::measurementCellsFromTheStore()
{
    // The fast byte path gives the same texts as the grid shows.
    auto store = std::make_shared<history::MeasurementStore>(2);
    // First row: channel 0 has a value and alarm 3, and channel 1 has a value but no alarm set.
    store->appendRow(QDateTime({2021, 3, 28}, {2, 30}, Qt::UTC));
    store->setValue(0, 21.46f);
    store->setAlarm(0, 3);
    store->setValue(1, -0.125f);
    // Second row: channel 0 is left untouched, and channel 1 gets alarm 0 but no value.
    store->appendRow(QDateTime({2021, 3, 28}, {3, 0}, Qt::UTC));
    store->setAlarm(1, 0);
    const auto texts = std::make_shared<history::MeasurementTexts>(store, *NamedChannels({"T1", "T2"}, {1, 2}));
    history::StringGrid grid;
    // Five columns: the date-time, then a value column and an alarm column for each of the two
    // channels.
    grid.setColCount(5);
    grid.setRowCount(texts->rowCount());
    grid.cells().setCellSource(std::make_shared<history::TableCells>(texts));
    // The worked values: 21.46 with one decimal is "21,5" and -0.125 with two is "-0,13". A value
    // never set shows "- ", and so does an alarm never set. Alarm 0 shows an empty field.
    const QByteArray expected = "\"Data godzina\";\"T1\";\"[!]\";\"T2\";\"[!]\";\r\n"
                                "\"28.03.2021 02:30:00\";\"21,5\";\"[!2H]\";\"-0,13\";\"- \";\r\n"
                                "\"28.03.2021 03:00:00\";\"- \";\"- \";\"- \";\"\";\r\n";
    QCOMPARE(SavedBytes(*texts), expected);
    // Column 3 of row 1 is T2's value in the first data row, since row 0 is the header; the grid
    // shows the same text the file holds.
    QCOMPARE(grid.cell(3, 1), QStringLiteral("-0,13"));
}

void CsvExportTest::manyRowsAsTheGridShowsThem_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("date-times as numbers") << "pl_PL";
    QTest::newRow("date-times with AM/PM") << "en_US";
}

void CsvExportTest::manyRowsAsTheGridShowsThem()
{
    // Rows are formatted in blocks on several threads: every line of a fetch of many blocks,
    // under a header of names to be quoted, is the grid's own text in order, whether the
    // rows' date-times are written from their numbers or by QLocale.
    QFETCH(QString, locale);
    const QLocale previous;
    // The locale becomes the default for this row of data; the scope guard restores the previous
    // one even when a check fails and leaves early.
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
    constexpr quint32 Channels = 3;
    constexpr int Rows = 5000;
    auto store = std::make_shared<history::MeasurementStore>(Channels);
    for (int row = 0; row < Rows; ++row) {
        // Rows are 9 seconds apart, so 5000 rows cover 45000 seconds, 12.5 hours from midnight.
        store->appendRow(QDateTime(QDate(2021, 10, 31), QTime(0, 0), Qt::UTC).addSecs(row * 9));
        for (quint32 channel = 0; channel < Channels; ++channel) {
            // A cell is skipped when row plus channel is a multiple of 7; it then has neither
            // value nor alarm, so NULL markers fall on a diagonal through every block.
            if ((row + int(channel)) % 7 == 0)
                continue; // NULL
            // The factor is 1000, 1 and 0.001 for channels 0, 1 and 2. With 0, 2 and 9 decimals
            // this gives whole numbers, two-decimal values and small fractions, both negative and
            // positive around row 500.
            store->setValue(channel, float((row - 500) * 1.37 * std::pow(10.0, 3 - 3 * double(channel))));
            // Alarms cycle through 0 to 5.
            store->setAlarm(channel, quint8((row + int(channel)) % 6));
        }
    }
    // The second name holds quotation marks and a non-ASCII letter, so the header needs both
    // doubling and code-page conversion.
    const auto channels = NamedChannels({"T1", "Uwaga \"ręcznie\"", "T3"}, {0, 2, 9});
    const auto texts = std::make_shared<history::MeasurementTexts>(store, *channels);
    history::StringGrid grid;
    history::PrepareDataGrid(grid, *channels, Channels);
    grid.setRowCount(texts->rowCount());
    grid.cells().setCellSource(std::make_shared<history::TableCells>(texts));
    QByteArray expected;
    // The expected bytes are built from the grid itself. Row 0 is the header and rows 1 to Rows
    // are the data. Each cell is quoted, with its quotation marks doubled, and encoded as the
    // export does it.
    for (int row = 0; row <= Rows; ++row) {
        for (int column = 0; column < grid.colCount(); ++column)
            expected += '"' + os::Windows1250().encode(grid.cell(column, row).replace("\"", "\"\"")) + "\";";
        expected += "\r\n";
    }
    const QByteArray saved = SavedBytes(*texts);
    // Rows + 1 lines, the header and one per stored row, show that no block was dropped or written
    // twice.
    QCOMPARE(saved.count('\n'), Rows + 1);
    // The quoted channel name is checked directly, with its quotation marks doubled and its letter
    // encoded.
    QVERIFY(saved.contains("\"Uwaga \"\"r\xea" "cznie\"\"\";"));
    QCOMPARE(saved, expected);
}

void CsvExportTest::fetchIntoBothFiles_data()
{
    QTest::addColumn<bool>("rows");
    QTest::newRow("a fetch with rows") << true;
    // Before any fetch, as after one of an empty range: the headers and a blank line each.
    QTest::newRow("nothing fetched") << false;
}

void CsvExportTest::fetchIntoBothFiles()
{
    QFETCH(bool, rows);
    const auto channels = NamedChannels({"Kocioł", "Pompa"}, {1, 0});
    const QDateTime start({2021, 10, 19}, {8, 0}, Qt::UTC);
    // An empty result for 2 channels over one hour from start. With rows false it stays as it is
    // and stands for nothing fetched.
    history::FetchResult fetch = history::FetchResult::Empty(2, start, start.addSecs(3600));
    if (rows) {
        auto store = std::make_shared<history::MeasurementStore>(2);
        store->appendRow(start);
        store->setValue(0, 20.25f);
        store->setAlarm(0, 1);
        store->setValue(1, -3.0f);
        fetch.store = store;
        // Two events. The second has no timestamp, so its date-time cell comes out as "- ". Its
        // "=2" gets a leading apostrophe and "x;" a trailing one.
        fetch.events = std::make_shared<const history::EventRows>(
            history::EventRows{{start.toMSecsSinceEpoch(), {"WYDARZENIE", "Zawór \"B\"", "1", "=2"}}, {std::nullopt, {"ALARM", "", "", "x;"}}});
    }
    const QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    QString lastPath;
    // The export time has 450 ms, but the file names use only whole seconds: 18:20:28 gives the
    // suffix _182028.
    history::SaveFetchToCsv(folder, QDateTime({2021, 10, 19}, {18, 20, 28, 450}, Qt::UTC), fetch, *channels, lastPath);
    // lastPath is left pointing at the events file.
    QCOMPARE(lastPath, folder + "events_20211019_182028.csv");
    const QByteArray dataHeader = "\"Data godzina\";\"Kocio\xB3\";\"[!]\";\"Pompa\";\"[!]\";\r\n";
    const QByteArray eventHeader = "\"Data godzina\";\"Typ\";\"Urz\xB9" "dzenie\";\"Warto\x9C\xE6\";\"Opis\";\r\n";
    QCOMPARE(ReadFile(folder + "data_20211019_182028.csv"),
             dataHeader + (rows ? "\"19.10.2021 08:00:00\";\"20,3\";\"[!1H]\";\"-3\";\"- \";\r\n" : "\"\";\"\";\"\";\"\";\"\";\r\n"));
    QCOMPARE(ReadFile(lastPath), eventHeader + (rows ? "\"19.10.2021 08:00:00\";\"WYDARZENIE\";\"Zaw\xF3r \"\"B\"\"\";\"1\";\"'=2\";\r\n"
                                                       "\"- \";\"ALARM\";\"\";\"\";\"x;'\";\r\n"
                                                     : "\"\";\"\";\"\";\"\";\"\";\r\n"));
}

void CsvExportTest::exportNamesBothFilesByTheClick_data()
{
    QTest::addColumn<bool>("openFolder");
    QTest::newRow("Yes opens the folder") << true;
    QTest::newRow("No leaves it") << false;
}

void CsvExportTest::exportNamesBothFilesByTheClick()
{
    QFETCH(bool, openFolder);
    // The clock is fixed so that both file names are known, with the milliseconds dropped from the
    // names.
    os::SetClock([] { return QDateTime({2021, 10, 19}, QTime(18, 20, 28, 450), Qt::UTC); });
    ConnectedApp app([](ScratchDatabase& database) {
        database.createContract({{.NAME = "Kocioł"}});
        database.insertData("2021-10-19 08:00:00", {{20.25, "A"}});
        database.insertEvent("2021-10-19 08:00:00", 0, "Pompa", 1, 2);
    });
    // The fetch comes first, so the export has the measurement and the event to write.
    app.main->GetDataButtonClick();
    // The scripted desktop answers the question asked after saving with openFolder.
    app.desktop.answers = {openFolder};
    app.main->SpeedButton1->click();
    const QString folder = app.main->reportsFolder();
    QCOMPARE(ReadFile(folder + "data_20211019_182028.csv"),
             QByteArray("\"Data godzina\";\"Kocio\xB3\";\"[!]\";\r\n\"19.10.2021 08:00:00\";\"20,3\";\"[!1H]\";\r\n"));
    QCOMPARE(ReadFile(folder + "events_20211019_182028.csv"),
             QByteArray("\"Data godzina\";\"Typ\";\"Urz\xB9" "dzenie\";\"Warto\x9C\xE6\";\"Opis\";\r\n"
                        "\"19.10.2021 08:00:00\";\"WYDARZENIE\";\"Pompa\";\"1\";\"2\";\r\n"));
    QCOMPARE(app.main->lastOutputPath(), folder + "events_20211019_182028.csv");
    // Exactly one question is asked, after both files are written.
    QCOMPARE(app.desktop.questions, QStringList{"Dane zostały zapisane.\nCzy chcesz otworzyć folder z danymi?"});
    // The reports folder is opened only when the answer is yes.
    QCOMPARE(app.desktop.opened, openFolder ? QStringList{folder} : QStringList{});
}

void CsvExportTest::unwritableFileLosesNothing()
{
    os::SetClock([] { return QDateTime({2021, 10, 19}, {18, 20, 28}, Qt::UTC); });
    ConnectedApp app([](ScratchDatabase& database) {
        database.createContract({{.NAME = "T1"}});
        database.insertData("2021-10-19 08:00:00", {{1.0, ""}});
    });
    const QString folder = app.main->reportsFolder();
    // A complete file from an earlier export of the same second, and an events file that
    // cannot be made (a folder holds its name).
    QFile earlier(folder + "data_20211019_182028.csv");
    // The earlier file is created with all 7 of its bytes, so a later export would have something
    // to overwrite.
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    earlier.close();
    // A directory under the events file's name makes that file impossible to create.
    QVERIFY(QDir(folder).mkdir("events_20211019_182028.csv"));
    app.main->SpeedButton1->click();
    // Only one message is shown, it names the events file, and no question about success is asked.
    QCOMPARE(app.desktop.messages.size(), 1);
    QVERIFY2(app.desktop.messages[0].text.contains(folder + "events_20211019_182028.csv"),
             qPrintable(app.desktop.messages[0].text));
    QVERIFY(app.desktop.questions.isEmpty());
    // The data file was written whole before; no temporary file is left beside it.
    QVERIFY(ReadFile(folder + "data_20211019_182028.csv").startsWith("\"Data godzina\";\"T1\";\"[!]\";\r\n"));
    // QDir::Files leaves out the directory, so the only file listed is the data file.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"data_20211019_182028.csv"});

    // A folder that does not exist: the data file's name is in the message, nothing is made.
    QVERIFY(QDir(folder).removeRecursively());
    app.main->SpeedButton1->click();
    QCOMPARE(app.desktop.messages.size(), 2);
    QVERIFY(app.desktop.messages[1].text.contains(folder + "data_20211019_182028.csv"));
    QVERIFY(!QDir(folder).exists());
}

void CsvExportTest::quotesAndFormulas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field"); // between the field's own quotation marks

    // Quotation marks doubled, as Excel writes and reads them.
    QTest::newRow("quotes") << QStringLiteral("Zawór \"B\"; test") << QByteArray("Zaw\xF3r \"\"B\"\"; test");
    // The quotation marks are doubled first, and the final semicolon still gets its apostrophe
    // after them.
    QTest::newRow("quotes and a final semicolon") << QStringLiteral("\"a\";") << QByteArray("\"\"a\"\";'");
    // Texts a spreadsheet would run as formulas stay text.
    QTest::newRow("formula") << QStringLiteral("=HYPERLINK(\"http://x.example\",\"klik\")")
                             << QByteArray("'=HYPERLINK(\"\"http://x.example\"\",\"\"klik\"\")");
    QTest::newRow("plus") << QStringLiteral("+48 12 345") << QByteArray("'+48 12 345");
    QTest::newRow("at") << QStringLiteral("@SUMA(A1)") << QByteArray("'@SUMA(A1)");
    // "-2+3" is not a number, so it is protected; the rows below show that signed numbers with a
    // comma or a dot are kept.
    QTest::newRow("minus, not a number") << QStringLiteral("-2+3") << QByteArray("'-2+3");
    // Numbers, dates and the grids' markers are left as they are.
    QTest::newRow("negative number") << QStringLiteral("-5") << QByteArray("-5");
    QTest::newRow("negative decimal") << QStringLiteral("-3,00") << QByteArray("-3,00");
    QTest::newRow("positive with sign") << QStringLiteral("+1.5") << QByteArray("+1.5");
    QTest::newRow("NULL marker") << QStringLiteral("- ") << QByteArray("- ");
    QTest::newRow("alarm marker") << QStringLiteral("[!1H]") << QByteArray("[!1H]");
    QTest::newRow("date-time") << QStringLiteral("19.10.2021 08:00:00") << QByteArray("19.10.2021 08:00:00");
    // A NUL character (a text from the database may hold one) is left out, also in front of
    // a formula.
    QTest::newRow("NUL inside") << QStringLiteral("Pom") + QChar(0) + QStringLiteral("pa") << QByteArray("Pompa");
    // The NUL is removed before the formula check, so "=" becomes the first character and gets the
    // apostrophe.
    QTest::newRow("NUL before a formula") << QChar(0) + QStringLiteral("=1+1") << QByteArray("'=1+1");
}

void CsvExportTest::quotesAndFormulas()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    // In a header cell (a channel's name) and in a data cell (an event's device) alike.
    QCOMPARE(SavedBytes(Texts({{text, ""}, {"", text}})), "\"" + field + "\";\"\";\r\n\"\";\"" + field + "\";\r\n");
}

void CsvExportTest::nulFromTheDatabaseLeftOut()
{
    os::SetClock([] { return QDateTime({2021, 10, 19}, QTime(18, 20, 28), Qt::UTC); });
    const QString device = QStringLiteral("Pom") + QChar(0) + QStringLiteral("pa");
    ConnectedApp app([&](ScratchDatabase& database) {
        database.createContract({{.NAME = "T1"}});
        database.insertData("2021-10-19 08:00:00", {{1.0, ""}});
        database.insertEvent("2021-10-19 08:00:00", 0, device, 1, 2);
    });
    app.main->GetDataButtonClick();
    // The grid still shows the NUL character; only the file leaves it out.
    QCOMPARE(app.main->EventGrid->cell(2, 1), device);
    // Answers no, so the folder is not opened after saving.
    app.desktop.answers = {false};
    app.main->SpeedButton1->click();
    QCOMPARE(ReadFile(app.main->reportsFolder() + "events_20211019_182028.csv"),
             QByteArray("\"Data godzina\";\"Typ\";\"Urz\xB9" "dzenie\";\"Warto\x9C\xE6\";\"Opis\";\r\n"
                        "\"19.10.2021 08:00:00\";\"WYDARZENIE\";\"Pompa\";\"1\";\"2\";\r\n"));
}

void CsvExportTest::fullDiskShowsTheReason_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("dataFits");

    QTest::newRow("full disk") << "tmpfs" << false;
    QTest::newRow("room for the data file only") << "tmpfs" << true;
    QTest::newRow("file size limit, data file fits") << "limit" << true;
}

void CsvExportTest::fullDiskShowsTheReason()
{
#ifndef Q_OS_LINUX
    QSKIP("fills a Linux file system");
#else
    // A short data file and a long events file: 400 events.
    QFETCH(QString, how);
    QFETCH(bool, dataFits);
    os::SetClock([] { return QDateTime({2021, 10, 19}, {18, 20, 28}, Qt::UTC); });
    ConnectedApp app([](ScratchDatabase& database) {
        database.createContract({{.NAME = "T1"}});
        database.insertData("2021-10-19 08:00:00", {{1.0, ""}});
        // Inserts 400 events that share a long device name and carry the numbers 1 to 400 in VAL
        // and DESCRIPTION. This makes the events file much longer than the one-row data file.
        database.exec("INSERT INTO ZEMLO_EVENTS (DT, TYPE, NAME, VAL, DESCRIPTION) SELECT TIMESTAMP'2021-10-19 08:00:00', 1, "
                      "'Zawór bezpieczeństwa kotła nr 2', seq, seq FROM seq_1_to_400");
    });
    app.main->GetDataButtonClick();
    // 401 rows: the header and the 400 events.
    QCOMPARE(app.main->EventGrid->rowCount(), 401);
    const QString folder = app.main->reportsFolder();
    const QString data = folder + "data_20211019_182028.csv";
    const QString events = folder + "events_20211019_182028.csv";

    std::optional<QString> mounted;
    // Scope guards run in reverse order of creation when the function ends or skips. The size
    // limit is restored first, then the tmpfs is unmounted if it was mounted.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            QProcess::execute("umount", {*mounted});
    });
    rlimit before{};
    // The current limit is saved before any change, so both guards and the explicit restore return
    // to it.
    getrlimit(RLIMIT_FSIZE, &before);
    const auto restoreLimit = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &before); });
    if (how == "tmpfs") {
        // A small file system of its own in place of the reports folder, filled up to the
        // room wanted.
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=16k", "tmpfs", folder}) != 0)
            QSKIP("mounting a tmpfs needs root");
        mounted = folder;
        QFile filler(folder + "filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // The tmpfs holds 16 KiB. A filler of 16384 bytes leaves no room at all; one of 8192
        // leaves 8 KiB, enough for the data file but not for the events file.
        filler.write(QByteArray(dataFits ? 8192 : 16384, 'x'));
        filler.close();
    } else {
        // Writes beyond the limit fail (the signal that would end the process is ignored).
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before;
        // With a 4096-byte limit per file, the one-row data file fits and the events file does
        // not, so writing it fails with EFBIG.
        limit.rlim_cur = 4096;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    }

    app.main->SpeedButton1->click();
    // The limit is lifted right after the export, so the test's own reads and checks run without
    // it.
    setrlimit(RLIMIT_FSIZE, &before);

    // The error box names the file and the system's reason, and no success is claimed.
    QVERIFY(app.desktop.questions.isEmpty());
    QCOMPARE(app.desktop.messages.size(), 1);
    const QString message = app.desktop.messages[0].text;
    // When the data file fits, the error is about the events file; otherwise it is about the data
    // file, and the single message shows the export stops there.
    QVERIFY2(message.contains(dataFits ? events : data), qPrintable(message));
    // In Polish: Qt's own words for a full disk through its translations, the system's for
    // the others.
    const QString reason = how == "tmpfs" ? QStringLiteral("Brak wolnego miejsca na urządzeniu")
                                          : QString::fromLocal8Bit(strerror(EFBIG));
    QVERIFY2(message.contains(reason), qPrintable(message));
    // The system's reason must be given, not a placeholder text.
    QVERIFY2(!message.contains("Unknown error"), qPrintable(message));
    // No empty or partial file under a final name, no temporary file left.
    QStringList files = QDir(folder).entryList(QDir::Files);
    files.removeAll("filler");
    // The filler is not part of the export. When the data file fits, it remains complete, and
    // nothing else is left.
    QCOMPARE(files, dataFits ? QStringList{"data_20211019_182028.csv"} : QStringList{});
    if (dataFits)
        QVERIFY(ReadFile(data).endsWith("\"19.10.2021 08:00:00\";\"1,0\";\"\";\r\n"));
#endif
}

int main(int argc, char** argv)
{
    // The application object is created and its language applied before the tests run;
    // fullDiskShowsTheReason expects Qt's message for a full disk in Polish.
    app::ZemloApplication application(argc, argv);
    application.applyLookAndLanguage();
    CsvExportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_csv_export.moc"
