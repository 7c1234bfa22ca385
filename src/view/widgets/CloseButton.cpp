/*
 * Draws a 300-twip square close button by hand in three looks. It shares a flag through the
 * pointer given to the constructor. A release inside sets the flag and leaving clears it; while it
 * is set, a press no longer shows the pressed look.
 */
#include "view/widgets/CloseButton.h"

#include "view/models/ViewMath.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
int px(double twips)
{
    return ViewMath::screenPixels(twips);
}
} // namespace

CloseButton::CloseButton(QWidget* parent, bool* closeClicked) : QWidget(parent), m_closeClicked(closeClicked)
{
    setObjectName(QStringLiteral("closeButton"));
    setToolTip(QStringLiteral("Close Window"));
    setFixedSize(sizeHint());
}

QSize CloseButton::sizeHint() const
{
    return QSize(px(300), px(300));
}

void CloseButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (m_look != Up) {
        p.setPen(QColor(194, 150, 60));
        p.setBrush(m_look == Down ? QColor(255, 171, 63) : QColor(255, 231, 162));
        p.drawRoundedRect(r, 2, 2);
    }
    p.setPen(QPen(isEnabled() ? QColor(40, 40, 40) : QColor(150, 150, 150), 1.6));
    const QRectF c = r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3);
    p.drawLine(c.topLeft(), c.bottomRight());
    p.drawLine(c.topRight(), c.bottomLeft());
}

void CloseButton::mousePressEvent(QMouseEvent* e)
{
    // Other buttons, and presses while the shared flag is set, still repaint but keep the current
    // look.
    if (e->button() == Qt::LeftButton && !(m_closeClicked && *m_closeClicked))
        m_look = Down;
    update();
}

void CloseButton::mouseReleaseEvent(QMouseEvent* e)
{
    m_look = rect().contains(e->pos()) ? Hover : Up;
    update();
    // Only a left release inside the button emits clicked(). The look then returns to Up even
    // though the pointer is still over the button.
    if (e->button() == Qt::LeftButton && rect().contains(e->pos())) {
        emit clicked();
        if (m_closeClicked)
            *m_closeClicked = true;
        m_look = Up;
        update();
    }
}

void CloseButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click arrives here instead of in mousePressEvent, so it emits
    // clicked() by itself.
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

void CloseButton::enterEvent(QEnterEvent*)
{
    m_look = Hover;
    update();
}

void CloseButton::leaveEvent(QEvent*)
{
    m_look = Up;
    if (m_closeClicked)
        *m_closeClicked = false;
    update();
}
