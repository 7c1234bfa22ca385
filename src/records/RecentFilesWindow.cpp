/*
 * Assembles the Recent Files window: the records go into the model, the table shows only their
 * paths, and a hover tracker drives the notes pop-up. Mouse moves on the table's viewport reach
 * eventFilter, which selects the row under the pointer and reports it to the tracker. The
 * tracker's delayed showPopup fills and places the pop-up. A click or activation resets the
 * tracker, stores the placement, closes the window and then emits fileChosen.
 */
#include "records/RecentFilesWindow.h"

#include "records/FileRecordStore.h"
#include "records/NotesHoverTracker.h"
#include "records/NotesPopup.h"
#include "records/RecentFilesModel.h"
#include "records/WindowSettings.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("Settings");
const QString Prefix = QStringLiteral("RecentFiles");
}

RecentFilesWindow::RecentFilesWindow(const QString& recordsFile, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("RecentFilesWindow"));
    setWindowTitle(QStringLiteral("Recent Files"));

    m_model = new RecentFilesModel(this);
    // records() also collects the unreadable lines into m_problems.
    m_model->setRecords(FileRecordStore(recordsFile).records(&m_problems));

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("recentFilesTable"));
    m_table->setModel(m_model);
    // Only the paths show; the notes come in the pop-up.
    m_table->setColumnHidden(1, true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideMiddle);
    // Tracking delivers moves without a button pressed; they arrive at the viewport, which is why
    // the filter is installed there.
    m_table->setMouseTracking(true);
    m_table->viewport()->installEventFilter(this);
    // Each row is six pixels taller than one line of the table's font.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);

    m_popup = new NotesPopup(this);
    m_tracker = new NotesHoverTracker(this);
    connect(m_tracker, &NotesHoverTracker::hidePopup, m_popup, &QWidget::hide);
    connect(m_tracker, &NotesHoverTracker::showPopup, this, [this](int row, const QPoint& pos) {
        // The text is looked up only when the delay has run out, from the row the tracker reports.
        m_popup->setText(m_model->popupText(row));
        m_popup->showAt(pos);
    });
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { rowClicked(i.row()); });
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex& i) { rowClicked(i.row()); });

    // 66, 66, 640 by 480 pixels is used for any missing key; true also restores a minimised or
    // maximised state.
    WindowSettings::restore(this, Section, Prefix, QRect(66, 66, 640, 480), true);
}

RecentFilesWindow::~RecentFilesWindow() = default;

bool RecentFilesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const auto* e = static_cast<QMouseEvent*>(event);
            const QPoint pos = e->position().toPoint();
            // Off the rows, indexAt gives an invalid index whose row is -1, which tells the
            // tracker the pointer is over no row.
            const int row = m_table->indexAt(pos).row();
            // The row under the pointer is the selected one.
            if (row >= 0 && row != m_table->currentIndex().row())
                m_table->selectRow(row);
            m_tracker->pointerAt(row, e->globalPosition().toPoint());
        } else if (event->type() == QEvent::Leave) {
            m_tracker->pointerLeft();
        }
    }
    // The event is always passed on, never consumed here.
    return QWidget::eventFilter(watched, event);
}

void RecentFilesWindow::rowClicked(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QString path = m_model->record(row).path;
    // Cancels a pending pop-up and hides a visible one before the window goes.
    m_tracker->reset();
    // Stored while the window is still visible, because WindowSettings::store skips the geometry
    // of a hidden window.
    storePlacement();
    close();
    // Emitted after close, so receivers get the path with the window already closed.
    emit fileChosen(path);
}

void RecentFilesWindow::storePlacement()
{
    WindowSettings::store(this, Section, Prefix, true);
}

void RecentFilesWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    storePlacement();
}

void RecentFilesWindow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    storePlacement();
}

void RecentFilesWindow::closeEvent(QCloseEvent* e)
{
    // Stored before the base handler runs, for the same visibility reason.
    storePlacement();
    m_tracker->reset();
    QWidget::closeEvent(e);
}

void RecentFilesWindow::hideEvent(QHideEvent* e)
{
    // Hiding by any route also cancels or hides the pop-up.
    m_tracker->reset();
    QWidget::hideEvent(e);
}
