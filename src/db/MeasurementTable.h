#pragma once

#include "platform/sql/SqlError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace sql { class SqlQuery; }

namespace db {

enum class MeasurementRow { Oldest, Newest };

// Opens "SELECT * FROM " + table + " ORDER BY DT ASC|DESC LIMIT 1" and gives the row's DT,
// with the query left on that row. An empty table gives nothing and closes the query.
std::optional<QDateTime> OpenMeasurementRow(sql::SqlQuery& query, const QString& table, MeasurementRow which);

// Channel columns that table lacks, every one of them named for the operator, followed by
// consequence when one is given. The server answered: a fault of the table, not of the
// connection.
class MissingColumnsError : public sql::SqlError {
public:
    MissingColumnsError(const QString& table, const QStringList& columns, const QString& consequence = QString());
};

} // namespace db
