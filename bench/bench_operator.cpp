// What the operator does among many channels, each beside its floor, measured in the same
// run: a key press in the find bar of the live tab and of the legend (the bare
// case-insensitive search of the same texts beside it), the refresh with and without the
// alarm mark listening (and the count that a changed dot costs), and the values under the
// mouse on a chart of every channel x 100,000 rows (beside a repaint of the unchanged chart).
// Needs a database made by zemlo-demo-db (see bench/run).
#include "BenchSupport.h"

#include "app/FindBar.h"
#include "db/Contract.h"
#include "history/chart/ChartHover.h"
#include "history/chart/HistoryChart.h"
#include "history/fetch/MeasurementStore.h"
#include "history/HistoryView.h"
#include "live/LiveView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>

namespace {

using bench::Median;
using bench::Milliseconds;

constexpr double FrameMilliseconds = 1000.0 / 60.0;
constexpr int Rounds = 31;

struct Figures {
    double median = 0;
    double worst = 0;
};

Figures Of(std::vector<double> samples)
{
    const double worst = *std::max_element(samples.begin(), samples.end());
    return {Median(std::move(samples)), worst};
}

// A repaint of the whole window with nothing changed: the least that any answer on screen costs.
double WindowRepaint(QWidget& window)
{
    std::vector<double> samples;
    for (int i = 0; i < Rounds; ++i)
        samples.push_back(Milliseconds([&] { window.repaint(); }));
    return Median(samples);
}

// Types text into the bar one key at a time, each until the window has repainted, then
// takes it back with Backspace; the time of every key.
std::vector<double> TypeAndErase(app::FindBar& bar, const QString& text, int rounds)
{
    std::vector<double> keys;
    const auto press = [&](int key, const QString& typed) {
        keys.push_back(Milliseconds([&] {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, typed);
            QCoreApplication::sendEvent(bar.edit(), &down);
            QCoreApplication::processEvents();
            bar.window()->repaint();
        }));
    };
    for (int round = 0; round < rounds; ++round) {
        for (const QChar c : text)
            press(0, QString(c));
        for (qsizetype i = 0; i < text.size(); ++i)
            press(Qt::Key_Backspace, QString());
    }
    return keys;
}

// The worst that the machine itself adds to a key: as many runs of a fixed computation, each
// about as long as the median key, with no window and no event. On a shared virtual machine a
// run now and then takes several times its median; a worst key near this worst is the
// machine's, not the program's.
Figures MachineJitter(double milliseconds, std::size_t runs)
{
    volatile double sink = 0;
    const auto spin = [&](long steps) {
        for (long k = 0; k < steps; ++k)
            sink = sink + double(k) * 1e-9;
    };
    constexpr long Probe = 200000;
    const double probe = Milliseconds([&] { spin(Probe); });
    const long steps = std::max(1L, long(double(Probe) * milliseconds / std::max(probe, 1e-3)));
    std::vector<double> samples;
    for (std::size_t i = 0; i < runs; ++i)
        samples.push_back(Milliseconds([&] { spin(steps); }));
    return Of(std::move(samples));
}

// A find bar's figures: its keys, the machine's own worst beside them, and the window's repaint.
struct FindBarFigures {
    Figures key;
    Figures jitter;
    double repaint = 0;
};

FindBarFigures MeasureFindBar(app::FindBar& bar, QWidget& window, const QString& typed)
{
    bar.open();
    const std::vector<double> keys = TypeAndErase(bar, typed, 5);
    FindBarFigures figures;
    figures.key = Of(keys);
    figures.jitter = MachineJitter(figures.key.median, keys.size());
    figures.repaint = WindowRepaint(window);
    bar.close();
    return figures;
}

// The least a search for text must do: each typed prefix looked up case-insensitively in the
// raw texts of every channel, without folding and without a view to follow.
double BareSearch(const db::ChannelTable& channels, const QString& text)
{
    std::vector<double> samples;
    std::size_t found = 0;
    for (int round = 0; round < Rounds; ++round) {
        for (qsizetype length = 1; length <= text.size(); ++length) {
            const QStringView typed = QStringView(text).left(length);
            samples.push_back(Milliseconds([&] {
                for (quint32 i = 0; i < channels.count; ++i)
                    found += channels.NAME[i].contains(typed, Qt::CaseInsensitive) || channels.UNIT[i].contains(typed, Qt::CaseInsensitive)
                        || channels.POSITION_1[i].contains(typed, Qt::CaseInsensitive)
                        || channels.POSITION_2[i].contains(typed, Qt::CaseInsensitive);
            }));
        }
    }
    if (found == 0)
        std::printf("(the bare search found nothing)\n");
    return Median(samples);
}

// The store of a fetch of rows rows of every channel, made in memory: wavy values, a NULL now
// and then, a row every 9 seconds.
std::shared_ptr<const history::MeasurementStore> LargeStore(quint32 channels, qsizetype rows)
{
    auto store = std::make_shared<history::MeasurementStore>(channels, rows);
    const QDateTime start({2021, 10, 1}, {0, 0}, Qt::UTC);
    for (qsizetype row = 0; row < rows; ++row) {
        store->appendRow(start.addSecs(9 * row));
        for (quint32 channel = 0; channel < channels; ++channel)
            if ((row + channel) % 997 != 0)
                store->setValue(channel, float(channel % 100) + 5.0f * std::sin(float(row) * 0.001f + float(channel)));
    }
    return store;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Session session(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    bench::ConnectedWindow window(session.database);
    app::TFMain& main = *window.main;
    const db::ChannelTable& channels = main.channels();
    live::LiveView& live = main.liveView();
    std::printf("channels                              %u\n", channels.count);

    // A channel far down the list, found by the first letters of its name.
    const quint32 target = std::min<quint32>(1412, channels.count - 1);
    const QString typed = channels.NAME[target].left(6);
    main.PageControlMain->setCurrentWidget(main.ActualSheet);
    QCoreApplication::processEvents();
    const FindBarFigures liveBar = MeasureFindBar(*main.LiveFindBar, main, typed);
    main.PageControlMain->setCurrentWidget(main.ReportSheet);
    main.PageControlData->setCurrentWidget(main.TabSheetChart);
    QCoreApplication::processEvents();
    const FindBarFigures legendBar = MeasureFindBar(*main.ChartFindBar, main, typed);
    const double bareSearch = BareSearch(channels, typed);
    const auto print = [](const char* what, const FindBarFigures& figures, const char* note) {
        std::printf("%s  median %6.2f ms  worst %6.2f ms%s\n", what, figures.key.median, figures.key.worst, note);
        std::printf("  floor: window repaint              median %6.2f ms\n", figures.repaint);
        std::printf("  floor of the worst: fixed work     median %6.2f ms  worst %6.2f ms\n", figures.jitter.median,
                    figures.jitter.worst);
    };
    const QByteArray liveTitle = QStringLiteral("find bar key press (\"%1\"), live tab").arg(typed).toUtf8();
    const QByteArray liveNote = QStringLiteral("  (target < %1 ms, a frame; the floor of the worst: as many runs, as long as the median key)")
                                  .arg(FrameMilliseconds, 0, 'f', 1)
                                  .toUtf8();
    print(liveTitle.constData(), liveBar, liveNote.constData());
    print("find bar key press, legend filter   ", legendBar, "");
    std::printf("bare case-insensitive search          median %6.2f ms  (no folding, no view)\n", bareSearch);

    // The refresh as the program runs it, and as it ran before the alarm mark listened (the
    // live view's signals held back), in alternate rounds so that neither meets a busier machine.
    main.PageControlMain->setCurrentWidget(main.ActualSheet);
    QCoreApplication::processEvents();
    std::vector<double> withMark, withoutMark, counts;
    for (int i = 0; i < Rounds; ++i) {
        for (const bool marked : {true, false}) {
            live.blockSignals(!marked);
            (marked ? withMark : withoutMark).push_back(Milliseconds([&] {
                main.RefreshLiveView(db::contract::DataTable);
                QCoreApplication::processEvents();
            }));
        }
        live.blockSignals(false);
        // What a refresh adds when a dot changed: the count of every row's state.
        counts.push_back(Milliseconds([&] { emit live.alarmsChanged(); }));
    }
    std::printf("RefreshLiveView + repaint, median     %6.2f ms  without the alarm mark %6.2f ms\n", Median(withMark),
                Median(withoutMark));
    std::printf("alarm count after a changed dot       %6.3f ms  (a tab tool tip of %d lines)\n", Median(counts),
                int(main.PageControlMain->tabToolTip(0).count(QStringLiteral("<br>")) + 1));

    // The values under the mouse on a chart of every channel x 100,000 rows.
    constexpr qsizetype HoverRows = 100000;
    main.PageControlMain->setCurrentWidget(main.ReportSheet);
    QCoreApplication::processEvents();
    history::HistoryChart& chart = *main.Chart;
    chart.showFetch(LargeStore(channels.count, HoverRows));
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const QRect plot = chart.axisRect()->rect();
    std::vector<double> moves, repaints;
    for (int i = 0; i < 101; ++i) {
        const QPointF at(plot.left() + 5 + (plot.width() - 10) * i / 100.0, plot.top() + plot.height() * (i % 7) / 7.0 + 3);
        moves.push_back(Milliseconds([&] {
            QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&chart, &move);
            chart.repaint();
        }));
        repaints.push_back(Milliseconds([&] { chart.repaint(); }));
    }
    const Figures move = Of(moves);
    const std::optional<history::HoverReading> reading = chart.hover().reading();
    std::printf("hover, %u series x %lld rows:  move + repaint median %6.2f ms  worst %6.2f ms  (target < %.1f ms)\n",
                channels.count, qlonglong(HoverRows), move.median, move.worst, FrameMilliseconds);
    std::printf("repaint of the unchanged chart        median %6.2f ms  (floor)   %zu values shown\n", Median(repaints),
                reading ? reading->entries.size() : 0);
    return 0;
}
