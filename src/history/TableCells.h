#pragma once

#include "history/StringGrid.h"
#include "history/fetch/TextTable.h"

#include <memory>

namespace history {

// A grid's data rows shown from a table of texts, cell for cell.
class TableCells final : public GridCellSource {
public:
    explicit TableCells(std::shared_ptr<const TextTable> table)
        : m_table(std::move(table))
    {
    }

    QString cellText(int column, int row) const override { return m_table->cellText(column, row); }

private:
    std::shared_ptr<const TextTable> m_table;
};

} // namespace history
