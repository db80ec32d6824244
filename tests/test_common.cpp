/*
 * Checks the shared helpers: zero padding, float text with a fixed number of decimals, date-time
 * text in a locale and its parsing back, range-bound and file stamps, and cancellation
 * checkpoints. Floats are written by three routes (QString text, the exact decimal expansion and
 * ASCII bytes), and every route must give the same characters for every case. Date-times are
 * written as text and, for numeric locales, as ASCII bytes from either a QDateTime or milliseconds
 * since the epoch. Each written form is checked against what QLocale writes with the same formats.
 * Cancellation is checked for when the input taker runs in relation to the work and its
 * checkpoints.
 */
#include "common/Cancellation.h"
#include "common/DateTimeText.h"
#include "common/FileTimeStamp.h"
#include "common/ValueText.h"
#include "common/ZeroPad.h"

#include <QRandomGenerator>
#include <QTest>
#include <bit>
#include <cmath>
#include <limits>

class TestCommon : public QObject {
    Q_OBJECT

private slots:
    void zeroPad_data()
    {
        // width is the smallest length: shorter numbers are padded with leading zeros and longer
        // ones are kept whole.
        QTest::addColumn<quint64>("number");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");

        QTest::newRow("padded") << quint64(7) << 2 << "07";
        QTest::newRow("longer text kept whole") << quint64(123) << 2 << "123";
        QTest::newRow("four digits") << quint64(5) << 4 << "0005";
        QTest::newRow("zero") << quint64(0) << 4 << "0000";
        QTest::newRow("exact width") << quint64(1799) << 4 << "1799";
    }

    void zeroPad()
    {
        QFETCH(quint64, number);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(common::ZeroPad(number, width), expected);
    }

    void fixedPointText_data()
    {
        // dot is the number of decimals to write; the cases below show it is limited to the range
        // 0 to 18.
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("dot");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");

        QTest::newRow("rounds to one decimal") << 21.46f << 1 << "pl_PL" << "21,5";
        QTest::newRow("English separator") << 21.46f << 1 << "en_US" << "21.5";
        QTest::newRow("no decimals") << 21.46f << 0 << "pl_PL" << "21";
        // Ten decimals reveal the float's stored value, so 0.1f prints as 0,1000000015 and not
        // 0,1000000000.
        QTest::newRow("float digits show") << 0.1f << 10 << "pl_PL" << "0,1000000015";
        // 0.125 is exactly representable, so this is a true tie; it rounds away from zero to 0,13.
        QTest::newRow("half away from zero") << 0.125f << 2 << "pl_PL" << "0,13";
        QTest::newRow("half up to an integer") << 2.5f << 0 << "pl_PL" << "3";
        QTest::newRow("negative half") << -0.5f << 0 << "pl_PL" << "-1";
        QTest::newRow("trailing zeros") << 75.0f << 2 << "pl_PL" << "75,00";
        // Rounding carries into a new integer digit and keeps both decimals.
        QTest::newRow("carry adds a digit") << 99.995f << 2 << "pl_PL" << "100,00";
        QTest::newRow("no group separator") << 1234567.0f << 2 << "en_US" << "1234567.00";
        QTest::newRow("negative") << -12.34f << 1 << "pl_PL" << "-12,3";
        // A negative value that rounds to zero loses its minus sign, as negative zero does.
        QTest::newRow("no minus for a rounded zero") << -0.004f << 2 << "pl_PL" << "0,00";
        QTest::newRow("no minus for negative zero") << -0.0f << 0 << "pl_PL" << "0";
        QTest::newRow("smallest float") << std::numeric_limits<float>::denorm_min() << 2 << "pl_PL" << "0,00";
        QTest::newRow("negative dot counts as 0") << 21.46f << -3 << "pl_PL" << "21";
        QTest::newRow("dot beyond 18 counts as 18") << 0.5f << 40 << "pl_PL" << "0,500000000000000000";
        // The exact value of 1e15f, 999999986991104, still has 15 integer digits, so it is written
        // in fixed form.
        QTest::newRow("15 digits stay fixed") << 1e15f << 1 << "pl_PL" << "999999986991104,0";
        // Past 15 integer digits the text turns scientific with 15 significant digits, whatever
        // the number of decimals.
        QTest::newRow("more than 15 digits go scientific") << 1e20f << 2 << "pl_PL" << "1,00000002004088E+20";
        QTest::newRow("negative scientific") << -1e16f << 0 << "en_US" << "-1.00000002725642E+16";
        QTest::newRow("largest float") << std::numeric_limits<float>::max() << 1 << "pl_PL" << "3,40282346638529E+38";
        // NaN and the infinities ignore both dot and locale.
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 2 << "pl_PL" << "NAN";
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 2 << "pl_PL" << "INF";
        QTest::newRow("negative infinity") << -std::numeric_limits<float>::infinity() << 2 << "pl_PL" << "-INF";
    }

    void fixedPointText()
    {
        QFETCH(float, value);
        QFETCH(int, dot);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(common::FixedPointText(value, dot, QLocale(locale)), expected);
        QCOMPARE(common::ExactFixedPointText(value, dot, QLocale(locale)), expected);
        // The buffer starts with "x" to show that appendAscii appends after existing bytes and
        // does not overwrite them.
        QByteArray bytes("x");
        common::FixedPointFormat(QLocale(locale)).appendAscii(bytes, value, dot);
        QCOMPARE(bytes, "x" + expected.toLatin1());
    }

    // The fast formatters (text and bytes) against the one that reads every digit of the
    // exact expansion: random floats of every magnitude, values close below a rounding tie at
    // 15 digits (3 * 2^-21 = 0.000001430511474609375 has 16), floats at and beside the ties of
    // their decimals, and every number of decimals.
    void fixedPointTextAgreesWithTheExactExpansion()
    {
        const QLocale polish("pl_PL");
        const common::FixedPointFormat format(polish);
        // A fixed seed, so any failing case appears again on the next run.
        QRandomGenerator random(20211019);
        // Hand-picked edge values: a 16-digit tie, exact ties, a carry, tiny and near-1e15
        // magnitudes, a float just below a tie and a half past 2^23.
        QList<float> values{3 * std::ldexp(1.0f, -21), 0.125f, 99.995f, 999999.9999f, 1e-13f, 9.99999e14f,
                            std::nextafter(0.005f, 0.0f), 8388608.5f, 1.5e-7f};
        for (int i = 0; i < 50000; ++i) {
            // Any 32-bit pattern as a float, so NaNs, infinities and denormals are included.
            values.append(std::bit_cast<float>(random.generate()));
            // Measurement-like magnitudes, where the fast path runs.
            values.append(float(std::pow(10.0, random.bounded(27.0) - 12.0) * (random.bounded(2) ? 1 : -1)));
        }
        QList<std::pair<float, int>> cases;
        for (const float value : std::as_const(values))
            cases.append({value, int(random.bounded(19))});
        // Floats at and next to a tie of their number of decimals, in and beyond the range
        // of the short path (below 10^9 units of the last decimal).
        for (int dot = 0; dot <= 10; ++dot) {
            for (int i = 0; i < 2000; ++i) {
                // floor(10^u) + 0.5 with u below 10.5 reaches about 3.16e10 units, so ties fall on
                // both sides of 10^9 units; for example 1234.5 units at 2 decimals is 12.345.
                const double units = std::floor(std::pow(10.0, random.bounded(10.5))) + 0.5;
                // The tie itself may not be representable, so the nearest float is used, together
                // with the floats next to it below.
                const float tie = float((random.bounded(2) ? units : -units) / std::pow(10.0, dot));
                // One neighbour toward zero and one away from it, since 2 * tie has the same sign
                // and is further out; tie is never zero because units is at least 1.5.
                for (const float value : {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 2 * tie)})
                    cases.append({value, dot});
            }
        }
        for (const auto& [value, dot] : std::as_const(cases)) {
            const QString fast = format.text(value, dot);
            // writeAscii writes into the buffer and returns the end pointer; the length is end
            // minus start.
            char bytes[common::FixedPointFormat::MaxAsciiLength];
            const QString ascii = QString::fromLatin1(bytes, format.writeAscii(bytes, value, dot) - bytes);
            const QString exact = common::ExactFixedPointText(value, dot, polish);
            // The failure message prints the value with 17 significant digits so the float can be
            // recreated exactly.
            if (fast != exact || ascii != exact)
                QFAIL(qPrintable(QStringLiteral("%1 with %2 decimals: %3 (as bytes %4), exactly %5")
                                     .arg(double(value), 0, 'g', 17).arg(dot).arg(fast, ascii, exact)));
        }
    }

    void dateTimeText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<QString>("expected");

        const QDateTime morning(QDate(2021, 10, 19), QTime(8, 0, 5));
        const QDateTime evening(QDate(1999, 12, 31), QTime(23, 59, 59));
        const QDateTime midnight(QDate(2021, 10, 19), QTime(0, 0));
        const QDateTime timeOnly(QDate(), QTime(8, 0, 5));
        const QDateTime oneSecondPast(QDate(2021, 10, 19), QTime(0, 0, 1));
        QTest::newRow("pl_PL") << "pl_PL" << morning << "19.10.2021 08:00:05";
        // A time of exactly midnight gives the date alone, while one second past it writes the
        // time.
        QTest::newRow("pl_PL midnight is the date alone") << "pl_PL" << midnight << "19.10.2021";
        QTest::newRow("pl_PL one second past midnight") << "pl_PL" << oneSecondPast << "19.10.2021 00:00:01";
        // A date-time with an invalid date and a valid time gives the time alone.
        QTest::newRow("pl_PL time only") << "pl_PL" << timeOnly << "08:00:05";
        QTest::newRow("en_US four-digit year, 12-hour clock") << "en_US" << evening << "12/31/1999 11:59:59 PM";
        QTest::newRow("en_US morning") << "en_US" << morning << "10/19/2021 8:00:05 AM";
        QTest::newRow("en_US midnight") << "en_US" << midnight << "10/19/2021";
        QTest::newRow("de_DE four-digit year") << "de_DE" << evening << "31.12.1999 23:59:59";
        QTest::newRow("de_DE midnight") << "de_DE" << midnight << "19.10.2021";
        QTest::newRow("C") << "C" << morning << "19 Oct 2021 08:00:05";
        QTest::newRow("C midnight") << "C" << midnight << "19 Oct 2021";
        QTest::newRow("C time only") << "C" << timeOnly << "08:00:05";
    }

    void dateTimeText()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, dateTime);
        QFETCH(QString, expected);
        const QString text = common::DateTimeText(dateTime, QLocale(locale));
        QCOMPARE(text, expected);
        // The text parsed back must give the same date and time; only those two are compared, not
        // the time spec.
        const QDateTime parsed = common::ParseDateTimeText(text, QLocale(locale));
        QCOMPARE(parsed.date(), dateTime.date());
        QCOMPARE(parsed.time(), dateTime.time());
    }

    void dateTimeTextDropsMilliseconds()
    {
        const QDateTime withMilliseconds(QDate(2021, 10, 19), QTime(8, 0, 5, 250));
        const QString text = common::DateTimeText(withMilliseconds, QLocale("pl_PL"));
        QCOMPARE(text, QString("19.10.2021 08:00:05"));
        // The milliseconds are gone after the round trip, and the parsed value equals a UTC
        // date-time.
        QCOMPARE(common::ParseDateTimeText(text, QLocale("pl_PL")), QDateTime(QDate(2021, 10, 19), QTime(8, 0, 5), Qt::UTC));
    }

    // Where the formatter writes date-times from their numbers, it writes what QLocale writes
    // with the same formats; elsewhere it leaves them to QLocale.
    void numericDateTimesAsTheLocaleWritesThem_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("numeric");
        // Locales whose formats are all digits and separators, for which the byte writer must
        // succeed.
        for (const char* name : {"pl_PL", "de_DE", "en_GB", "fr_FR", "hu_HU", "sv_SE", "fi_FI", "nl_NL", "cs_CZ"})
            QTest::newRow(name) << name << true;
        // Month names, an AM/PM field, digits of its own.
        for (const char* name : {"C", "en_US", "ar_EG", "ko_KR"})
            QTest::newRow(name) << name << false;
    }

    void numericDateTimesAsTheLocaleWritesThem()
    {
        QFETCH(QString, locale);
        QFETCH(bool, numeric);
        const QLocale system(locale);
        const common::DateTimeFormatter formatter(system);
        // Edge values: the first and last four-digit years, a leap day, 999 milliseconds and
        // midnight.
        for (const QDateTime& dateTime : {QDateTime(QDate(2026, 3, 29), QTime(2, 30, 0), Qt::UTC),
                                          QDateTime(QDate(2021, 10, 9), QTime(8, 7, 5, 999), Qt::UTC),
                                          QDateTime(QDate(1000, 1, 1), QTime(23, 59, 59), Qt::UTC),
                                          QDateTime(QDate(9999, 12, 31), QTime(12, 0, 0), Qt::UTC),
                                          QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC)}) {
            // The expected text is QLocale's date and, unless the time is midnight, a space and
            // QLocale's time.
            QString expected = system.toString(dateTime.date(), common::DateFormat(system));
            if (dateTime.time() != QTime(0, 0))
                expected += u' ' + system.toString(dateTime.time(), common::TimeFormat(system));
            QCOMPARE(formatter.text(dateTime), expected);
            char bytes[common::DateTimeFormatter::MaxAsciiLength];
            const char* const end = formatter.writeAscii(bytes, dateTime);
            // writeAscii returns nullptr exactly when the locale is not numeric; the test requires
            // that and nothing else.
            QCOMPARE(end != nullptr, numeric);
            if (end)
                QCOMPARE(QLatin1StringView(bytes, end - bytes), expected);
            // The overload taking milliseconds since the epoch must give the same bytes as the one
            // taking a QDateTime.
            char* const fromNumber = formatter.writeAscii(bytes, dateTime.toMSecsSinceEpoch());
            QCOMPARE(fromNumber != nullptr, numeric);
            if (fromNumber)
                QCOMPARE(QLatin1StringView(bytes, fromNumber - bytes), expected);
        }
        // A year that a four-digit field cannot hold is left to QLocale.
        const QDateTime early(QDate(999, 5, 6), QTime(7, 8, 9), Qt::UTC);
        char bytes[common::DateTimeFormatter::MaxAsciiLength];
        // Both byte writers refuse the three-digit year, and text() still gives QLocale's form.
        QCOMPARE(formatter.writeAscii(bytes, early), nullptr);
        QCOMPARE(formatter.writeAscii(bytes, early.toMSecsSinceEpoch()), nullptr);
        QCOMPARE(formatter.text(early), system.toString(early.date(), common::DateFormat(system)) + u' '
                                            + system.toString(early.time(), common::TimeFormat(system)));
    }

    void parseRejectsOtherTexts_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        QTest::newRow("no such day") << "32.10.2021 08:00:05";
        QTest::newRow("no such hour") << "19.10.2021 25:00:00";
        QTest::newRow("another locale's form") << "10/19/2021 8:00:05 AM";
        QTest::newRow("trailing text") << "19.10.2021 08:00:05 x";
    }

    void parseRejectsOtherTexts()
    {
        QFETCH(QString, text);
        // The parser throws std::runtime_error with the rejected text quoted in the message;
        // returning normally fails the test.
        try {
            common::ParseDateTimeText(text, QLocale("pl_PL"));
            QFAIL("the text was accepted");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), "'" + text + "' nie jest poprawną datą i godziną");
        }
    }

    // RangeBoundText writes yyyy-MM-dd hh:mm:ss and FileTimeStamp writes yyyyMMdd_hhmmss, both on
    // a 24-hour clock.
    void stamps_data()
    {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<QString>("rangeBound");
        QTest::addColumn<QString>("fileStamp");

        QTest::newRow("morning") << QDateTime(QDate(2021, 10, 1), QTime(7, 30)) << "2021-10-01 07:30:00"
                                 << "20211001_073000";
        // 23:59:59.999 stays 23:59:59: the milliseconds are dropped, not rounded up into the next
        // day.
        QTest::newRow("24-hour clock") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999))
                                       << "1999-12-31 23:59:59" << "19991231_235959";
    }

    void stamps()
    {
        QFETCH(QDateTime, dateTime);
        QFETCH(QString, rangeBound);
        QFETCH(QString, fileStamp);
        QCOMPARE(common::RangeBoundText(dateTime), rangeBound);
        QCOMPARE(common::FileTimeStamp(dateTime), fileStamp);
    }

    // A work shorter than the period between two looks at the input still hears a cancel
    // asked as it starts, and a work started right after another looks at once.
    void cancelAskedAsAnAsideWorkStartsStopsIt()
    {
        common::Cancellation cancellation;
        // The input taker requests the cancel when it is called; runAside must call it before
        // starting the work, so the work never runs and Cancelled is thrown.
        cancellation.setInputTaker([&] { cancellation.request(); });
        bool ran = false;
        QVERIFY_THROWS_EXCEPTION(common::Cancelled, cancellation.runAside([&] { ran = true; }));
        QVERIFY(!ran);
    }

    void eachWorkTakesTheInputAtItsFirstCheckpoint()
    {
        common::Cancellation cancellation;
        int taken = 0;
        cancellation.setInputTaker([&] { ++taken; });
        // reset() starts a new work, so the checkpoint after it calls the taker again, two calls
        // in all.
        cancellation.checkpoint();
        cancellation.reset();
        cancellation.checkpoint();
        QCOMPARE(taken, 2);
    }
};

QTEST_GUILESS_MAIN(TestCommon)
#include "test_common.moc"
