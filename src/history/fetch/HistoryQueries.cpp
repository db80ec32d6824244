/*
 * Builds the SQL text for a range of a table by pasting the table name and both bound texts into
 * the statement, both bounds inclusive through RangeCondition. CountRows runs the count statement,
 * reads column 0 and closes the query through QueryCloser on every exit, including a throw.
 */
#include "history/fetch/HistoryQueries.h"

#include "platform/sql/SqlQuery.h"

namespace history {

namespace {

QString RangeCondition(const QString& from, const QString& to)
{
    return QStringLiteral("(DT >= '") + from + QStringLiteral("' AND DT <= '") + to + QStringLiteral("')");
}

} // namespace

QString MeasurementQueryText(const QString& table, const QString& from, const QString& to)
{
    return QStringLiteral("SELECT *from ") + table + QStringLiteral(" WHERE ") + RangeCondition(from, to)
           + QStringLiteral(" ORDER BY DT ASC;");
}

QString EventQueryText(const QString& table, const QString& from, const QString& to)
{
    return QStringLiteral("SELECT *from ") + table + QStringLiteral(" WHERE ") + RangeCondition(from, to)
           + QStringLiteral("ORDER BY DT ASC;");
}

QString RowCountQueryText(const QString& table, const QString& from, const QString& to)
{
    return QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + RangeCondition(from, to);
}

qint64 CountRows(sql::SqlQuery& query, const QString& table, const QString& from, const QString& to)
{
    const sql::QueryCloser closer(query);
    query.setSql(RowCountQueryText(table, from, to));
    query.open();
    // An empty result gives 0. The count is read as a double, truncated, and any negative value is
    // raised to 0.
    return query.eof() ? 0 : std::max<qint64>(qint64(query.toDouble(0)), 0);
}

} // namespace history
