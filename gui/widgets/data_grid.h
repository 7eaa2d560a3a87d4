#pragma once

#include <QColor>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QWidget>

class QTableView;
class QSortFilterProxyModel;
class RecordTableModel;
class GridFooter;
class QLineEdit;

// A column of a grid: the field it shows, its header, and the display format of
// its numbers (dates and times show as day/month/year hours:minutes:seconds).
struct GridColumn
{
    QString name; // the column's own name
    QString header;
    QString field;
    QString format; // a number display format; empty: the value as text
    bool hidden = false;
    bool stretch = false; // takes the width left, its long texts wrapping
    bool checkBox = false; // a truth text shown as a check box, ticked when it begins with T or Y
    bool editable = false; // a check box the user may tick: reported by checkEdited
    bool focusable = true; // false: the focus moves to the next column instead
    QColor highlight; // when valid: the column in bold on this background
};

// A figure computed over the rows a grid shows (those its filter row lets
// through), shown in its footer under a column.
struct GridSummary
{
    enum Kind { Count, Sum };
    Kind kind = Count;
    QString field; // summed field (Sum)
    QString format; // display format of the figure
    QString column; // name of the column it stands under
};

// The one grid of the program: a read-only table over rows copied out of a query
// (or made by the program), in their own order, shown sorted by a column,
// with footer summaries, hidden columns, an optional filter row, and rows that
// grow in height with long text.
class DataGrid : public QWidget
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setColumns(const QList<GridColumn> &columns);
    void setSummaries(const QList<GridSummary> &summaries, bool footerVisible);
    void setFilterRowVisible(bool visible);
    // The columns share the grid's width by what they show, headers and texts
    // whole, so that every one stays in view when the width allows.
    void setColumnsShareWidth(bool share);
    // Every row, and the header, of this height in pixels; rows otherwise grow
    // with their text.
    void setFixedRowHeight(int rowHeight, int headerHeight);
    // Lines between the cells: both ways (the default), between rows only, or
    // none but a one-pixel gap between rows.
    enum class Lines { Both, BetweenRows, RowGap };
    void setLines(Lines lines);
    // The text shown in the filter row's empty boxes.
    void setFilterRowPrompt(const QString &text);
    QString filterRowPrompt() const { return m_filterPrompt; }

    // Column captions, by the column's name (for the language switch).
    bool hasColumn(const QString &columnName) const;
    QString columnHeader(const QString &columnName) const;
    void setColumnHeader(const QString &columnName, const QString &header);
    void sortBy(const QString &columnName, Qt::SortOrder order);

    void setRows(const QList<QSqlRecord> &rows);
    const QList<QSqlRecord> &rows() const;
    // The rows in the order the grid shows them (sorted, filtered).
    QList<QSqlRecord> rowsAsShown() const;
    // Changes one value of a row as it is shown (the window writes it to the database).
    void setValue(int row, const QString &field, const QVariant &value);
    int rowCount() const;

    // A summary's value (a number; 0 for a sum over no rows).
    double summary(int index) const;
    QString summaryText(int index) const;

    // The row in focus, as an index into rows(); -1 when none.
    int focusedRow() const;
    void focusRow(int row);

    // Moves the focus as a record navigator does, in the order shown.
    enum class Move { First, Prior, Next, Last };
    void moveFocus(Move move);

    QTableView *view() const { return m_view; }
    // The texts the grid shows, row by row in display order (for tests and printing).
    QStringList displayedRow(int displayRow) const;

signals:
    void focusedRowChanged(int row);
    // The user ticked or cleared an editable check box; the value is not changed
    // until the window says so with setValue().
    void checkEdited(int row, const QString &columnName, bool ticked);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumnWidths();
    void shareWidthByContent();
    void updateFooter();
    int columnIndex(const QString &columnName) const;
    void placeFilters();

    QTableView *m_view;
    RecordTableModel *m_model;
    QSortFilterProxyModel *m_proxy;
    GridFooter *m_footer;
    QWidget *m_filterRow;
    QList<QLineEdit *> m_filters;
    QList<GridSummary> m_summaries;
    QString m_filterPrompt;
    bool m_shareWidth = false;
    bool m_fixedRowHeight = false;
};
