// Finding a channel among many: the matching rule, the find bars of the live tab and of the
// chart's legend, the alarm mark on the live tab with F8, and ticking the legend by group.
#include "AppFixture.h"
#include "TestServer.h"

#include "app/FindBar.h"
#include "common/SearchText.h"
#include "db/Contract.h"
#include "history/ChartLegend.h"
#include "history/HistoryView.h"
#include "live/LiveView.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

class ChannelFindTest : public QObject {
    Q_OBJECT
private slots:
    void matching_data();
    void matching();
    void liveFindBarKeys();
    void legendFindBarFilters();
    void alarmMarkAndF8();
    void legendTicksByGroup();
};

namespace {

using Matches = std::vector<quint32>;

// Thirty channels, rows 48 px apart: those past the first dozen lie below the window.
QList<ContractChannel> ManyChannels()
{
    QList<ContractChannel> channels;
    for (int i = 0; i < 30; ++i)
        channels.append({.NAME = QStringLiteral("Kanał %1").arg(i), .POSITION_1 = QStringLiteral("Hala")});
    channels[4] = {.NAME = "Ciśnienie wody", .UNIT = "bar", .POSITION_1 = "Kotłownia"};
    channels[25] = {.NAME = "Ciśnienie pary", .UNIT = "bar", .POSITION_1 = "Kotłownia", .POSITION_2 = "Kocioł 2"};
    channels[27] = {.NAME = "Temperatura powrotu", .POSITION_1 = "NULL", .POSITION_2 = "Kotłownia"};
    return channels;
}

// One measurement row: alarm letters by channel, every other channel without alarm.
QList<DataCell> Row(const QMap<int, QString>& alarms)
{
    QList<DataCell> cells;
    for (int i = 0; i < 30; ++i)
        cells.append({1.0, alarms.value(i, QString())});
    return cells;
}

struct Connected : ConnectedApp {
    explicit Connected(const QMap<int, QString>& alarms = {})
        : ConnectedApp(
              [&](ScratchDatabase& database) {
                  database.createContract(ManyChannels());
                  database.insertData(QStringLiteral("2021-10-19 08:00:00"), Row(alarms));
              },
              "[View]\nRefresh=0\n")
    {
        // Keys reach the shortcuts and the focus of the active window only.
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main.get()))
            qWarning("the main window did not become active");
    }
    QTabWidget& tabs() const { return *main->PageControlMain; }
    QLabel* position(const app::FindBar* bar) const { return bar->findChild<QLabel*>("FindPosition"); }
    // Whether the channel's row lies whole inside the scroll box's viewport.
    bool rowInView(int channel) const
    {
        const QWidget* name = main->findChild<QWidget*>(QStringLiteral("VievName_%1").arg(channel, 4, 10, QLatin1Char('0')));
        const QRect inViewport(name->mapTo(main->ScrollBox->viewport(), QPoint(0, 0)), name->size());
        return main->ScrollBox->viewport()->rect().contains(inViewport);
    }
    const QWidget* band() const { return main->findChild<QWidget*>("ViewFound"); }
    void refresh(const QMap<int, QString>& alarms, const QString& time)
    {
        database.insertData(time, Row(alarms));
        main->RefreshLiveView(db::contract::DataTable);
    }
};

} // namespace

void ChannelFindTest::matching_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Matches>("matches");
    QTest::newRow("diacritic left out") << "cisn" << Matches{0, 1};
    QTest::newRow("upper case with diacritic") << "CIŚN" << Matches{0, 1};
    QTest::newRow("ł typed as l") << "kotl" << Matches{0, 1};
    QTest::newRow("ł typed as ł") << "kotł" << Matches{0, 1};
    QTest::newRow("subgroup") << "kociol" << Matches{1};
    QTest::newRow("unit") << "°c" << Matches{2};
    QTest::newRow("unit with a superscript") << "m³" << Matches{3};
    QTest::newRow("inside a word") << "owrot" << Matches{2};
    QTest::newRow("a blank inside the text") << "nie p" << Matches{1};
    QTest::newRow("from a name into its unit") << "parybar" << Matches{};
    QTest::newRow("across two texts") << "barkot" << Matches{};
    QTest::newRow("none") << "xyz" << Matches{};
    QTest::newRow("nothing typed") << "" << Matches{};
    QTest::newRow("every entry") << "a" << Matches{0, 1, 2, 3};
    QTest::newRow("ż, ź, ó and ń") << "zrodlo zoltej" << Matches{3};
}

void ChannelFindTest::matching()
{
    QFETCH(QString, typed);
    QFETCH(Matches, matches);
    common::TextSearch search;
    search.add({u"Ciśnienie wody", u"bar", u"Kotłownia", u"-"});
    search.add({u"Ciśnienie pary", u"bar", u"Kotłownia", u"Kocioł 2"});
    search.add({u"Temperatura powrotu", u"°C", u"-", u""});
    search.add({u"Przepływ", u"m³/h", u"Źródło żółtej wody", u"Pompa"});
    QCOMPARE(search.find(typed), matches);
}

void ChannelFindTest::liveFindBarKeys()
{
    Connected app;
    app.tabs().setCurrentWidget(app.main->ActualSheet);
    app::FindBar* bar = app.main->LiveFindBar;
    QVERIFY(bar->isHidden());

    // Typing on the live tab opens the bar with what was typed; the first match is shown.
    // The first key opens it, the next ones go where the focus went.
    QTest::keyClick(app.main->ScrollBox, 'c');
    QVERIFY(bar->edit()->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "isn");
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->edit()->text(), QStringLiteral("cisn"));
    QCOMPARE(app.position(bar)->text(), QStringLiteral("1 z 2"));
    QCOMPARE(app.main->liveView().foundChannel(), std::optional<quint32>(4));
    QVERIFY(app.band()->isVisible());
    QVERIFY(app.rowInView(4));

    // Enter goes to the next, far below: it is scrolled into view and marked.
    QTest::keyClick(bar->edit(), Qt::Key_Return);
    QCOMPARE(app.position(bar)->text(), QStringLiteral("2 z 2"));
    QCOMPARE(app.main->liveView().foundChannel(), std::optional<quint32>(25));
    QVERIFY(app.rowInView(25));
    QVERIFY(app.band()->geometry().contains(app.main->findChild<QWidget*>("VievName_0025")->geometry()));
    // F3 goes round to the first, Shift+F3 back to the last.
    QTest::keyClick(bar->edit(), Qt::Key_F3);
    QCOMPARE(app.position(bar)->text(), QStringLiteral("1 z 2"));
    QTest::keyClick(bar->edit(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(app.position(bar)->text(), QStringLiteral("2 z 2"));

    // A group text is searched too; nothing found says so.
    bar->edit()->setText(QStringLiteral("KOTŁ"));
    QCOMPARE(app.position(bar)->text(), QStringLiteral("1 z 3"));
    bar->edit()->setText(QStringLiteral("xyz"));
    QCOMPARE(app.position(bar)->text(), QStringLiteral("0 z 0"));
    QVERIFY(!app.main->liveView().foundChannel());
    bar->edit()->setText(QStringLiteral("powrot"));
    QCOMPARE(app.main->liveView().foundChannel(), std::optional<quint32>(27));

    // Escape closes the bar and leaves the view where it is.
    const int scrolled = app.main->ScrollBox->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    QTest::keyClick(bar->edit(), Qt::Key_Escape);
    QVERIFY(bar->isHidden());
    QCOMPARE(app.main->ScrollBox->verticalScrollBar()->value(), scrolled);
    QVERIFY(!app.band()->isVisible());

    // Ctrl+F opens it again with the last text selected.
    QTest::keyClick(app.main.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->edit()->selectedText(), QStringLiteral("powrot"));
    QVERIFY(app.main->ChartFindBar->isHidden());
}

void ChannelFindTest::legendFindBarFilters()
{
    Connected app;
    history::ChartLegend* legend = app.main->ChartLegend;
    QTRY_COMPARE(legend->count(), 30);
    app.tabs().setCurrentWidget(app.main->ReportSheet);
    app.main->PageControlData->setCurrentWidget(app.main->TabSheetEvent);
    // Ctrl+F on the reports tab opens the legend's bar, on the chart's page.
    QTest::keyClick(app.main.get(), Qt::Key_F, Qt::ControlModifier);
    app::FindBar* bar = app.main->ChartFindBar;
    QVERIFY(bar->isVisible());
    QCOMPARE(app.main->PageControlData->currentWidget(), app.main->TabSheetChart);
    QVERIFY(app.main->LiveFindBar->isHidden());
    // Typing on the reports tab does not open the live tab's bar.
    QTest::keyClicks(bar->edit(), "kotl");
    QVERIFY(app.main->LiveFindBar->isHidden());

    const auto shown = [&] {
        Matches rows;
        for (int i = 0; i < legend->count(); ++i)
            if (!legend->isRowHidden(i))
                rows.push_back(quint32(i));
        return rows;
    };
    QCOMPARE(shown(), (Matches{4, 25, 27}));
    QCOMPARE(app.position(bar)->text(), QStringLiteral("1 z 3"));
    // The entry found can be ticked: the report follows the selection.
    legend->item(25)->setCheckState(Qt::Unchecked);
    QVERIFY(!app.main->historyView().selection().isVisible(25));
    QTest::keyClick(bar->edit(), Qt::Key_Escape);
    QCOMPARE(shown().size(), std::size_t(30));
    QVERIFY(!app.main->historyView().selection().isVisible(25));
}

void ChannelFindTest::alarmMarkAndF8()
{
    // Channel 3 in alarm 1, 20 in alarm 2, 26 with a sensor fault (counted apart).
    Connected app({{3, "A"}, {20, "C"}, {26, "E"}});
    const QImage plain = app.main->ImageListPageControl[0].pixmap(app.tabs().iconSize()).toImage();
    const auto icon = [&] { return app.tabs().tabIcon(0).pixmap(app.tabs().iconSize()).toImage(); };
    const auto markPixel = [&] { return icon().pixelColor(icon().width() - 5, 5); };
    QCOMPARE(app.tabs().tabText(0), QStringLiteral("Podgląd"));
    QVERIFY2(markPixel().red() > 200 && markPixel().green() < 60, qPrintable(markPixel().name()));
    const QString tip = Rendered(app.tabs().tabToolTip(0));
    QVERIFY2(tip.contains(QStringLiteral("Kanały w alarmie: 2")), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("[!1H]: 1")) && tip.contains(QStringLiteral("[!2H]: 1"))
                 && tip.contains(QStringLiteral("[!1L]: 0")) && tip.contains(QStringLiteral("[!K]: 1")),
             qPrintable(tip));

    // F8 from the reports tab goes to the live tab and the first alarm; the fault is passed over.
    app.tabs().setCurrentWidget(app.main->ReportSheet);
    const auto f8 = [&](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(app.main.get(), Qt::Key_F8, modifiers);
        return app.main->liveView().foundChannel();
    };
    QCOMPARE(f8(), std::optional<quint32>(3));
    QCOMPARE(app.tabs().currentWidget(), app.main->ActualSheet);
    QCOMPARE(f8(), std::optional<quint32>(20));
    QVERIFY(app.rowInView(20));
    // The row stays readable under its mark: its name is still drawn.
    const auto* name = app.main->findChild<QLabel*>("VievName_0020");
    const QImage drawn = app.main->ScrollBox->viewport()->grab().toImage();
    const QRect nameRect(name->mapTo(app.main->ScrollBox->viewport(), QPoint(0, 0)), name->size());
    int dark = 0;
    for (int y = nameRect.top(); y <= nameRect.bottom(); ++y)
        for (int x = nameRect.left(); x <= nameRect.right(); ++x)
            dark += qGray(drawn.pixel(x, y)) < 100 ? 1 : 0;
    QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
    QCOMPARE(f8(), std::optional<quint32>(3)); // from the top again
    QCOMPARE(f8(Qt::ShiftModifier), std::optional<quint32>(20));

    // The last alarm clears: the mark goes; the fault alone is still told.
    app.refresh({{26, "E"}}, "2021-10-19 08:01:00");
    QCOMPARE(icon(), plain);
    QVERIFY(Rendered(app.tabs().tabToolTip(0)).contains(QStringLiteral("Kanały w alarmie: 0")));
    QCOMPARE(f8(), std::optional<quint32>(20)); // nothing to go to: the mark stays where it was
    app.refresh({}, "2021-10-19 08:02:00");
    QCOMPARE(app.tabs().tabToolTip(0), QString());
    // An alarm comes back after a disconnect and a connect.
    app.refresh({{29, "D"}}, "2021-10-19 08:03:00");
    QVERIFY(markPixel().red() > 200);
    app.main->ToggleConnection();
    QCOMPARE(icon(), plain);
    app.main->ToggleConnection();
    QVERIFY(markPixel().red() > 200);
}

void ChannelFindTest::legendTicksByGroup()
{
    Connected app;
    history::ChartLegend* legend = app.main->ChartLegend;
    QTRY_COMPARE(legend->count(), 30);
    app.tabs().setCurrentWidget(app.main->ReportSheet);
    app.main->PageControlData->setCurrentWidget(app.main->TabSheetChart);
    const history::ChannelSelection& selection = app.main->historyView().selection();
    const auto shown = [&] {
        Matches channels;
        for (int i = 0; i < selection.count(); ++i)
            if (selection.isVisible(i))
                channels.push_back(quint32(i));
        return channels;
    };
    // A right click on an entry, and a click on one of the menu's entries.
    const auto choose = [&](int entry, const QString& action) {
        legend->scrollToItem(legend->item(entry));
        const QPoint at = legend->visualItemRect(legend->item(entry)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, legend->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(legend->viewport(), &event);
        QMenu* menu = legend->findChild<QMenu*>();
        QVERIFY(menu);
        QStringList texts;
        QAction* chosen = nullptr;
        for (QAction* candidate : menu->actions()) {
            texts << candidate->text();
            if (candidate->text() == action)
                chosen = candidate;
        }
        QVERIFY2(chosen, qPrintable(texts.join(" | ")));
        chosen->trigger();
        menu->close();
        delete menu;
    };
    choose(25, QStringLiteral("Zaznacz tylko grupę „Kotłownia”"));
    QCOMPARE(shown(), (Matches{4, 25}));
    QCOMPARE(legend->item(0)->checkState(), Qt::Unchecked);
    // Channel 27 has no group (its subgroup does not count).
    choose(27, QStringLiteral("Zaznacz kanały bez grupy"));
    QCOMPARE(shown(), (Matches{4, 25, 27}));
    choose(4, QStringLiteral("Odznacz grupę „Kotłownia”"));
    QCOMPARE(shown(), (Matches{27}));
    choose(0, QStringLiteral("Zaznacz grupę „Hala”"));
    QCOMPARE(shown().size(), std::size_t(28));
    choose(0, QStringLiteral("Odznacz wszystkie"));
    QCOMPARE(shown(), Matches{});
    choose(0, QStringLiteral("Zaznacz wszystkie"));
    QCOMPARE(shown().size(), std::size_t(30));
    // The buttons under the chart keep their texts.
    QCOMPARE(app.main->Button1->text(), QStringLiteral("Zaznacz wszytki"));
}

QTEST_MAIN(ChannelFindTest)
#include "test_channel_find.moc"
