#pragma once
#include "airfoil/CoordinateTableModel.h"

#include <QStyledItemDelegate>
#include <QTableView>

class QAction;

// Edits a cell in place: a frameless box that takes what CoordinateValidator
// allows. Up and Down store the cell and go on editing the next one.
class CoordinateDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

signals:
    void stepRequested(QWidget* editor, CoordinateTableModel::Step step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// One coordinate table on the Edit tab, with its pop-up menu of row
// commands (Add Row, Insert Row, Delete Row, Clear All).
class CoordinateGrid : public QTableView {
    Q_OBJECT
public:
    explicit CoordinateGrid(QWidget* parent = nullptr);

    void setCoordinateModel(CoordinateTableModel* model);
    CoordinateTableModel* coordinateModel() const { return m_model; }

    // Stores the text of a cell being edited and closes its box.
    void finishEditing();
    // The row commands act on the current row.
    QAction* addRowAction() const { return m_addRow; }
    QAction* insertRowAction() const { return m_insertRow; }
    QAction* deleteRowAction() const { return m_deleteRow; }
    QAction* clearAllAction() const { return m_clearAll; }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void step(QWidget* editor, CoordinateTableModel::Step step);

    CoordinateTableModel* m_model = nullptr;
    QAction* m_addRow = nullptr;
    QAction* m_insertRow = nullptr;
    QAction* m_deleteRow = nullptr;
    QAction* m_clearAll = nullptr;
};
