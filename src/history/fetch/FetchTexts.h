#pragma once

#include "common/DateTimeText.h"
#include "common/ValueText.h"
#include "history/fetch/FetchResult.h"
#include "history/fetch/TextTable.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace db { struct ChannelTable; }

namespace history {

class MeasurementStore;

// The header rows of the measurement and the event table: "Data godzina", then per channel
// its name and "[!]" for the first count channels; the event table's five headers.
QStringList MeasurementHeader(const db::ChannelTable& channels, quint32 count);
QStringList EventHeader();

// A fetch's measurement rows as the measurement grid shows them and the data file holds
// them, formatted from the store: the header, then per row its date-time and per channel
// the value ("- " for NULL, else fixed-point with the channel's decimals) and the alarm
// marker ("- " for NULL). A fetch without rows has one blank data row.
class MeasurementTexts final : public TextTable {
public:
    // The names and decimals of the store's channels are taken from channels now.
    MeasurementTexts(std::shared_ptr<const MeasurementStore> store, const db::ChannelTable& channels);

    int rowCount() const override;
    int columnCount() const override;
    QString cellText(int column, int row) const override;
    bool appendAsciiCell(int column, int row, QByteArray& out) const override;
    bool appendAsciiRows(int firstRow, int endRow, const RowFrame& frame, QByteArray& out) const override;

private:
    std::shared_ptr<const MeasurementStore> m_store;
    QStringList m_header;
    std::vector<qint32> m_decimals; // DOT per channel, as at the fetch
    common::FixedPointFormat m_format;
    common::DateTimeFormatter m_dateTimes;
};

// A fetch's events as the event grid shows them and the events file holds them: the
// header, then per event its date-time ("- " for NULL) and its texts. A fetch without events
// has one blank data row.
class EventTexts final : public TextTable {
public:
    explicit EventTexts(std::shared_ptr<const EventRows> rows);

    int rowCount() const override;
    int columnCount() const override;
    QString cellText(int column, int row) const override;
    bool appendAsciiCell(int column, int row, QByteArray& out) const override;

private:
    const EventRow* event(int row) const;

    std::shared_ptr<const EventRows> m_rows;
    QStringList m_header;
    common::DateTimeFormatter m_dateTimes;
};

} // namespace history
