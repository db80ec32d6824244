/*
 * Streams the events of a range from a borrowed SQL query into EventRows for the event grid.
 * open() sets the statement, opens it streamed and looks up the five column indexes once. read()
 * then walks the cursor to its end, turning each row into an optional time in milliseconds and
 * four texts, and closes the query. Call them in that order. The destructor closes the query
 * again, so a sweep cut short by an exception still leaves it closed.
 */
#include "history/fetch/EventFetch.h"

#include "db/Contract.h"
#include "history/fetch/HistoryQueries.h"
#include "platform/sql/SqlQuery.h"

#include <QHash>

namespace history {

namespace {

// The enumerators index m_columns, in the order in which open() fills it.
enum Column { Time, Type, Device, Value, Description };

// The event table holds no NULL; if one comes anyway it reads like a NULL measurement.
const QString NullText = QStringLiteral("- ");

} // namespace

EventFetch::EventFetch(sql::SqlQuery& query)
    : m_query(query)
{
}

EventFetch::~EventFetch()
{
    m_query.close();
}

void EventFetch::open(const QString& table, const QString& from, const QString& to)
{
    m_query.setSql(EventQueryText(table, from, to));
    m_query.open(sql::ResultMode::Streamed);
    // The order here must match Column, since read() looks every column up through it.
    m_columns = {m_query.fieldIndex(db::contract::DateTimeColumn), m_query.fieldIndex(QStringLiteral("TYPE")),
                 m_query.fieldIndex(QStringLiteral("NAME")), m_query.fieldIndex(QStringLiteral("VAL")),
                 m_query.fieldIndex(QStringLiteral("DESCRIPTION"))};
}

void EventFetch::read(const std::function<void()>& beforeRow, EventRows& rows)
{
    const auto text = [this](Column column) {
        const int index = m_columns[column];
        // A NULL cell gives NullText instead of a converted empty value.
        return m_query.isNull(index) ? NullText : m_query.text(index);
    };
    // Devices and descriptions come from short lists: each distinct one is held once and
    // shared by the rows that show it.
    QHash<QByteArray, QString> sharedTexts;
    // The raw bytes are the key. A hit is found through a non-copying view of the bytes, so only a
    // new text copies its bytes and decodes them. The returned QString shares its data with the
    // hash entry.
    const auto sharedText = [&](Column column) {
        const int index = m_columns[column];
        if (m_query.isNull(index))
            return NullText;
        const QByteArrayView raw = m_query.raw(index);
        if (const auto known = sharedTexts.constFind(QByteArray::fromRawData(raw.data(), raw.size()));
            known != sharedTexts.cend())
            return *known;
        return *sharedTexts.insert(raw.toByteArray(), m_query.text(index));
    };
    for (; !m_query.eof(); m_query.next()) {
        beforeRow();
        const int time = m_columns[Time];
        // A NULL time stays nullopt and is shown later as NullText.
        const std::optional<qint64> when = m_query.isNull(time) ? std::nullopt
                                                                : std::optional(m_query.toDateTime(time).toMSecsSinceEpoch());
        const int type = m_columns[Type];
        // A raw "0" gives the first fixed text; any other non-NULL value, such as "1", gives the
        // second.
        const QString typeText = m_query.isNull(type) ? NullText
                                 : m_query.raw(type) == "0" ? QStringLiteral("WYDARZENIE")
                                                            : QStringLiteral("ALARM");
        rows.push_back({when, {typeText, sharedText(Device), text(Value), sharedText(Description)}});
    }
    // An exception from beforeRow or the query skips this close; the destructor closes the query
    // then.
    m_query.close();
}

} // namespace history
