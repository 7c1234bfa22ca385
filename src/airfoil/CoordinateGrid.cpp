/*
 * Shows one CoordinateTableModel as an editable two-column grid whose cells are edited in a line
 * box limited by CoordinateValidator. The delegate watches the box's keys and turns plain Up and
 * Down into stepRequested; the grid answers by storing the cell, asking
 * CoordinateTableModel::stepFrom for the next cell and opening a box there, so the arrow keys walk
 * the table without leaving edit mode. The four row actions belong to the grid, are shown in its
 * pop-up menu and handed out through the getters, and each stores an open edit before the model's
 * rows change.
 */
#include "airfoil/CoordinateGrid.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

QWidget* CoordinateDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QLineEdit(parent);
    box->setFrame(false);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setValidator(new CoordinateValidator(box));
    return box;
}

bool CoordinateDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keypad arrows carry KeypadModifier, so both plain and keypad Up/Down step; with Shift,
        // Ctrl or Alt held the key goes on to the base filter.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                emit stepRequested(qobject_cast<QWidget*>(watched),
                                   key->key() == Qt::Key_Up ? CoordinateTableModel::Step::Up
                                                            : CoordinateTableModel::Step::Down);
                // Consuming the key keeps the box open until the grid closes it in step().
                return true;
            }
        }
    }
    // Enter stores and ends, Escape ends without storing, Tab stores and
    // goes on to the next cell, leaving the box stores.
    return QStyledItemDelegate::eventFilter(watched, event);
}

CoordinateGrid::CoordinateGrid(QWidget* parent) : QTableView(parent)
{
    auto* delegate = new CoordinateDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &CoordinateDelegate::stepRequested, this, &CoordinateGrid::step);
    // AnyKeyPressed lets typing on a selected cell start editing it at once.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows get a fixed height of the font plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    m_addRow = new QAction(QStringLiteral("Add Row"), this);
    m_insertRow = new QAction(QStringLiteral("Insert Row"), this);
    m_deleteRow = new QAction(QStringLiteral("Delete Row"), this);
    m_clearAll = new QAction(QStringLiteral("Clear All"), this);
    connect(m_addRow, &QAction::triggered, this, [this] {
        if (!m_model)
            return;
        // Any text still in an open box is stored before the rows change, as each row command here
        // does.
        finishEditing();
        m_model->addRow();
        // With no current cell column() is -1, so qMax puts the cursor in column 0 of the new last
        // row; otherwise the column is kept.
        setCurrentIndex(m_model->index(m_model->rowCount() - 1, qMax(currentIndex().column(), 0)));
    });
    connect(m_insertRow, &QAction::triggered, this, [this] {
        if (!m_model)
            return;
        finishEditing();
        const QModelIndex at = currentIndex();
        // With no current cell the row is -1 and the model refuses it; on success the same row
        // number now names the new empty row.
        if (m_model->insertRowBefore(at.row()))
            setCurrentIndex(m_model->index(at.row(), at.column()));
    });
    connect(m_deleteRow, &QAction::triggered, this, [this] {
        if (!m_model)
            return;
        finishEditing();
        // The model refuses an invalid row and the table's last remaining row.
        m_model->deleteRow(currentIndex().row());
    });
    connect(m_clearAll, &QAction::triggered, this, [this] {
        if (!m_model)
            return;
        finishEditing();
        m_model->clearAll();
        // The model reset drops the current index, so the cursor is put back on the first cell.
        setCurrentIndex(m_model->index(0, 0));
    });
}

void CoordinateGrid::setCoordinateModel(CoordinateTableModel* model)
{
    // The pointer is kept for the row commands and step(); setModel does not make the grid the
    // model's owner.
    m_model = model;
    setModel(model);
}

void CoordinateGrid::finishEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // Commit comes before close, since closing with NoHint alone does not store the typed text.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void CoordinateGrid::contextMenuEvent(QContextMenuEvent* e)
{
    // A right click on a cell makes it current first, because the row commands act on the current
    // row; a click off the cells keeps the current one.
    const QModelIndex at = indexAt(e->pos());
    if (at.isValid())
        setCurrentIndex(at);
    QMenu menu(this);
    menu.addAction(m_addRow);
    menu.addAction(m_insertRow);
    menu.addAction(m_deleteRow);
    menu.addAction(m_clearAll);
    menu.exec(e->globalPos());
}

// Example with 3 rows: Down from row 2 in X goes to row 0 in Y; Up from row 0 in X goes to row 2
// in Y. The start cell is read before the box closes.
void CoordinateGrid::step(QWidget* editor, CoordinateTableModel::Step step)
{
    if (!m_model || !editor)
        return;
    const QModelIndex from = currentIndex();
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    const CoordinateTableModel::Cell next =
        CoordinateTableModel::stepFrom({from.row(), from.column()}, step, m_model->rowCount());
    const QModelIndex to = m_model->index(next.row, next.column);
    setCurrentIndex(to);
    scrollTo(to);
    // Opens the next box right away, so editing goes on without another key.
    edit(to);
}
