/*
 * Holds one surface's points as rows of text behind a two-column Qt item model, so the grid shows
 * exactly what the table holds. Typed values pass through setData into storeText, which rewrites
 * readable numbers with five decimals and keeps anything else as typed. The row commands wrap each
 * change in the matching begin and end calls so attached views follow; setTable and clearAll fall
 * back on Airfoil::emptyTable for an empty table and deleteRow refuses the last row. stepFrom and
 * CoordinateValidator are static helpers for the grid's arrow keys and its cell box.
 */
#include "airfoil/CoordinateTableModel.h"

#include <cmath>

CoordinateTableModel::CoordinateTableModel(QObject* parent) : QAbstractTableModel(parent), m_rows(Airfoil::emptyTable())
{
}

void CoordinateTableModel::setTable(const AirfoilTable& table)
{
    beginResetModel();
    m_rows = table.isEmpty() ? Airfoil::emptyTable() : table;
    endResetModel();
}

int CoordinateTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CoordinateTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CoordinateTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AirfoilRow& r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Both roles give the stored text itself, so editing starts from exactly what is shown.
        return index.column() == 0 ? r.x : r.y;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant CoordinateTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section == 0 ? QStringLiteral("X") : QStringLiteral("Y");
    // Row headers count from 1 while rows count from 0.
    return section + 1;
}

Qt::ItemFlags CoordinateTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool CoordinateTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Rows at or past the end are refused, so a stale index changes nothing.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    AirfoilRow& r = m_rows[index.row()];
    QString& cell = index.column() == 0 ? r.x : r.y;
    const QString typed = value.toString();
    if (typed == cell)
        return true;
    cell = storeText(typed);
    // Only the one changed cell is reported to the views.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void CoordinateTableModel::addRow()
{
    const int at = int(m_rows.size());
    beginInsertRows(QModelIndex(), at, at);
    m_rows.append(AirfoilRow{});
    endInsertRows();
}

bool CoordinateTableModel::insertRowBefore(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, AirfoilRow{});
    endInsertRows();
    return true;
}

bool CoordinateTableModel::deleteRow(int row)
{
    // An out-of-range row and the only remaining row both return false with the table untouched.
    if (row < 0 || row >= m_rows.size() || m_rows.size() <= 1)
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    return true;
}

void CoordinateTableModel::clearAll()
{
    setTable(Airfoil::emptyTable());
}

QString CoordinateTableModel::storeText(const QString& typed)
{
    double v = 0;
    if (!Airfoil::readNumber(typed, &v))
        return typed;
    // Example: "0.1" becomes "0.10000", and "-0.000004" becomes "-0.00000", which the next step
    // turns into "0.00000".
    QString text = QString::number(v, 'f', 5);
    // A value that rounds to zero is zero, without a sign.
    if (text == QLatin1String("-0.00000"))
        text.remove(0, 1);
    return text;
}

CoordinateTableModel::Cell CoordinateTableModel::stepFrom(Cell from, Step step, int rowCount)
{
    // With no rows there is nowhere to go, so the cell stays where it is.
    if (rowCount <= 0)
        return from;
    Cell to = from;
    if (step == Step::Down) {
        // Example with rowCount 3: Down from (2, 1) wraps to (0, 0), since any column other than 0
        // wraps to X.
        if (from.row + 1 < rowCount) {
            ++to.row;
        } else {
            to.row = 0;
            to.column = from.column == 0 ? 1 : 0;
        }
    } else {
        if (from.row > 0) {
            --to.row;
        } else {
            to.row = rowCount - 1;
            to.column = from.column == 0 ? 1 : 0;
        }
    }
    return to;
}

bool CoordinateValidator::isAllowed(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The range '.' to '9' covers '.', '/' and the digits; '-' passes only as the first
        // character.
        const bool allowed = (c >= QLatin1Char('.') && c <= QLatin1Char('9')) || (c == QLatin1Char('-') && i == 0);
        if (!allowed)
            return false;
    }
    return true;
}

QValidator::State CoordinateValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    // Never Intermediate: text with a forbidden character is refused outright, and anything else,
    // empty included, is acceptable.
    return isAllowed(input) ? Acceptable : Invalid;
}
