#pragma once
#include <QObject>
#include <QPoint>
#include <QTimer>

// When the notes pop-up of the Recent Files list shows: 500 ms after the
// pointer came onto a row, below and a little left of where it came in.
// Moving within the row moves nothing; another row starts over; leaving
// the rows hides it.
class NotesHoverTracker : public QObject {
    Q_OBJECT
public:
    static constexpr int DelayMs = 500;
    // Offset of the pop-up from the pointer, in pixels.
    static constexpr QPoint PopupOffset{-30, 15};

    explicit NotesHoverTracker(QObject* parent = nullptr);

    // The pointer is over row (-1: over no row) at a global position.
    void pointerAt(int row, const QPoint& globalPos);
    void pointerLeft();
    // A click, or the list going away.
    void reset();

    int row() const { return m_row; }
    bool waiting() const { return m_timer.isActive(); }

signals:
    void showPopup(int row, const QPoint& globalPos);
    void hidePopup();

private:
    QTimer m_timer;
    int m_row = -1;
    QPoint m_popupPos;
};
