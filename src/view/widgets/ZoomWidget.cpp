/*
 * Draws a zoom control as a minus button, a track with a pentagon thumb and a plus button side by
 * side, with a percentage label filling the width to their right, and turns mouse input on them
 * into signals. Layout sizes are in twips and are turned into pixels through px or the X
 * pixels-per-twip ratio. Track positions and the thumb width are in zoom units from 0 to
 * m_maximum. The thumb's left edge comes from ZoomModel::thumbLeft. The caller-owned flag behind
 * m_closeClicked suppresses the pressed look while it points to true.
 */
#include "view/widgets/ZoomWidget.h"

#include "core/Units.h"
#include "view/models/ViewMath.h"
#include "view/models/ZoomModel.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
int px(double twips)
{
    return ViewMath::screenPixels(twips);
}
} // namespace

namespace {
// Layout in twips: ButtonTw wide buttons flank a TrackTw wide track, HeightTw is the least height,
// and the thumb is ThumbTw by ThumbHTw, drawn ThumbTopTw below the top.
constexpr int ButtonTw = 240, TrackTw = 1710, HeightTw = 330, ThumbTw = 165, ThumbHTw = 225, ThumbTopTw = 45;
}

// closeClicked may be null; paintEvent checks it before reading it.
ZoomWidget::ZoomWidget(QWidget* parent, const bool* closeClicked) : QWidget(parent), m_closeClicked(closeClicked)
{
    setObjectName(QStringLiteral("zoomSlider"));
    setMouseTracking(true);
    // The label must exist before setFixedSize below, because sizeHint measures its font.
    m_percent = new QLabel(this);
    m_percent->setObjectName(QStringLiteral("zoomPercent"));
    m_percent->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_percent->setToolTip(QStringLiteral("Zoom"));
    setFixedSize(sizeHint());
    const int left = px(2 * ButtonTw + TrackTw);
    // The label starts 4 px right of the plus button and takes the rest of the fixed width.
    m_percent->setGeometry(left + 4, 0, width() - left - 4, height());
    // Fills the label from the default value, so it first reads "100 %".
    setRange(m_value, m_maximum);
}

QSize ZoomWidget::sizeHint() const
{
    // Reserves room for the widest text, "10000 %", plus 6 px, so the widget never has to grow as
    // the zoom changes.
    const int text = m_percent->fontMetrics().horizontalAdvance(QStringLiteral("10000 %")) + 6;
    return QSize(px(2 * ButtonTw + TrackTw) + text, std::max(px(HeightTw), m_percent->fontMetrics().height()));
}

void ZoomWidget::setRange(int value, int maximum)
{
    m_value = value;
    // A maximum of at least 1 keeps the divisions in thumbUnits, trackUnits and paintEvent off
    // zero.
    m_maximum = std::max(1, maximum);
    // With the thumb hidden the label is empty.
    m_percent->setText(m_thumb ? QString::number(m_value) + QStringLiteral(" %") : QString());
    update();
}

QString ZoomWidget::percentText() const
{
    return m_percent->text();
}

void ZoomWidget::setThumbVisible(bool on)
{
    m_thumb = on;
    // Reapplies the current range only to refresh the label and repaint.
    setRange(m_value, m_maximum);
}

double ZoomWidget::thumbUnits() const
{
    // Scales the thumb's twip width by zoom units per track twip; with a maximum of 1000, 165 *
    // 1000 / 1710 gives about 96.5 units.
    return static_cast<double>(ThumbTw) * m_maximum / TrackTw;
}

QRect ZoomWidget::partRect(Part part) const
{
    const int b = px(ButtonTw);
    const int t = px(TrackTw);
    switch (part) {
    case Minus: return QRect(0, 0, b, height());
    case Track: return QRect(b, 0, t, height());
    case Plus: return QRect(b + t, 0, b, height());
    default: return QRect();
    }
}

ZoomWidget::Part ZoomWidget::partAt(const QPoint& p) const
{
    // The three rectangles are adjacent and do not overlap, so the order does not matter; points
    // over the label fall to None.
    for (Part part : {Minus, Track, Plus})
        if (partRect(part).contains(p))
            return part;
    return None;
}

double ZoomWidget::trackUnits(int x) const
{
    const QRect t = partRect(Track);
    // Not clamped: x left of the track gives a negative value, and x right of it gives more than
    // m_maximum.
    return (x - t.left()) * static_cast<double>(m_maximum) / t.width();
}

void ZoomWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isEnabled();
    auto button = [&](Part part, bool plus) {
        // Inset by 2.5 px so the outlined circle stays inside the part.
        const QRectF r = QRectF(partRect(part)).adjusted(2.5, 2.5, -2.5, -2.5);
        QColor face(255, 255, 255, 0);
        if (m_down == part && !(m_closeClicked && *m_closeClicked))
            face = QColor(255, 171, 63);
        else if (m_hover == part)
            face = QColor(255, 231, 162);
        // A transparent face, meaning neither pressed nor hovered, gets no outline.
        p.setPen(face.alpha() ? QColor(194, 150, 60) : Qt::NoPen);
        p.setBrush(face);
        p.drawEllipse(r);
        p.setPen(QPen(on ? QColor(21, 66, 139) : QColor(150, 150, 150), 1.6));
        const QPointF c = r.center();
        const double a = r.width() * 0.28;
        p.drawLine(QPointF(c.x() - a, c.y()), QPointF(c.x() + a, c.y()));
        if (plus)
            p.drawLine(QPointF(c.x(), c.y() - a), QPointF(c.x(), c.y() + a));
    };
    button(Minus, false);
    button(Plus, true);

    const QRect t = partRect(Track);
    // Pixels per twip on X, also used for the vertical positions below.
    const double ppt = 1.0 / Units::screenTwipsPerPixelX();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(105, 140, 187));
    // Floor plus 0.5 puts each 1 px line on a pixel centre, so it stays sharp with antialiasing
    // off.
    p.drawLine(QPointF(t.left(), std::floor(150 * ppt) + 0.5), QPointF(t.right(), std::floor(150 * ppt) + 0.5));
    p.setPen(QColor(230, 234, 240));
    p.drawLine(QPointF(t.left(), std::floor(165 * ppt) + 0.5), QPointF(t.right(), std::floor(165 * ppt) + 0.5));
    if (!m_thumb)
        return;
    // Zoom units to pixels across the track, so the model's thumb left edge lands in track
    // coordinates.
    const double unitsToPx = static_cast<double>(t.width()) / m_maximum;
    const double left = t.left() + ZoomModel::thumbLeft(m_value, thumbUnits()) * unitsToPx;
    const QRectF thumb(left, ThumbTopTw * ppt, ThumbTw * ppt, ThumbHTw * ppt);
    QPainterPath arrow;
    arrow.moveTo(thumb.left() + 1, thumb.top());
    arrow.lineTo(thumb.right() - 1, thumb.top());
    // Pentagon: a flat top, sides running down to half a width above the bottom, then a point at
    // the bottom centre, with the sides inset by 1 px.
    arrow.lineTo(thumb.right() - 1, thumb.bottom() - thumb.width() / 2);
    arrow.lineTo(thumb.center().x(), thumb.bottom());
    arrow.lineTo(thumb.left() + 1, thumb.bottom() - thumb.width() / 2);
    arrow.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(thumb.topLeft(), thumb.topRight());
    const bool hot = m_hover == Track;
    g.setColorAt(0, hot ? QColor(255, 245, 204) : QColor(250, 252, 255));
    g.setColorAt(1, hot ? QColor(255, 200, 100) : QColor(170, 195, 230));
    p.setBrush(g);
    p.setPen(on ? QColor(60, 90, 140) : QColor(150, 150, 150));
    p.drawPath(arrow);
}

void ZoomWidget::mousePressEvent(QMouseEvent* e)
{
    // Other buttons leave m_down unchanged.
    if (e->button() != Qt::LeftButton)
        return;
    m_down = partAt(e->pos());
    update();
    if (m_down == Track) {
        const double thumbWidth = thumbUnits();
        // Sends the press position, the thumb's left edge and the thumb width, all in zoom units,
        // so the receiver can tell a press on the thumb from one beside it.
        emit trackPressed(trackUnits(e->pos().x()), ZoomModel::thumbLeft(m_value, thumbWidth), thumbWidth);
    }
}

void ZoomWidget::mouseMoveEvent(QMouseEvent* e)
{
    const Part now = rect().contains(e->pos()) ? partAt(e->pos()) : None;
    if (now != m_hover) {
        m_hover = now;
        update();
    }
    // Dragging reports only while the left button is held on a press that began on the track.
    if ((e->buttons() & Qt::LeftButton) && m_down == Track)
        emit trackDragged(trackUnits(e->pos().x()), thumbUnits());
}

void ZoomWidget::mouseReleaseEvent(QMouseEvent* e)
{
    const Part was = m_down;
    // Cleared before the checks, so every release ends the pressed look.
    m_down = None;
    update();
    // A click counts only when the release is over the part that was pressed; a press that began
    // on None emits nothing.
    if (e->button() != Qt::LeftButton || partAt(e->pos()) != was)
        return;
    if (was == Minus)
        emit minusClicked();
    else if (was == Plus)
        emit plusClicked();
}

void ZoomWidget::leaveEvent(QEvent*)
{
    // Leaving clears the hover highlight and tells listeners through leftWidget.
    m_hover = None;
    update();
    emit leftWidget();
}
