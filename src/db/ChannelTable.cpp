/*
 * Loads the channel settings of one database table into a ChannelTable and formats its fields and
 * thresholds for display. LoadChannelSettings runs a select on the table through the session's
 * shared query. It resolves the named columns to indexes once through SettingsColumns, then reads
 * each row into the next entry until Capacity is reached, and counts the rest in leftOut. Any
 * SqlError from resolving columns or reading a row is rethrown with the table name prefixed, and
 * for a row also its number and channel name. QueryCloser closes the query on every exit, a throw
 * included.
 */
#include "db/ChannelTable.h"

#include "common/ValueText.h"
#include "db/DatabaseSession.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlQuery.h"

#include <cmath>

namespace db {

namespace {

// The settings columns of one opened result, resolved to indexes once.
class SettingsColumns {
public:
    // Each column is looked up by name once per opened result, so the per-row reads only use
    // indexes.
    explicit SettingsColumns(const sql::SqlQuery& query)
        : name(query.fieldIndex(QStringLiteral("NAME"))),
          unit(query.fieldIndex(QStringLiteral("UNIT"))),
          position1(query.fieldIndex(QStringLiteral("POSITION_1"))),
          position2(query.fieldIndex(QStringLiteral("POSITION_2"))),
          a1Low(query.fieldIndex(QStringLiteral("A1_L"))),
          a1High(query.fieldIndex(QStringLiteral("A1_H"))),
          a1Hysteresis(query.fieldIndex(QStringLiteral("A1_HIS"))),
          a2Low(query.fieldIndex(QStringLiteral("A2_L"))),
          a2High(query.fieldIndex(QStringLiteral("A2_H"))),
          a2Hysteresis(query.fieldIndex(QStringLiteral("A2_HIS"))),
          colour(query.fieldIndex(QStringLiteral("CH_C"))),
          chT(query.fieldIndex(QStringLiteral("CH_T"))),
          chS(query.fieldIndex(QStringLiteral("CH_S"))),
          dot(query.fieldIndex(QStringLiteral("DOT"))),
          limitEnabled(query.fieldIndex(QStringLiteral("LIMIT_EN"))),
          limitLow(query.fieldIndex(QStringLiteral("LIMIT_LO"))),
          limitHigh(query.fieldIndex(QStringLiteral("LIMIT_HI")))
    {
    }

    // Reads the current row into entry i, column by column.
    void read(const sql::SqlQuery& query, ChannelTable& channels, quint32 i) const
    {
        // The four texts go through checkNotNull before being read; the numeric columns are read
        // without that check.
        channels.NAME[i] = requiredText(query, name);
        channels.UNIT[i] = requiredText(query, unit);
        channels.POSITION_1[i] = requiredText(query, position1);
        channels.POSITION_2[i] = requiredText(query, position2);
        channels.A1_L[i] = query.toFloat(a1Low);
        channels.A1_H[i] = query.toFloat(a1High);
        channels.A1_HIS[i] = query.toFloat(a1Hysteresis);
        channels.A2_L[i] = query.toFloat(a2Low);
        channels.A2_H[i] = query.toFloat(a2High);
        channels.A2_HIS[i] = query.toFloat(a2Hysteresis);
        channels.CH_C[i] = query.toInt(colour);
        channels.CH_T[i] = query.toInt(chT);
        channels.CH_S[i] = query.toInt(chS);
        channels.DOT[i] = query.toInt(dot);
        // Of all the columns, only LIMIT_EN is read as a double and truncated, so a fractional
        // value is accepted rather than passed to toInt.
        channels.LIMIT_EN[i] = truncatedInt(query, limitEnabled);
        channels.LIMIT_LO[i] = query.toFloat(limitLow);
        channels.LIMIT_HI[i] = query.toFloat(limitHigh);
    }

    // Where the current row stands, for an error: its number in the result from 1 and, when
    // it has one, the channel's name.
    QString rowPlace(const sql::SqlQuery& query, const QString& table, quint32 row) const
    {
        QString place = QStringLiteral("Tabela %1, wiersz %2").arg(table).arg(row);
        if (!query.isNull(name))
            place += QStringLiteral(" (kanał %1)").arg(query.text(name));
        return place;
    }

private:
    static QString requiredText(const sql::SqlQuery& query, int index)
    {
        query.checkNotNull(index);
        return query.text(index);
    }

    // The number truncated toward zero; a value outside the 32-bit range is an error,
    // not an undefined conversion.
    static qint32 truncatedInt(const sql::SqlQuery& query, int index)
    {
        // For example, 2.9 gives 2 and -2.9 gives -2, while 3e9 is above 2147483647 and throws
        // with the column's name and text.
        const double truncated = std::trunc(query.toDouble(index));
        if (truncated < -2147483648.0 || truncated > 2147483647.0)
            throw sql::SqlError(QStringLiteral("Kolumna '%1': '%2' nie jest poprawną liczbą całkowitą")
                                    .arg(query.fieldName(index), query.text(index)));
        return qint32(truncated);
    }

    int name, unit, position1, position2;
    int a1Low, a1High, a1Hysteresis, a2Low, a2High, a2Hysteresis;
    int colour, chT, chS, dot, limitEnabled, limitLow, limitHigh;
};

} // namespace

QString FieldText(const QString& text)
{
    return text == NoText ? QStringLiteral("-") : text;
}

QString ThresholdText(float threshold, qint32 dot, const common::FixedPointFormat& format)
{
    return threshold == ThresholdUnset ? QStringLiteral("-") : format.text(threshold, dot);
}

void LoadChannelSettings(DatabaseSession& session, const QString& table, ChannelTable& channels)
{
    if (!session.connected())
        throw sql::SqlError("Brak połączenia z bazą danych", sql::SqlError::Cause::Connection);

    sql::SqlQuery& query = session.query();
    query.setSql(QStringLiteral("SELECT *from ") + table);
    query.open();
    const sql::QueryCloser closer(query);
    // The counts are reset before the eof check, so an empty table yields count 0. Entries at or
    // beyond count keep whatever they held before.
    channels.count = 0;
    channels.leftOut = 0;
    if (query.eof())
        return;

    // An error names the table, and the row and channel when it is a value's: the operator
    // must find the cell to mend it.
    const auto located = [&](const QString& place, const sql::SqlError& error) {
        return sql::SqlError(place + QStringLiteral(": ") + QString::fromUtf8(error.what()), error.cause());
    };
    // This runs only once a row exists, inside a lambda called at once, so that a lookup failure
    // is rewrapped with just the table name; no row is in question yet.
    const SettingsColumns columns = [&] {
        try {
            return SettingsColumns(query);
        } catch (const sql::SqlError& error) {
            throw located(QStringLiteral("Tabela ") + table, error);
        }
    }();
    for (; !query.eof(); query.next()) {
        if (channels.count < ChannelTable::Capacity) {
            try {
                // The entry index is the current count, and count grows only after a whole row
                // reads. So an error on the third stored row reports "wiersz 3", and the earlier
                // rows stay counted.
                columns.read(query, channels, channels.count);
            } catch (const sql::SqlError& error) {
                throw located(columns.rowPlace(query, table, channels.count + 1), error);
            }
            ++channels.count;
        } else {
            // Rows past Capacity are still stepped through but not read, so leftOut tells how many
            // were dropped.
            ++channels.leftOut;
        }
    }
}

} // namespace db
