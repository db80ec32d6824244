/*
 * Implements a text grid on a QTableView over a model that addresses the whole grid by (column,
 * row). Row 0 is held apart as the header row; data cells are either stored one by one in a hash
 * or, where none is stored, asked of a shared GridCellSource. At most one fixed row and one fixed
 * column are mapped onto the view's horizontal and vertical headers, so model rows and columns
 * start after them and data() and headerData() add the fixed counts back. Every shape change is a
 * model reset, after which the view reapplies its remembered column widths and header visibility.
 */
#include "history/StringGrid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextDocument>

namespace history {

namespace {

// Width of any column not given one; colWidth also returns it for columns out of range.
constexpr int DefaultColWidth = 64;
constexpr int DefaultRowHeight = 24;

// Column headers whose text, wider than its section, ends in "…". Qt's styles lose the
// header's elide mode on the way to the label, so the text is cut before it is drawn.
class ElidingHeader final : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    // The room is the label rectangle that the style carves out of a section of this size, not the
    // whole section width, so the cut text fits what the style draws.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        QStyleOptionHeader section = *option;
        section.rect = QRect(0, 0, sectionSize(logicalIndex), height());
        const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &section, this).width();
        option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, room);
    }
};

} // namespace

// A reset makes views drop every index; StringGrid listens for modelReset to reapply its widths.
void StringGridModel::changeShape(const std::function<void()>& change)
{
    beginResetModel();
    change();
    endResetModel();
}

void StringGridModel::setGridRowCount(int rows)
{
    // One row always remains beyond the fixed rows: with one fixed row, setGridRowCount(0) gives
    // 2, a header and one data row.
    changeShape([&] { m_rows = std::max(rows, m_fixedRows + 1); });
}

void StringGridModel::setGridColCount(int cols)
{
    changeShape([&] { m_cols = std::max(cols, m_fixedCols + 1); });
}

void StringGridModel::setFixedRows(int rows)
{
    changeShape([&] {
        // Clamped to 0..1, so setFixedRows(3) gives one fixed row; the row count then grows if
        // needed to keep a data row.
        m_fixedRows = std::clamp(rows, 0, 1);
        m_rows = std::max(m_rows, m_fixedRows + 1);
    });
}

void StringGridModel::setFixedCols(int cols)
{
    changeShape([&] {
        m_fixedCols = std::clamp(cols, 0, 1);
        m_cols = std::max(m_cols, m_fixedCols + 1);
    });
}

// Out-of-range addresses read empty. Row 0 always reads from the header hash, a stored text wins
// over the source, and with neither the cell is empty.
QString StringGridModel::cell(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_cols || row >= m_rows)
        return {};
    if (row == 0)
        return m_header.value(column);
    const auto stored = m_cells.constFind(key(column, row));
    if (stored != m_cells.constEnd())
        return *stored;
    return m_source ? m_source->cellText(column, row) : QString();
}

void StringGridModel::setCell(int column, int row, const QString& text)
{
    if (column < 0 || row < 0 || column >= m_cols || row >= m_rows)
        return;
    // An empty text without a source removes the entry, because a missing entry already reads
    // empty. With a source, the empty text is stored so that it hides the source's text.
    if (row == 0)
        m_header.insert(column, text);
    else if (text.isEmpty() && !m_source)
        m_cells.remove(key(column, row));
    else
        m_cells.insert(key(column, row), text);
    // The notice goes to wherever the cell is shown: with one fixed row and one fixed column, cell
    // (3, 0) is horizontal header section 2 and cell (3, 4) is model index (3, 2).
    if (row < m_fixedRows)
        emit headerDataChanged(Qt::Horizontal, column - m_fixedCols, column - m_fixedCols);
    else if (column < m_fixedCols)
        emit headerDataChanged(Qt::Vertical, row - m_fixedRows, row - m_fixedRows);
    else
        emit dataChanged(index(row - m_fixedRows, column - m_fixedCols), index(row - m_fixedRows, column - m_fixedCols));
}

void StringGridModel::setCellSource(std::shared_ptr<const GridCellSource> source)
{
    // The source replaces whatever the data rows held; the header row stays.
    changeShape([&] {
        m_source = std::move(source);
        m_cells.clear();
    });
}

void StringGridModel::clearDataCells()
{
    // With no source and no stored texts every data cell reads empty, while the header row and the
    // shape stay.
    setCellSource(nullptr);
}

int StringGridModel::rowCount(const QModelIndex& parent) const
{
    // Fixed rows are not model rows: 101 grid rows with one fixed row make 100 view rows. The
    // table is flat, so a valid parent has none.
    return parent.isValid() ? 0 : m_rows - m_fixedRows;
}

int StringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols - m_fixedCols;
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // The model index is shifted back to a grid address by the fixed counts.
    return cell(index.column() + m_fixedCols, index.row() + m_fixedRows);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The tool tip carries the same text, so a name cut by ElidingHeader can be read whole on
    // hover.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    QString text;
    // Without a fixed row or column, the matching header has no text.
    if (orientation == Qt::Horizontal)
        text = m_fixedRows ? cell(section + m_fixedCols, 0) : QString();
    else
        text = m_fixedCols ? cell(0, section + m_fixedRows) : QString();
    // A tool tip that looks like markup would be shown as HTML: it is converted as text.
    return role == Qt::ToolTipRole && !text.isEmpty() ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

StringGrid::StringGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(this)
{
    // Clickable as the table's own header is: a click selects the column.
    auto* header = new ElidingHeader(Qt::Horizontal, this);
    header->setSectionsClickable(true);
    setHorizontalHeader(header);
    setModel(&m_model);
    horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setHighlightSections(false);
    setWordWrap(false);
    // Stored widths are applied again after each reset, once the headers have rebuilt their
    // sections.
    connect(&m_model, &QAbstractItemModel::modelReset, this, &StringGrid::applyColumnWidths);
    // The corner above the fixed column shows the fixed column's own header text.
    m_corner = findChild<QAbstractButton*>();
    // The filter is installed only when a corner button was found.
    if (m_corner)
        m_corner->installEventFilter(this);
    // A name wider than its column ends in "…"; its tool tip tells it whole.
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Header visibility follows the model's fixed counts from the start; with none fixed, both
    // headers are hidden.
    applyColumnWidths();
}

void StringGrid::setColCount(int cols)
{
    // New columns get the default width, and a negative count keeps no widths. The model may still
    // raise its count above this size, to fixedCols + 1.
    m_colWidths.resize(std::max(cols, 0), DefaultColWidth);
    m_model.setGridColCount(cols);
}

void StringGrid::setFixedCols(int cols)
{
    m_model.setFixedCols(cols);
}

void StringGrid::setColWidth(int column, int width)
{
    if (column < 0 || column >= colCount())
        return;
    // The vector can be shorter than colCount: with a fixed column, setColCount(0) leaves 2
    // columns but no widths.
    if (m_colWidths.size() < colCount())
        m_colWidths.resize(colCount(), DefaultColWidth);
    m_colWidths[column] = width;
    // The fixed column is the vertical header, so its width is that header's fixed width; the
    // other columns shift by the fixed count to a section.
    if (column < m_model.fixedCols())
        verticalHeader()->setFixedWidth(width);
    else
        horizontalHeader()->resizeSection(column - m_model.fixedCols(), width);
}

int StringGrid::colWidth(int column) const
{
    return column >= 0 && column < m_colWidths.size() ? m_colWidths[column] : DefaultColWidth;
}

void StringGrid::applyColumnWidths()
{
    const int fixed = m_model.fixedCols();
    verticalHeader()->setVisible(fixed > 0);
    horizontalHeader()->setVisible(m_model.fixedRows() > 0);
    if (fixed > 0)
        verticalHeader()->setFixedWidth(colWidth(0));
    // Grid column minus the fixed count gives the header section.
    for (int column = fixed; column < colCount(); ++column)
        horizontalHeader()->resizeSection(column - fixed, colWidth(column));
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The scroll area watches its scroll bars too: only the corner is painted here.
    if (watched != m_corner || event->type() != QEvent::Paint || m_model.fixedRows() == 0 || m_model.fixedCols() == 0)
        return QTableView::eventFilter(watched, event);
    QWidget* corner = m_corner;
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.text = m_model.cell(0, 0);
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    QPainter painter(corner);
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    // Returning true keeps the button from painting over this.
    return true;
}

void ClearGrid(StringGrid& grid)
{
    // Only the data cells are cleared; the column widths and fixed counts are untouched.
    grid.cells().clearDataCells();
}

} // namespace history
