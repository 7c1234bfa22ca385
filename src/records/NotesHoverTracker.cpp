/*
 * Turns pointer-over-row reports into a delayed showPopup and an immediate hidePopup. A
 * single-shot timer starts when the pointer enters a row, and when it fires it shows the pop-up
 * for the row still remembered.
 */
#include "records/NotesHoverTracker.h"

NotesHoverTracker::NotesHoverTracker(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_row >= 0)
            emit showPopup(m_row, m_popupPos);
    });
}

void NotesHoverTracker::pointerAt(int row, const QPoint& globalPos)
{
    // Moves within the same row return here, so the pending timer and the first entry point stay
    // as they were.
    if (row == m_row)
        return;
    m_timer.stop();
    emit hidePopup();
    m_row = row;
    if (row < 0)
        return;
    m_popupPos = globalPos + PopupOffset;
    m_timer.start();
}

void NotesHoverTracker::pointerLeft()
{
    pointerAt(-1, QPoint());
}

void NotesHoverTracker::reset()
{
    pointerLeft();
}
