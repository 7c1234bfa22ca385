/*
 * Watches every event in the application through a filter installed on construction and removed on
 * destruction. A wheel turn over the area widget or any widget inside it becomes wheelTurned with
 * its vertical angle delta and is consumed. A one-character key press in the area's window becomes
 * zoomKeyTyped and still goes on to its receiver.
 */
#include "view/widgets/ZoomInputFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

ZoomInputFilter::ZoomInputFilter(QWidget* area, QObject* parent) : QObject(parent), m_area(area)
{
    qApp->installEventFilter(this);
}

ZoomInputFilter::~ZoomInputFilter()
{
    // The application object may already be gone by this point, so it is checked first.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ZoomInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_area)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == m_area || m_area->isAncestorOf(w))) {
            emit wheelTurned(static_cast<QWheelEvent*>(event)->angleDelta().y());
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // Only the first receiver counts, not the parents the key
        // propagates to.
        auto* w = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // The receiver must be the focus widget or, when nothing has focus, the window itself.
        if (w && w->window() == m_area->window() && w == (focus ? focus : w->window())) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Keys with empty text, or text of more than one character, emit nothing.
            if (text.size() == 1)
                emit zoomKeyTyped(text[0]);
        }
    }
    return QObject::eventFilter(watched, event);
}
