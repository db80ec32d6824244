// The history grids as laid out at connect, their blanking, and the range bounds read
// from the pickers.
#include "AppFixture.h"
#include "TestServer.h"

#include "app/ZemloApplication.h"
#include "db/ChannelTable.h"
#include "history/HistoryRange.h"
#include "history/RangePickers.h"
#include "history/StringGrid.h"

#include <QHeaderView>
#include <QProxyStyle>
#include <QtTest>

// Each private slot below runs as one test case under QTest::qExec, and gridLayouts takes one row
// of gridLayouts_data per run.
class HistoryGridsTest : public QObject {
    Q_OBJECT
private slots:
    void gridLayouts_data();
    void gridLayouts();
    void clearGridKeepsHeaders();
    void longHeadersEndInAnEllipsis();
    void rangeBounds();
};

// The counts 0, 1 and 3 cover the empty grid, a single channel pair and several pairs; the table
// in gridLayouts names three channels, so three is the most a row can ask for.
void HistoryGridsTest::gridLayouts_data()
{
    QTest::addColumn<int>("channels");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

void HistoryGridsTest::gridLayouts()
{
    QFETCH(int, channels);
    db::ChannelTable table;
    for (int i = 0; i < 3; ++i)
        table.NAME[i] = QStringLiteral("T%1").arg(i + 1);
    history::StringGrid grid;
    // The data grid gets one header row and one blank row; each channel adds a value column and a
    // "[!]" column after the time column, so three channels give 2 x 3 + 1 = 7 columns, while zero
    // channels still leave two columns with empty headers.
    history::PrepareDataGrid(grid, table, quint32(channels));
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.colCount(), channels ? 2 * channels + 1 : 2);
    QCOMPARE(grid.cells().fixedRows(), 1);
    QCOMPARE(grid.cells().fixedCols(), 1);
    if (channels == 0) {
        QCOMPARE(grid.cell(0, 0), QString());
        QCOMPARE(grid.cell(1, 0), QString());
        return;
    }
    QCOMPARE(grid.cell(0, 0), QStringLiteral("Data godzina"));
    // The time column is 150 px wide, each name column 100 px and each alarm column 40 px.
    QCOMPARE(grid.colWidth(0), 150);
    for (int i = 0; i < channels; ++i) {
        QCOMPARE(grid.cell(2 * i + 1, 0), table.NAME[i]);
        QCOMPARE(grid.cell(2 * i + 2, 0), QStringLiteral("[!]"));
        QCOMPARE(grid.colWidth(2 * i + 1), 100);
        QCOMPARE(grid.colWidth(2 * i + 2), 40);
    }
    // The view shows the header row as column headers and the first column as row headers.
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), table.NAME[0]);

    // The event grid takes no channel table, so its five columns and their widths are the same
    // whatever the contract holds.
    history::StringGrid events;
    history::PrepareEventGrid(events);
    const QStringList headers{"Data godzina", "Typ", "Urządzenie", "Wartość", "Opis"};
    const QList<int> widths{150, 100, 100, 100, 300};
    QCOMPARE(events.colCount(), 5);
    QCOMPARE(events.rowCount(), 2);
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(events.cell(column, 0), headers[column]);
        QCOMPARE(events.colWidth(column), widths[column]);
    }
}

void HistoryGridsTest::clearGridKeepsHeaders()
{
    history::StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(10);
    grid.setFixedRows(1);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 10; ++row)
            grid.setCell(column, row, QStringLiteral("%1/%2").arg(column).arg(row));
    // Row 0 keeps its texts while rows 1 to 9 are blanked, and the grid stays 3 columns by 10
    // rows.
    history::ClearGrid(grid);
    QCOMPARE(grid.rowCount(), 10);
    QCOMPARE(grid.colCount(), 3);
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(grid.cell(column, 0), QStringLiteral("%1/0").arg(column));
        for (int row = 1; row < 10; ++row)
            QCOMPARE(grid.cell(column, row), QString());
    }
    // Only the column count is set here, so the grid keeps its default row count, and the text in
    // row 0 must come through ClearGrid unchanged.
    history::StringGrid single;
    single.setColCount(2);
    single.setCell(1, 0, "kept");
    history::ClearGrid(single);
    QCOMPARE(single.cell(1, 0), QStringLiteral("kept"));
}

namespace {

// Keeps the texts that the header draws, as drawn.
class DrawnTexts final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Each text is recorded before it is drawn, so the test sees the string the header actually
    // paints, which may be the cut one, not the model's full text.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override
    {
        texts.append(text);
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }
    // Mutable because drawItemText is const but must append to this list.
    mutable QStringList texts;
};

} // namespace

void HistoryGridsTest::longHeadersEndInAnEllipsis()
{
    // A channel's name wider than its column of 100 px is cut after a whole letter and ends
    // in "…"; its tool tip tells it whole. A name that fits is drawn as it is.
    db::ChannelTable table;
    const QString name = QStringLiteral("Temperatura oleju zasilającego sprężarkę");
    table.NAME[0] = name;
    table.NAME[1] = QStringLiteral("T2");
    history::StringGrid grid;
    history::PrepareDataGrid(grid, table, 2);
    grid.resize(600, 200);
    // The grid is the parent, so the style is deleted with the grid; setStyle alone does not take
    // ownership.
    auto* style = new DrawnTexts;
    style->setParent(&grid);
    grid.horizontalHeader()->setStyle(style);
    grid.show();
    // Texts painted by show are dropped, so only the grab's single paint is counted: two names and
    // two "[!]" headers make four.
    style->texts.clear();
    grid.horizontalHeader()->grab();
    QCOMPARE(style->texts.size(), 4);
    const QString shown = style->texts[0];
    // chopped(1) removes the ellipsis, and what is left must be the start of the full name.
    QVERIFY2(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)), qPrintable(shown));
    QCOMPARE_LE(grid.horizontalHeader()->fontMetrics().horizontalAdvance(shown), 100);
    QCOMPARE(style->texts.mid(1), (QStringList{"[!]", "T2", "[!]"}));
    QCOMPARE(Rendered(grid.model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString()), name);
}

void HistoryGridsTest::rangeBounds()
{
    ConnectedApp app([](ScratchDatabase& database) {
        database.createContract({{.NAME = "T1"}});
        database.insertData("2021-10-19 08:00:00", {{20.0, "A"}});
    });
    // On connect, both pickers hold the time of the only row.
    QCOMPARE(app.main->picker_in_d->date(), QDate(2021, 10, 19));
    QCOMPARE(app.main->picker_in_t->time(), QTime(8, 0, 0));
    // The date picker is given 23:59, but ReadRangeBound takes only its date and the time from the
    // time picker, so the bound reads 07:30.
    app.main->picker_in_d->setDateTime(QDateTime({2021, 10, 1}, {23, 59, 0}));
    app.main->picker_in_t->setTime(QTime(7, 30, 0));
    QCOMPARE(history::ReadRangeBound(*app.main->picker_in_d, *app.main->picker_in_t).text,
             QStringLiteral("2021-10-01 07:30:00"));
}

int main(int argc, char** argv)
{
    // The application object is created before qExec so the widgets in the tests have an
    // application to run in.
    app::ZemloApplication application(argc, argv);
    HistoryGridsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_history_grids.moc"
