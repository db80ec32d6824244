// The values under the mouse on the history chart: the row nearest in time, the series
// nearest in value, and a line drawn at the mouse that changes no axis.
#include "history/chart/ChannelSelection.h"
#include "history/chart/ChartHover.h"
#include "history/chart/HistoryChart.h"
#include "history/fetch/MeasurementStore.h"

#include <QtTest>

class ChartHoverTest : public QObject {
    Q_OBJECT
private slots:
    void nearestRow_data();
    void nearestRow();
    void nearestSeriesByValue();
    void lineFollowsTheMouse();
};

namespace {

const QDateTime Start({2021, 10, 19}, {8, 0}, Qt::UTC);

// Rows a minute apart from Start (seconds after it as given); values per channel, NaN for NULL.
std::shared_ptr<history::MeasurementStore> Store(const QList<int>& seconds, const QList<QList<float>>& channels)
{
    auto store = std::make_shared<history::MeasurementStore>(quint32(channels.size()));
    for (int row = 0; row < seconds.size(); ++row) {
        store->appendRow(Start.addSecs(seconds[row]));
        for (int channel = 0; channel < channels.size(); ++channel)
            if (!std::isnan(channels[channel][row]))
                store->setValue(quint32(channel), channels[channel][row]);
    }
    return store;
}

double Key(int secondsAfterStart)
{
    return double(Start.addSecs(secondsAfterStart).toMSecsSinceEpoch()) / 1000.0;
}

QStringList Texts(const history::HoverReading& reading)
{
    QStringList texts;
    for (const auto& entry : reading.entries)
        texts << entry.text;
    return texts;
}

const float Null = std::numeric_limits<float>::quiet_NaN();

} // namespace

void ChartHoverTest::nearestRow_data()
{
    QTest::addColumn<double>("at"); // seconds after the start
    QTest::addColumn<qsizetype>("row");
    QTest::addColumn<QStringList>("texts");
    // Rows at 0, 60 and 180 s; channel "T" (1 decimal, °C), "P" (2 decimals, bar).
    QTest::newRow("on a row") << 60.0 << qsizetype(1) << QStringList{"T: 21,5 °C", "P: - bar"};
    QTest::newRow("nearer the earlier row") << 119.0 << qsizetype(1) << QStringList{"T: 21,5 °C", "P: - bar"};
    QTest::newRow("halfway: the earlier row") << 120.0 << qsizetype(1) << QStringList{"T: 21,5 °C", "P: - bar"};
    QTest::newRow("nearer the later row") << 121.0 << qsizetype(2) << QStringList{"P: 3,00 bar", "T: -1,0 °C"};
    QTest::newRow("before the first row") << -600.0 << qsizetype(0) << QStringList{"T: 20,0 °C", "P: 1,25 bar"};
    QTest::newRow("after the last row") << 9000.0 << qsizetype(2) << QStringList{"P: 3,00 bar", "T: -1,0 °C"};
}

void ChartHoverTest::nearestRow()
{
    QFETCH(double, at);
    QFETCH(qsizetype, row);
    QFETCH(QStringList, texts);
    const auto store = Store({0, 60, 180}, {{20.0f, 21.46f, -1.0f}, {1.25f, Null, 3.0f}});
    history::ChannelSelection selection;
    selection.setChannels({{"T", Qt::red, {}, "°C", 1}, {"P", Qt::blue, {}, "bar", 2}});
    const history::HoverReading reading = history::ReadAt(*store, selection, Key(0) + at, 0.0, 10);
    QCOMPARE(reading.row, row);
    QCOMPARE(reading.time, store->rowDateTime(row).toString("dd.MM.yyyy hh:mm:ss"));
    QCOMPARE(Texts(reading), texts);
    QCOMPARE(reading.entries.front().colour, QColor(texts.front().startsWith('T') ? Qt::red : Qt::blue));
}

void ChartHoverTest::nearestSeriesByValue()
{
    // Thirty series at values 0..29, one of them NULL and one hidden: the ten nearest to 14.6
    // of those shown, highest first.
    QList<QList<float>> channels;
    std::vector<history::ChannelSelection::Channel> entries;
    for (int i = 0; i < 30; ++i) {
        channels.append(QList<float>{i == 12 ? Null : float(i)});
        entries.emplace_back(QStringLiteral("K%1").arg(i), Qt::black, QString(), QString(), 0);
    }
    const auto store = Store({0}, channels);
    history::ChannelSelection selection;
    selection.setChannels(entries);
    selection.setVisible(15, false);
    const history::HoverReading reading = history::ReadAt(*store, selection, Key(0), 14.6, 10);
    QCOMPARE(Texts(reading), (QStringList{"K20: 20 ", "K19: 19 ", "K18: 18 ", "K17: 17 ", "K16: 16 ", "K14: 14 ",
                                          "K13: 13 ", "K11: 11 ", "K10: 10 ", "K9: 9 "}));
    // Fewer shown than the limit: all of them, the NULL one last.
    selection.setAllVisible(false);
    for (int i = 11; i <= 13; ++i)
        selection.setVisible(i, true);
    QCOMPARE(Texts(history::ReadAt(*store, selection, Key(0), 14.6, 10)), (QStringList{"K13: 13 ", "K11: 11 ", "K12: - "}));
}

void ChartHoverTest::lineFollowsTheMouse()
{
    const auto store = Store({0, 60, 120, 180, 240}, {{1, 2, 3, 4, 5}, {9, 8, 7, 6, 5}});
    history::ChannelSelection selection;
    selection.setChannels({{"T", Qt::red, {}, "°C", 1}, {"P", Qt::blue, {}, "bar", 2}});
    history::HistoryChart chart;
    chart.resize(868, 335);
    chart.watch(selection);
    chart.showFetch(store);
    chart.setMouseZoom(true);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.replot();
    const QCPRange keys = chart.xAxis->range();
    const QCPRange values = chart.yAxis->range();
    const QRect plot = chart.axisRect()->rect();

    // The pixels of column x in the plot area that are the line's dark grey.
    const auto linePixels = [&](int x) {
        const QImage image = chart.grab().toImage();
        int dark = 0;
        for (int y = plot.top() + 1; y < plot.bottom(); ++y) {
            const QColor colour = image.pixelColor(x, y);
            dark += colour.red() < 0x60 && colour.green() < 0x60 && colour.blue() < 0x60 ? 1 : 0;
        }
        return dark;
    };
    const int x = int(chart.xAxis->coordToPixel(Key(60)));
    const int away = plot.left() + plot.width() * 7 / 8;
    QCOMPARE(linePixels(x), 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(x, plot.top() + 20), chart.mapToGlobal(QPointF(x, plot.top() + 20)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &move);
    // A line down the whole plot area at the mouse, where the values' box does not cover it.
    QVERIFY2(linePixels(x) > plot.height() / 2, qPrintable(QString::number(linePixels(x))));
    QCOMPARE(linePixels(away), 0);
    const std::optional<history::HoverReading> reading = chart.hover().reading();
    QVERIFY(reading);
    QCOMPARE(reading->row, qsizetype(1));
    QCOMPARE(Texts(*reading), (QStringList{"P: 8,00 bar", "T: 2,0 °C"}));
    // Neither axis moved, and the zoom rectangle is not started by hovering.
    QCOMPARE(chart.xAxis->range(), keys);
    QCOMPARE(chart.yAxis->range(), values);

    // The mouse leaves: the line goes.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&chart, &leave);
    QCOMPARE(linePixels(x), 0);
    QVERIFY(!chart.hover().reading());
}

QTEST_MAIN(ChartHoverTest)
#include "test_chart_hover.moc"
