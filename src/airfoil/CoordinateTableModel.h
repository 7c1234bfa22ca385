#pragma once
#include "airfoil/Airfoil.h"

#include <QAbstractTableModel>
#include <QValidator>

// One coordinate table (upper or lower surface) as a two-column item model
// with the headers "X" and "Y". Cells stay text; a value typed into a cell
// is stored with five decimals, so a table reads the same however it was
// typed.
class CoordinateTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CoordinateTableModel(QObject* parent = nullptr);

    // Replaces the rows (a table without rows gets one empty row, since the
    // grid always shows at least one).
    void setTable(const AirfoilTable& table);
    const AirfoilTable& table() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Stores typed text as storeText() gives it. Text equal to the cell's
    // leaves the cell alone: looking at a cell does not round it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The row commands of the grid's pop-up menu. Rows are point rows
    // counted from 0; a row outside the table changes nothing.
    void addRow();
    bool insertRowBefore(int row);
    // The last remaining row is never removed: the grid keeps one row.
    bool deleteRow(int row);
    void clearAll();

    // A typed value as the cell keeps it: a number with five decimals
    // ("0.00000"), anything else unchanged, empty stays empty.
    static QString storeText(const QString& typed);

    // Where the Up and Down keys go from a cell: down the column and on to
    // the top of the next one (after Y comes X again); up the column and on
    // to the bottom of the previous one.
    enum class Step { Up, Down };
    struct Cell {
        int row = 0;
        int column = 0;
        bool operator==(const Cell& o) const { return row == o.row && column == o.column; }
    };
    static Cell stepFrom(Cell from, Step step, int rowCount);

private:
    AirfoilTable m_rows;
};

// What may be typed into a cell: digits, "." and "/", and one minus sign in
// front, so that lower-surface values can be typed.
class CoordinateValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    static bool isAllowed(const QString& text);
};
