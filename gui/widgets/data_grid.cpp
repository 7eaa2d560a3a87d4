/*
 * Shows a list of SQL records as a table. RecordTableModel holds the columns and the records and
 * turns each value into display text, check state, alignment and highlight; GridFilterModel sits
 * between it and the view, filtering by the boxes of the filter row and sorting on the raw values;
 * CellDelegate keeps numbers and dates left to right and draws the row lines; GridFooter paints
 * the summaries under their columns. Callers address rows by their index in the records list, so
 * focusRow, focusedRow, setValue and the signals map through the proxy. setColumns lays out the
 * filters, the widths and the footer that setRows and setSummaries then use.
 */
#include "gui/widgets/data_grid.h"

#include "core/data/truth_text.h"

#include "core/base/display_format.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>

namespace {

// Read by CellDelegate; Qt::UserRole itself carries the raw value for sorting.
const int leftToRightRole = Qt::UserRole + 1; // true for a number or a date

// Only these stored types count: a number held as a string does not, though the model also treats
// a formatted column as left to right.
bool isNumberOrDate(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// A null value gives an empty cell; dates and date-times take fixed day-first patterns whatever
// the format; a formatted value is formatted as a number only when it converts to double, else it
// shows its own text.
QString displayText(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        break;
    }
    if (!format.isEmpty()) {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (isNumber)
            return formatNumber(number, format);
    }
    return value.toString();
}

} // namespace

// Rows here are indexes in records, the numbering DataGrid's callers use; each cell reads the
// record's field named by its column.
class RecordTableModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    QList<GridColumn> columns;
    QList<QSqlRecord> records;

    // Both lists are replaced inside one reset, so attached views drop all their indexes; DataGrid
    // passes the current list back when it changes only the other one.
    void reset(const QList<GridColumn> &newColumns, const QList<QSqlRecord> &newRecords)
    {
        beginResetModel();
        columns = newColumns;
        records = newRecords;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(records.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }

    // Neither index is checked: both must be in range.
    QVariant value(int row, int column) const { return records[row].value(columns[column].field); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant raw = value(index.row(), index.column());
        // A check-box column reads its text through readsAsTrue, and its display text is
        // suppressed so that the box stands alone.
        if (columns[index.column()].checkBox) {
            if (role == Qt::CheckStateRole)
                return readsAsTrue(raw.toString()) ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole)
                return QVariant();
        }
        switch (role) {
        case Qt::DisplayRole:
            return displayText(raw, columns[index.column()].format);
        case Qt::UserRole: // sorting and filtering compare the values themselves
            return raw;
        case leftToRightRole:
            // A formatted column counts as a number even when its stored value is a string.
            return isNumberOrDate(raw) || !columns[index.column()].format.isEmpty();
        case Qt::BackgroundRole:
            return columns[index.column()].highlight.isValid() ? QVariant(columns[index.column()].highlight)
                                                               : QVariant();
        // A highlighted column is bold as well as coloured.
        case Qt::FontRole: {
            if (!columns[index.column()].highlight.isValid())
                return {};
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        case Qt::TextAlignmentRole: {
            // Dates align left like text, but still read left to right through leftToRightRole;
            // only the numeric types align right.
            const bool number
                = isNumberOrDate(raw) && raw.typeId() != QMetaType::QDate && raw.typeId() != QMetaType::QDateTime;
            return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        // Only editable check-box columns can be ticked; with no edit triggers in the view,
        // ticking is the one edit the grid takes.
        if (columns[index.column()].checkBox && columns[index.column()].editable)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // The model never stores the new state: it reports the click through checkEdited, and the
        // record keeps its value until the owner calls DataGrid::setValue; true tells the view the
        // edit was taken.
        if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        checkEdited(index.row(), columns[index.column()].name, value.toInt() == Qt::Checked);
        return true;
    }

    // Set by DataGrid to re-emit its own checkEdited signal.
    std::function<void(int, const QString &, bool)> checkEdited;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal header has texts; the vertical one is hidden by DataGrid.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns.size())
            return columns[section].header;
        return {};
    }
};

// A number or a date reads left to right in either direction ("-3,50", never
// "3,50-"), on the side the view puts it; the grids that show no grid get a
// one-pixel line under each cell.
class CellDelegate : public QStyledItemDelegate
{
public:
    // An empty line role draws no line, for a grid that shows its own.
    CellDelegate(std::optional<QPalette::ColorRole> line, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_line(line)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!m_line)
            return;
        painter->save();
        painter->setPen(option.palette.color(*m_line));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(leftToRightRole).toBool())
            return;
        // The alignment is first made absolute for the view's direction, then the direction forced
        // left to right: the text keeps the side a right-to-left view puts it on while its
        // characters read left to right.
        option->displayAlignment = QStyle::visualAlignment(option->direction, option->displayAlignment);
        option->direction = Qt::LeftToRight;
    }

private:
    std::optional<QPalette::ColorRole> m_line;
};

// The table, with the width its texts need open to the grid.
class GridView : public QTableView
{
public:
    using QTableView::QTableView;
    using QTableView::sizeHintForColumn;
};

// Filters on the per-column texts and sorts through the Qt::UserRole set by DataGrid.
class GridFilterModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QStringList filters; // one text per column; a row shows when each column contains its text

protected:
    // Columns are matched by position, case-insensitively, on their display text. Example: filters
    // { "", "12" } keep only rows whose second column shows "12" somewhere, such as "3120".
    bool filterAcceptsRow(int row, const QModelIndex &) const override
    {
        for (int column = 0; column < filters.size(); ++column) {
            if (filters[column].isEmpty())
                continue;
            // The proxy asks with source rows, so the text is read from the model before any
            // sorting.
            const QString shown = sourceModel()->index(row, column).data().toString();
            if (!shown.contains(filters[column], Qt::CaseInsensitive))
                return false;
        }
        return true;
    }
};

// The footer strip: each summary's text drawn under its column.
class GridFooter : public QWidget
{
public:
    GridFooter(QTableView *view, QWidget *parent)
        : QWidget(parent)
        , m_view(view)
    {
        // One text line high plus 8 pixels of padding; the width follows the layout.
        setFixedHeight(fontMetrics().height() + 8);
    }

    // Filled by DataGrid::updateFooter; columns are model column numbers.
    QList<QPair<int, QString>> texts; // column, text

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setLayoutDirection(Qt::LeftToRight); // "-3,50", never "3,50-"
        // The texts start where the view's cells start: after any row header and the frame.
        const int offset = m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        for (const auto &[column, text] : texts) {
            // sectionViewportPosition already follows horizontal scrolling, so the texts move with
            // their columns.
            const int x = offset + m_view->horizontalHeader()->sectionViewportPosition(column) + m_view->frameWidth();
            // Two pixels of margin inside the column on each side.
            const QRect cell(x + 2, 0, m_view->horizontalHeader()->sectionSize(column) - 4, height());
            // On the side the view puts its numbers, whatever the direction.
            painter.drawText(cell,
                int(QStyle::visualAlignment(m_view->layoutDirection(), Qt::AlignRight | Qt::AlignVCenter)
                    | Qt::AlignAbsolute),
                text);
        }
    }

private:
    QTableView *m_view;
};

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
    , m_view(new GridView(this))
    , m_model(new RecordTableModel(this))
    , m_proxy(new GridFilterModel(this))
    , m_footer(new GridFooter(m_view, this))
    , m_filterRow(new QWidget(this))
{
    m_proxy->setSourceModel(m_model);
    m_model->checkEdited
        = [this](int row, const QString &column, bool ticked) { emit checkEdited(row, column, ticked); };
    // Raw values are compared, so numbers and dates sort by value, not by their text.
    m_proxy->setSortRole(Qt::UserRole);
    m_view->setModel(m_proxy);
    // This delegate draws no line; setLines replaces it.
    m_view->setItemDelegate(new CellDelegate(std::nullopt, m_view));
    // No cell edits text; check boxes still toggle, through the model's setData.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(true);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Sorted by a click on a header, or by sortBy(); shown in their own order until then.
    m_view->setSortingEnabled(true);
    // Section -1 leaves no column marked as sorted.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Focus given to the grid goes to the table.
    setFocusProxy(m_view);
    m_view->viewport()->installEventFilter(this); // shares its width when it changes

    // As tall as a line edit, measured from a temporary one.
    m_filterRow->setFixedHeight(QLineEdit().sizeHint().height());
    m_filterRow->hide();
    m_footer->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    // Carries the record row, mapped back through the proxy, or -1.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this] { emit focusedRowChanged(focusedRow()); });
    // A column that never takes the focus hands it to the next one that does.
    connect(
        m_view->selectionModel(), &QItemSelectionModel::currentColumnChanged, this, [this](const QModelIndex &current) {
            const int columns = int(m_model->columns.size());
            // The proxy keeps the model's column order, so the view's column number indexes the
            // model's columns directly.
            if (!current.isValid() || m_model->columns[current.column()].focusable)
                return;
            // Steps wrap from the last column to the first and skip hidden ones; with no other
            // focusable column the focus stays. Example: three columns, column 2 not focusable:
            // columns 0, then 1, are tried.
            for (int step = 1; step < columns; ++step) {
                const int column = (current.column() + step) % columns;
                if (m_model->columns[column].focusable && !m_model->columns[column].hidden) {
                    m_view->setCurrentIndex(current.siblingAtColumn(column));
                    return;
                }
            }
        });
    // The footer and the filter boxes stand under and over their columns.
    const auto followColumns = [this] {
        m_footer->update();
        placeFilters();
    };
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, followColumns);
    // Wrapped texts take the lines their column's new width gives them.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        // Only rows that grow with their text re-measure, and only after a stretched column
        // changed.
        if (!m_fixedRowHeight && column < m_model->columns.size() && m_model->columns[column].stretch)
            m_view->resizeRowsToContents();
    });
    // Header geometry changes and horizontal scrolling move the columns too.
    connect(m_view->horizontalHeader(), &QHeaderView::geometriesChanged, this, followColumns);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, followColumns);
}

DataGrid::~DataGrid()
{
    // The view outlives this object's members while its children are deleted:
    // its signals must no longer reach them.
    m_view->horizontalHeader()->disconnect(this);
    m_view->horizontalScrollBar()->disconnect(this);
}

// Keeps the rows and replaces the columns, then builds one filter box per column, hidden ones
// included, so that the box and column indexes match.
void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->reset(columns, m_model->records);
    for (int i = 0; i < columns.size(); ++i)
        m_view->setColumnHidden(i, columns[i].hidden);
    applyColumnWidths();

    qDeleteAll(m_filters);
    m_filters.clear();
    for (int i = 0; i < columns.size(); ++i) {
        auto *filter = new QLineEdit(m_filterRow);
        // For example, column "cxGridDBTableView3UTIL" gets the box
        // "cxGridDBTableView3UTILFilter".
        filter->setObjectName(columns[i].name + QStringLiteral("Filter"));
        filter->setPlaceholderText(m_filterPrompt);
        filter->setVisible(!columns[i].hidden);
        filter->show();
        m_filters.append(filter);
        // Each change rebuilds the whole filter list from every box, then filters again.
        connect(filter, &QLineEdit::textChanged, this, [this] {
            auto *proxy = static_cast<GridFilterModel *>(m_proxy);
            proxy->filters.clear();
            for (const QLineEdit *box : std::as_const(m_filters))
                proxy->filters.append(box->text());
            // The record row before filtering, to tell whether the focus moved.
            const int focused = focusedRow();
            proxy->invalidate();
            // A focused row the filter hides leaves the focus to the first row
            // shown (none when none is): the window follows the row it sees.
            if (!m_view->currentIndex().isValid() && m_proxy->rowCount() > 0)
                moveFocus(Move::First); // said through the view's current row
            else if (focusedRow() != focused)
                emit focusedRowChanged(focusedRow());
            // Summaries count and sum only the rows shown, so they follow the filter.
            updateFooter();
        });
    }
}

void DataGrid::setSummaries(const QList<GridSummary> &summaries, bool footerVisible)
{
    m_summaries = summaries;
    m_footer->setVisible(footerVisible);
    updateFooter();
}

// Each box takes its column's on-screen position and width, so scrolling and resizing move it; a
// hidden column's section size is 0.
void DataGrid::placeFilters()
{
    const QHeaderView *header = m_view->horizontalHeader();
    const int offset
        = m_view->frameWidth() + (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
    for (int column = 0; column < m_filters.size(); ++column)
        m_filters[column]->setGeometry(
            offset + header->sectionViewportPosition(column), 0, header->sectionSize(column), m_filterRow->height());
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFilters();
}

// The stretched columns take the width left (their long texts wrapping);
// the others share it by content, or keep widths of their own.
void DataGrid::applyColumnWidths()
{
    QHeaderView *header = m_view->horizontalHeader();
    bool stretched = false;
    for (int i = 0; i < m_model->columns.size(); ++i) {
        // Stretch mode applies only when width is not shared; shared width leaves every column
        // Interactive and sizes them in shareWidthByContent.
        stretched = stretched || m_model->columns[i].stretch;
        header->setSectionResizeMode(
            i, m_model->columns[i].stretch && !m_shareWidth ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
    // The last section stretches only when no column asks to and width is not shared.
    header->setStretchLastSection(!stretched && !m_shareWidth);
    if (m_shareWidth) {
        shareWidthByContent();
        return;
    }
    for (int i = 0; i < m_model->columns.size(); ++i) {
        if (!m_model->columns[i].stretch) // its caption whole, rows or not
            header->resizeSection(i, std::max(header->sectionSize(i), header->sectionSizeHint(i)));
    }
}

// Each column gets what its header and its texts need, whole; the width left
// over goes to the stretched columns, or to all in proportion. Short of
// width, the columns of words give some up and wrap, while headers, numbers,
// dates and barcodes stay whole; shorter still, the grid scrolls rather than
// cut them.
void DataGrid::shareWidthByContent()
{
    QHeaderView *header = m_view->horizontalHeader();
    const int columns = int(m_model->columns.size());
    QList<int> needs(columns, 0);
    QList<int> floors(columns, 0);
    const int rows = std::min(m_proxy->rowCount(), 500); // enough to measure, bounded for long lists
    const QFontMetrics metrics = m_view->fontMetrics();
    // The cell's padding either side of its text (a delegate's), and a pixel each side for the lines.
    const int textMargins = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 2);
    for (int i = 0; i < columns; ++i) {
        if (m_model->columns[i].hidden)
            continue;
        // The floor starts at what the header needs.
        floors[i] = header->sectionSizeHint(i);
        for (int row = 0; row < rows; ++row) {
            const QString text = m_proxy->index(row, i).data().toString();
            // Only texts with no letter (numbers, dates, codes) raise the floor, since they must
            // not wrap; words only raise the need.
            if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }))
                floors[i] = std::max(floors[i], metrics.horizontalAdvance(text) + textMargins);
        }
        // The need is the floor or the view's content width, whichever is larger.
        needs[i] = std::max(floors[i], static_cast<GridView *>(m_view)->sizeHintForColumn(i));
    }
    const auto sum = [](const QList<int> &widths) { return std::accumulate(widths.cbegin(), widths.cend(), 0); };
    const int available = m_view->viewport()->width();
    const int total = sum(needs);
    // All columns hidden or without width: nothing to share.
    if (total == 0)
        return;
    int stretchedNeeds = 0;
    for (int i = 0; i < columns; ++i)
        stretchedNeeds += m_model->columns[i].stretch ? needs[i] : 0;
    QList<int> widths(columns, 0);
    // Example, nothing stretched: needs 100, 100, 100 and 400 available give an extra of 100, each
    // column 100 + 100 * 100 / 300 = 133, sum 399; the last gets the pixel left. With column 1
    // stretched it alone takes the 100.
    if (total <= available) {
        const int extra = available - total;
        for (int i = 0; i < columns; ++i)
            widths[i] = needs[i]
                + (stretchedNeeds > 0 ? (m_model->columns[i].stretch ? extra * needs[i] / stretchedNeeds : 0)
                                      : extra * needs[i] / total);
    } else {
        // Example: 300 available, needs 200, 200, floors 100, 50: spare 150 is shared by what each
        // lacks (100, 150) over 250, giving 160 and 140. Floors above the width leave spare 0,
        // floors only, and the view scrolls.
        const int floorTotal = sum(floors);
        const int spare = std::max(0, available - floorTotal);
        for (int i = 0; i < columns; ++i)
            widths[i] = floors[i] + (total > floorTotal ? (needs[i] - floors[i]) * spare / (total - floorTotal) : 0);
    }
    int last = -1;
    for (int i = 0; i < columns; ++i) {
        if (m_model->columns[i].hidden)
            continue;
        header->resizeSection(i, widths[i]);
        last = i;
    }
    // What rounding left goes to the last column, so that the grid is filled.
    if (last >= 0)
        header->resizeSection(last, header->sectionSize(last) + std::max(0, available - sum(widths)));
    if (!m_fixedRowHeight)
        m_view->resizeRowsToContents();
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Shared widths are worked out again whenever the visible width changes.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_shareWidth)
        shareWidthByContent();
    return QWidget::eventFilter(watched, event);
}

void DataGrid::setColumnsShareWidth(bool share)
{
    m_shareWidth = share;
    applyColumnWidths();
}

// Rows stop following their text: no wrapping and one fixed height; the minimum section size of 1
// lets very small heights take effect.
void DataGrid::setFixedRowHeight(int rowHeight, int headerHeight)
{
    m_fixedRowHeight = true;
    m_view->setWordWrap(false);
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_view->horizontalHeader()->setFixedHeight(headerHeight);
}

void DataGrid::setLines(Lines lines)
{
    // Both: the view's own grid and no delegate line; BetweenRows: a Mid line under each cell;
    // otherwise a Base-coloured one.
    m_view->setShowGrid(lines == Lines::Both);
    QAbstractItemDelegate *previous = m_view->itemDelegate();
    std::optional<QPalette::ColorRole> line;
    if (lines != Lines::Both)
        line = lines == Lines::BetweenRows ? QPalette::Mid : QPalette::Base;
    m_view->setItemDelegate(new CellDelegate(line, m_view));
    // Only a delegate this grid made, parented to the view, is deleted, once control returns to
    // the event loop.
    if (previous && previous->parent() == m_view)
        previous->deleteLater();
}

void DataGrid::setFilterRowVisible(bool visible)
{
    m_filterRow->setVisible(visible);
}

// Kept for the boxes a later setColumns builds.
void DataGrid::setFilterRowPrompt(const QString &text)
{
    m_filterPrompt = text;
    for (QLineEdit *box : std::as_const(m_filters))
        box->setPlaceholderText(text);
}

// The first column with that name; -1 when none.
int DataGrid::columnIndex(const QString &columnName) const
{
    for (int i = 0; i < m_model->columns.size(); ++i) {
        if (m_model->columns[i].name == columnName)
            return i;
    }
    return -1;
}

bool DataGrid::hasColumn(const QString &columnName) const
{
    return columnIndex(columnName) >= 0;
}

QString DataGrid::columnHeader(const QString &columnName) const
{
    const int column = columnIndex(columnName);
    return column < 0 ? QString() : m_model->columns[column].header;
}

void DataGrid::setColumnHeader(const QString &columnName, const QString &header)
{
    const int column = columnIndex(columnName);
    if (column < 0)
        return;
    m_model->columns[column].header = header;
    // The view repaints the header only on this signal; a shared-width grid also re-measures, as
    // the header may need another width.
    emit m_model->headerDataChanged(Qt::Horizontal, column, column);
    if (m_shareWidth)
        shareWidthByContent();
}

void DataGrid::sortBy(const QString &columnName, Qt::SortOrder order)
{
    // An unknown column name is ignored.
    if (const int column = columnIndex(columnName); column >= 0)
        m_view->sortByColumn(column, order);
}

void DataGrid::setRows(const QList<QSqlRecord> &rows)
{
    m_model->reset(m_model->columns, rows);
    // A reset forgets the columns' widths and modes: set again. Emptied, the
    // columns keep the widths their last rows gave them.
    applyColumnWidths();
    // Columns sized by content fit their new rows; stretched ones keep the width given.
    if (!m_shareWidth && !rows.isEmpty()) {
        for (int i = 0; i < m_model->columns.size(); ++i) {
            if (!m_model->columns[i].stretch)
                m_view->resizeColumnToContents(i);
        }
    }
    if (!m_fixedRowHeight)
        m_view->resizeRowsToContents();
    updateFooter();
    // Listeners hear the focused row after each new list, -1 when no cell is current.
    emit focusedRowChanged(focusedRow());
}

// The records in their stored order, not as sorted or filtered; focusedRow and setValue number
// rows in this list.
const QList<QSqlRecord> &DataGrid::rows() const
{
    return m_model->records;
}

void DataGrid::setValue(int row, const QString &field, const QVariant &value)
{
    // The row is not checked; the whole row is repainted and the summaries redone, as a check-box
    // or summed column may change.
    m_model->records[row].setValue(field, value);
    emit m_model->dataChanged(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    updateFooter();
}

// In the order the view shows, after sorting and filtering.
QList<QSqlRecord> DataGrid::rowsAsShown() const
{
    QList<QSqlRecord> shown;
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        shown.append(m_model->records.at(m_proxy->mapToSource(m_proxy->index(row, 0)).row()));
    return shown;
}

int DataGrid::rowCount() const
{
    return int(m_model->records.size());
}

double DataGrid::summary(int index) const
{
    const GridSummary &summary = m_summaries.at(index);
    // Count is the number of rows the filter leaves; any other kind sums the field over those
    // rows, a value that is not a number adding 0.
    if (summary.kind == GridSummary::Count)
        return double(m_proxy->rowCount());
    double sum = 0;
    for (const QSqlRecord &record : rowsAsShown())
        sum += record.value(summary.field).toDouble();
    return sum;
}

QString DataGrid::summaryText(int index) const
{
    return formatNumber(summary(index), m_summaries.at(index).format);
}

void DataGrid::updateFooter()
{
    m_footer->texts.clear();
    for (int i = 0; i < m_summaries.size(); ++i) {
        // A summary whose column is not in the grid is not drawn.
        if (const int column = columnIndex(m_summaries[i].column); column >= 0)
            m_footer->texts.append({ column, summaryText(i) });
    }
    m_footer->update();
}

int DataGrid::focusedRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_proxy->mapToSource(current).row() : -1;
}

void DataGrid::focusRow(int row)
{
    // Out-of-range rows clear the current cell.
    if (row < 0 || row >= rowCount()) {
        m_view->setCurrentIndex(QModelIndex());
        return;
    }
    int column = 0;
    // The first visible, focusable column; when none qualifies, the index is invalid and nothing
    // becomes current, as for a row the filter hides.
    while (column < m_model->columns.size() && (m_model->columns[column].hidden || !m_model->columns[column].focusable))
        ++column;
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(row, column));
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

void DataGrid::moveFocus(Move move)
{
    const int shown = m_proxy->rowCount();
    if (shown == 0)
        return;
    // Moves count in display order, from row 0 when nothing is current; the target is mapped back
    // to a record row for focusRow. Example: 5 rows shown, current 4, Next stays at 4.
    const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
    int target = 0;
    switch (move) {
    case Move::First:
        target = 0;
        break;
    case Move::Prior:
        target = std::max(0, current - 1);
        break;
    case Move::Next:
        target = std::min(shown - 1, current + 1);
        break;
    case Move::Last:
        target = shown - 1;
        break;
    }
    focusRow(m_proxy->mapToSource(m_proxy->index(target, 0)).row());
}

// A display row, after sorting and filtering, as the texts of its visible columns, a check-box
// column giving "[x]" or "[ ]".
QStringList DataGrid::displayedRow(int displayRow) const
{
    QStringList texts;
    for (int column = 0; column < m_model->columns.size(); ++column) {
        if (m_model->columns[column].hidden)
            continue;
        const QModelIndex index = m_proxy->index(displayRow, column);
        if (m_model->columns[column].checkBox)
            texts.append(
                index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("[x]") : QStringLiteral("[ ]"));
        else
            texts.append(index.data().toString());
    }
    return texts;
}
