/*
 * Paints the picture area in widget pixels. It draws a background, then the picture through the
 * owned PictureRenderer, then the crosshairs, scale line and crop rectangle on top. Each setter
 * stores its value and schedules a repaint, and most skip the repaint when nothing changed. The
 * mouse handlers only re-emit their events as signals.
 */
#include "view/widgets/DisplayWidget.h"

#include <QMouseEvent>
#include <QPainter>

DisplayWidget::DisplayWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("display"));
    // Moves are reported even without a pressed button.
    setMouseTracking(true);
    // Tells Qt that paintEvent covers every exposed pixel, which the fill of the exposed rectangle
    // does, so Qt skips erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Dropped files go on to the window, which opens them.
}

void DisplayWidget::setDisplayRect(const QRectF& r)
{
    if (r == m_rect)
        return;
    m_rect = r;
    update();
}

void DisplayWidget::setDisplayVisible(bool on)
{
    if (on == m_visible)
        return;
    m_visible = on;
    update();
}

void DisplayWidget::setDocumentBackground(bool white)
{
    m_white = white;
    update();
}

void DisplayWidget::setScaleLine(const QLineF& line, bool shown)
{
    if (line == m_line && shown == m_lineShown)
        return;
    m_line = line;
    m_lineShown = shown;
    update();
}

void DisplayWidget::setCropRect(const QRectF& r, bool shown)
{
    if (r == m_crop && shown == m_cropShown)
        return;
    m_crop = r;
    m_cropShown = shown;
    update();
}

void DisplayWidget::setCrosshairs(const QPointF& at, bool shown, const PointerTools::CrosshairLook& look)
{
    // Repaints only when the crosshairs are or were shown; moves while they stay hidden cost
    // nothing.
    if (!shown && !m_crossShown)
        return;
    m_cross = at;
    m_crossShown = shown;
    m_look = look;
    update();
}

void DisplayWidget::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect exposed = e->rect();
    // Without a document, the background takes the palette's Dark colour.
    p.fillRect(exposed, m_white ? QColor(Qt::white) : palette().color(QPalette::Dark));
    if (m_visible)
        m_renderer.draw(p, m_rect, exposed);

    if (m_crossShown) {
        QPen v(m_look.vertical, 1, m_look.verticalDashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(v);
        // The half-pixel offset centres the one-pixel pen on a pixel column, so the line stays
        // sharp instead of spreading over two.
        p.drawLine(QPointF(m_cross.x() + 0.5, 0), QPointF(m_cross.x() + 0.5, height()));
        QPen h(m_look.horizontal, 1, m_look.horizontalDashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(h);
        p.drawLine(QPointF(0, m_cross.y() + 0.5), QPointF(width(), m_cross.y() + 0.5));
    }
    if (m_lineShown) {
        const QLineF l = m_line.translated(0.5, 0.5);
        // Drawn twice, solid white under red dots, so the line shows on both dark and light parts
        // of the picture.
        p.setPen(QPen(QColor(255, 255, 255), 1, Qt::SolidLine));
        p.drawLine(l);
        p.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
        p.drawLine(l);
    }
    if (m_cropShown) {
        const QRectF r = m_crop.translated(0.5, 0.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255), 1, Qt::SolidLine));
        p.drawRect(r);
        p.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
        p.drawRect(r);
    }
}

void DisplayWidget::mousePressEvent(QMouseEvent* e)
{
    emit mousePressed(e);
}

void DisplayWidget::mouseMoveEvent(QMouseEvent* e)
{
    emit mouseMoved(e);
}

void DisplayWidget::mouseReleaseEvent(QMouseEvent* e)
{
    emit mouseReleased(e);
}

void DisplayWidget::leaveEvent(QEvent*)
{
    emit pointerLeft();
}
