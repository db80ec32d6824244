#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace history {

// A table of texts as the program shows and saves it, addressed as (column, row): row 0 is
// the header, the data rows follow. A table of 10,000 rows and 3,601 columns is formatted
// cell by cell as it is shown or saved, never held as strings.
class TextTable {
public:
    virtual ~TextTable() = default;

    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString cellText(int column, int row) const = 0;

    // For writers of millions of cells: appends the cell's text as bytes and returns true
    // when it is a number, a marker or a date-time in ASCII (a text that a file format need
    // not escape); false (and nothing appended) otherwise.
    virtual bool appendAsciiCell(int column, int row, QByteArray& out) const
    {
        Q_UNUSED(column) Q_UNUSED(row) Q_UNUSED(out)
        return false;
    }
    // For writers of whole tables: the data rows [firstRow, endRow) appended to out, each row
    // as the texts of its cells, each between frame.prefix and frame.suffix (each at most
    // MaxFrameBytes), and frame.rowEnd. The first cell is written by frame.firstCell where
    // the table cannot give it as ASCII. Returns true when the table gives every other text
    // as a number or marker in ASCII (texts that a file format need not escape); false (and
    // nothing appended) otherwise. Safe to call from several threads at once.
    static constexpr qsizetype MaxFrameBytes = 4;
    struct RowFrame {
        QByteArrayView prefix;
        QByteArrayView suffix;
        QByteArrayView rowEnd;
        std::function<void(int row, QByteArray& out)> firstCell;
    };
    virtual bool appendAsciiRows(int firstRow, int endRow, const RowFrame& frame, QByteArray& out) const
    {
        Q_UNUSED(firstRow) Q_UNUSED(endRow) Q_UNUSED(frame) Q_UNUSED(out)
        return false;
    }
};

} // namespace history
