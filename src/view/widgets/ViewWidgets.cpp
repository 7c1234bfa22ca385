/*
 * Implements the drawn widgets of the picture view: the display, the rulers, the zoom widget, the
 * scale box, the caption labels, the close button and the status strip. The display keeps the
 * picture rectangle and its overlays, repaints only when a setter changes something, and hands
 * mouse, wheel and leave events to callbacks its owner sets. The rulers and the zoom widget lay
 * themselves out from twip constants turned into pixels by px. The close button and the zoom
 * widget share one bool through pointers: a click on the close button sets it, leaving the close
 * button clears it, and while it is set the zoom widget's buttons show no pressed look. The zoom
 * widget reports clicks, presses and drags as signals in track units, which are zoom values.
 */
#include "view/widgets/ViewWidgets.h"

#include "core/Units.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSizeGrip>
#include <QStyle>
#include <QHBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {
// Turns twips into whole screen pixels, rounding to nearest. At 15 twips per pixel, 240 gives 16
// and 1710 gives 114. Heights use the horizontal factor as well.
int px(double twips)
{
    return static_cast<int>(std::lround(twips / Units::screenTwipsPerPixelX()));
}
} // namespace

// ---------------------------------------------------------------- display

DisplayWidget::DisplayWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgMain"));
    // Tracking sends moves to onMove even with no button held.
    setMouseTracking(true);
    // paintEvent fills the exposed area itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Dropped files go on to the window, which opens them.
}

void DisplayWidget::setDisplayRect(const QRectF& r)
{
    // An unchanged rectangle causes no repaint; the other setters below follow the same pattern.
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
    // Always repaints, even when the value is the same.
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
    // Crosshairs that stay hidden need no repaint; any other call repaints, even for the same
    // point.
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
    // Only the exposed area is filled; the picture goes over the background only while the display
    // is visible.
    p.fillRect(exposed, m_white ? QColor(Qt::white) : palette().color(QPalette::Dark));
    if (m_visible)
        m_renderer.draw(p, m_rect, exposed);

    if (m_crossShown) {
        QPen v(m_look.vertical, 1, m_look.verticalDashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(v);
        // The half-pixel offset centres the 1-pixel pen on one pixel column; the horizontal line
        // does the same for one row.
        p.drawLine(QPointF(m_cross.x() + 0.5, 0), QPointF(m_cross.x() + 0.5, height()));
        QPen h(m_look.horizontal, 1, m_look.horizontalDashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(h);
        p.drawLine(QPointF(0, m_cross.y() + 0.5), QPointF(width(), m_cross.y() + 0.5));
    }
    if (m_lineShown) {
        // Each overlay is drawn twice, first solid white and then dotted red over it, so the gaps
        // between the dots show white.
        const QLineF l = m_line.translated(0.5, 0.5);
        p.setPen(QPen(QColor(255, 255, 255), 1, Qt::SolidLine));
        p.drawLine(l);
        p.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
        p.drawLine(l);
    }
    if (m_cropShown) {
        const QRectF r = m_crop.translated(0.5, 0.5);
        // NoBrush keeps the crop rectangle an outline rather than a filled area.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255), 1, Qt::SolidLine));
        p.drawRect(r);
        p.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
        p.drawRect(r);
    }
}

void DisplayWidget::mousePressEvent(QMouseEvent* e)
{
    // Each callback is optional; if it is unset, the event is not handled.
    if (onPress)
        onPress(e);
}

void DisplayWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (onMove)
        onMove(e);
}

void DisplayWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (onRelease)
        onRelease(e);
}

void DisplayWidget::wheelEvent(QWheelEvent* e)
{
    if (onWheel)
        onWheel(e);
    // The wheel event is accepted even without a handler, so it does not go on to the parent.
    e->accept();
}

void DisplayWidget::leaveEvent(QEvent*)
{
    if (onLeave)
        onLeave();
}

// ---------------------------------------------------------------- rulers

RulerWidget::RulerWidget(Qt::Orientation o, QWidget* parent) : QWidget(parent), m_o(o)
{
    setObjectName(o == Qt::Horizontal ? QStringLiteral("picRulerH") : QStringLiteral("picRulerV"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RulerWidget::setTicks(const RulerModel::Ticks& t, double start, double length, double pixelsPerTwip)
{
    // Stores the values without comparing them and always repaints.
    m_ticks = t;
    m_start = start;
    m_length = length;
    m_ppt = pixelsPerTwip;
    update();
}

void RulerWidget::setColours(const QColor& border, const QColor& fill)
{
    m_border = border;
    m_fill = fill;
    update();
}

void RulerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool horiz = m_o == Qt::Horizontal;
    p.fillRect(rect(), m_fill);
    p.setPen(m_border);
    // The -1 adjustment keeps the 1-pixel border inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // The ruler proper: 45 twips into the band, band thickness less 90.
    const double off = 45 * m_ppt;
    // At 1/15 pixel per twip, off is 3 px and thick is (315 - 90) / 15 = 15 px.
    const double thick = (BandTwips - 90) * m_ppt;
    const double along = horiz ? width() : height();
    // Clips the ruler to the widget. A start of -20, a length of 500 and a width of 400 give a0 =
    // 0 and a1 = 400. When nothing is left, only the band and its border are painted.
    const double a0 = std::max(0.0, m_start);
    const double a1 = std::min(along, m_start + m_length);
    if (a1 <= a0)
        return;
    QRectF strip = horiz ? QRectF(a0, off, a1 - a0, thick) : QRectF(off, a0, thick, a1 - a0);
    p.fillRect(strip, palette().color(QPalette::Base));
    // The clip keeps tick lines and labels inside the white strip.
    p.setClipRect(strip);
    p.setPen(palette().color(QPalette::Text));

    auto line = [&](double pos, double from, double to) {
        // pos along the ruler (pixels from its start); from/to across it,
        // measured from the ruler's top (or left) edge.
        const double a = std::floor(m_start + pos) + 0.5;
        // Ticks more than a pixel outside the visible span are skipped.
        if (a < a0 - 1 || a > a1 + 1)
            return;
        if (horiz)
            p.drawLine(QPointF(a, off + from), QPointF(a, off + to));
        else
            p.drawLine(QPointF(off + from, a), QPointF(off + to, a));
    };
    // The ruler's start gets a mark across its whole thickness.
    line(0, thick, 0);
    for (const auto& m : m_ticks.minors) {
        const double pos = m.position * m_ppt;
        // Minor ticks rise from the bottom edge: two thirds of the strip for a midpoint, half of
        // it for the others.
        line(pos, thick, m.midpoint ? thick / 3 : thick / 2);
    }

    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(horiz ? 6.75 : 7.0);
    p.setFont(f);
    const QFontMetricsF fm(f);
    for (const auto& m : m_ticks.majors) {
        const double pos = m.position * m_ppt;
        line(pos, thick, 0);
        if (m.label.isEmpty())
            continue;
        if (horiz) {
            // The label starts 30 twips past its tick, and its baseline sits one ascent below a
            // point 20 twips above the strip.
            p.drawText(QPointF(std::floor(m_start + pos) + 30 * m_ppt, off - 20 * m_ppt + fm.ascent()), m.label);
        } else {
            // The text runs downwards, its top toward the ruler's right.
            p.save();
            // The origin moves 150 twips across and 30 twips past the tick. Rotating by 90 degrees
            // turns x downwards, so text drawn at y = ascent has its top at the origin, on the
            // right side.
            p.translate(off + 150 * m_ppt, std::floor(m_start + pos) + 30 * m_ppt);
            p.rotate(90);
            p.drawText(QPointF(0, fm.ascent()), m.label);
            p.restore();
        }
    }
}

// ---------------------------------------------------------------- zoom widget

namespace {
// Sizes in twips. At 15 twips per pixel they are 16 px per button, 114 px of track, a height of 22
// px, and a thumb 11 px wide, 15 px high and 3 px from the top.
constexpr int ButtonTw = 240, TrackTw = 1710, HeightTw = 330, ThumbTw = 165, ThumbHTw = 225, ThumbTopTw = 45;
}

// closeClicked may be null and is only read here.
ZoomWidget::ZoomWidget(QWidget* parent, const bool* closeClicked) : QWidget(parent), m_closeClicked(closeClicked)
{
    setObjectName(QStringLiteral("sldrZoom"));
    setMouseTracking(true);
    m_percent = new QLabel(this);
    m_percent->setObjectName(QStringLiteral("lblZoom"));
    m_percent->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_percent->setToolTip(QStringLiteral("Zoom"));
    // sizeHint reads the label's font metrics, so the label must exist before this line.
    setFixedSize(sizeHint());
    // The percentage label starts 4 px to the right of the plus button and fills the rest of the
    // width.
    const int left = px(2 * ButtonTw + TrackTw);
    m_percent->setGeometry(left + 4, 0, width() - left - 4, height());
    // Fills the label from the defaults, for example "100 %".
    setRange(m_value, m_maximum);
}

QSize ZoomWidget::sizeHint() const
{
    // Leaves room for "10000 %" plus 6 px, so a five-digit percentage fits the fixed width.
    const int text = m_percent->fontMetrics().horizontalAdvance(QStringLiteral("10000 %")) + 6;
    return QSize(px(2 * ButtonTw + TrackTw) + text, std::max(px(HeightTw), m_percent->fontMetrics().height()));
}

void ZoomWidget::setRange(int value, int maximum)
{
    m_value = value;
    // A maximum of at least 1 keeps the divisions in thumbUnits, trackUnits and paintEvent away
    // from zero. While the thumb is hidden, the label is blank.
    m_maximum = std::max(1, maximum);
    m_percent->setText(m_thumb ? QString::number(m_value) + QStringLiteral(" %") : QString());
    update();
}

QString ZoomWidget::percentText() const
{
    return m_percent->text();
}

void ZoomWidget::setThumbVisible(bool on)
{
    // Runs setRange again so that the label follows the thumb's visibility.
    m_thumb = on;
    setRange(m_value, m_maximum);
}

double ZoomWidget::thumbUnits() const
{
    // The thumb's share of the track (165 of 1710 twips) scaled to the range; a maximum of 1000
    // gives about 96.5 units.
    return static_cast<double>(ThumbTw) * m_maximum / TrackTw;
}

QRect ZoomWidget::partRect(Part part) const
{
    const int b = px(ButtonTw);
    const int t = px(TrackTw);
    switch (part) {
    // The parts run left to right at full height. With the sizes above, minus covers 0 to 15, the
    // track 16 to 129 and plus 130 to 145.
    case Minus: return QRect(0, 0, b, height());
    case Track: return QRect(b, 0, t, height());
    case Plus: return QRect(b + t, 0, b, height());
    default: return QRect();
    }
}

ZoomWidget::Part ZoomWidget::partAt(const QPoint& p) const
{
    // Points over the percentage label give None.
    for (Part part : {Minus, Track, Plus})
        if (partRect(part).contains(p))
            return part;
    return None;
}

double ZoomWidget::trackUnits(int x) const
{
    const QRect t = partRect(Track);
    // A linear map: the track's left edge is 0 and its right edge is the maximum. With the track
    // at 16, 114 wide and a maximum of 1000, x = 73 gives 500. Points outside the track give
    // values below 0 or above the maximum.
    return (x - t.left()) * static_cast<double>(m_maximum) / t.width();
}

void ZoomWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isEnabled();
    auto button = [&](Part part, bool plus) {
        const QRectF r = QRectF(partRect(part)).adjusted(2.5, 2.5, -2.5, -2.5);
        QColor face(255, 255, 255, 0);
        // The pressed look gives way while the shared close flag is set. With no look, the face is
        // transparent and has no outline.
        if (m_down == part && !(m_closeClicked && *m_closeClicked))
            face = QColor(255, 171, 63);
        else if (m_hover == part)
            face = QColor(255, 231, 162);
        p.setPen(face.alpha() ? QColor(194, 150, 60) : Qt::NoPen);
        p.setBrush(face);
        p.drawEllipse(r);
        p.setPen(QPen(on ? QColor(21, 66, 139) : QColor(150, 150, 150), 1.6));
        const QPointF c = r.center();
        // The bar reaches 28% of the button's width on either side of the centre; plus adds the
        // upright bar.
        const double a = r.width() * 0.28;
        p.drawLine(QPointF(c.x() - a, c.y()), QPointF(c.x() + a, c.y()));
        if (plus)
            p.drawLine(QPointF(c.x(), c.y() - a), QPointF(c.x(), c.y() + a));
    };
    button(Minus, false);
    button(Plus, true);

    const QRect t = partRect(Track);
    const double ppt = 1.0 / Units::screenTwipsPerPixelX();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(105, 140, 187));
    // Two unantialiased lines, dark at 150 twips and light at 165 twips, form the groove.
    p.drawLine(QPointF(t.left(), std::floor(150 * ppt) + 0.5), QPointF(t.right(), std::floor(150 * ppt) + 0.5));
    p.setPen(QColor(230, 234, 240));
    p.drawLine(QPointF(t.left(), std::floor(165 * ppt) + 0.5), QPointF(t.right(), std::floor(165 * ppt) + 0.5));
    if (!m_thumb)
        return;
    const double unitsToPx = static_cast<double>(t.width()) / m_maximum;
    // The thumb starts at value minus its width, but not before 0, so its right edge lies near the
    // value. With a value of 100 and a maximum of 1000, the left edge is about 3.5 units in; a
    // value of 50 puts it at 0.
    const double left = t.left() + (m_value - thumbUnits() > 0 ? m_value - thumbUnits() : 0) * unitsToPx;
    const QRectF thumb(left, ThumbTopTw * ppt, ThumbTw * ppt, ThumbHTw * ppt);
    QPainterPath arrow;
    // A box inset 1 px at each side whose lower part narrows to a point at the bottom centre,
    // starting half the thumb's width above the bottom.
    arrow.moveTo(thumb.left() + 1, thumb.top());
    arrow.lineTo(thumb.right() - 1, thumb.top());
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
    if (e->button() != Qt::LeftButton)
        return;
    // Records the pressed part, even None, and repaints for its pressed look.
    m_down = partAt(e->pos());
    update();
    if (m_down == Track) {
        const double thumbW = thumbUnits();
        const double left = m_value - thumbW > 0 ? m_value - thumbW : 0;
        // Gives the press position together with the thumb's left edge and width in units,
        // computed just as paintEvent places the thumb.
        emit trackPressed(trackUnits(e->pos().x()), left, thumbW);
    }
}

void ZoomWidget::mouseMoveEvent(QMouseEvent* e)
{
    // While a drag carries the pointer outside the widget, nothing counts as hovered.
    const Part now = rect().contains(e->pos()) ? partAt(e->pos()) : None;
    if (now != m_hover) {
        m_hover = now;
        update();
    }
    // Dragging reports only when the press began on the track; x may lie beyond either end of the
    // track.
    if ((e->buttons() & Qt::LeftButton) && m_down == Track)
        emit trackDragged(trackUnits(e->pos().x()), thumbUnits());
}

void ZoomWidget::mouseReleaseEvent(QMouseEvent* e)
{
    const Part was = m_down;
    m_down = None;
    update();
    // A click counts only as a left release over the same part that was pressed; a release on the
    // track emits nothing.
    if (e->button() != Qt::LeftButton || partAt(e->pos()) != was)
        return;
    if (was == Minus)
        emit minusClicked();
    else if (was == Plus)
        emit plusClicked();
}

void ZoomWidget::leaveEvent(QEvent*)
{
    m_hover = None;
    update();
    // Emitted on every leave, whatever the state.
    emit leftWidget();
}

// ---------------------------------------------------------------- scale box

ScaleBox::ScaleBox(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("txtScale"));
    setText(QStringLiteral("0"));
}

void ScaleBox::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (!t.isEmpty() && t[0].isPrint()) {
        // Typed characters: the filter, and at most 6 of them in the box.
        if (!(t[0].isDigit() && t[0].unicode() < 128) && t[0] != QLatin1Char('.')) {
            e->accept(); // dropped
            return;
        }
        // A selected part is replaced by the key, so it does not count. "123456" with "34"
        // selected counts as 4, and the key is taken.
        if (text().size() - selectedText().size() >= 6) {
            e->accept();
            return;
        }
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Return and Enter never reach QLineEdit, and since they are accepted they do not go on to
        // the parent either.
        e->accept();
        return;
    }
    // Backspace, the arrows and other keys with no printable text go through unchanged.
    QLineEdit::keyPressEvent(e);
}

int ScaleBox::widthForText(const QString& sample) const
{
    // Text margins, the frame and the cursor's room, as the line edit lays them out.
    const QMargins m = textMargins();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return fontMetrics().horizontalAdvance(sample) + m.left() + m.right() + frame + 2 * 2 + 4;
}

// ---------------------------------------------------------------- labels

void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    // Only the left button emits; the base class still handles every press.
    if (e->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(e);
}

void ScaleCaption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QString t = text();
    // The word runs up to the first blank and the unit comes after the last one. "Scale:   cm"
    // shows "Scale:" at the left and "cm" at the right; text with no blank shows whole at the
    // left.
    const int space = t.indexOf(QLatin1Char(' '));
    const QString word = space < 0 ? t : t.left(space);
    const QString unit = space < 0 ? QString() : t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1);
    const QRect r = rect().adjusted(1, 0, -2, 0);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, word);
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, unit);
}

// ---------------------------------------------------------------- close button

CloseButton::CloseButton(QWidget* parent, bool* closeClicked) : QWidget(parent), m_closeClicked(closeClicked)
{
    setObjectName(QStringLiteral("picClose"));
    setToolTip(QStringLiteral("Close Window"));
    // 300 twips square, which is 20 px at 15 twips per pixel.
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
    // Up draws only the cross; Hover and Down add a light or a dark rounded face.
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
    // No pressed look while the shared flag is set; the button repaints either way.
    if (e->button() == Qt::LeftButton && !(m_closeClicked && *m_closeClicked))
        m_look = Down;
    update();
}

void CloseButton::mouseReleaseEvent(QMouseEvent* e)
{
    m_look = rect().contains(e->pos()) ? Hover : Up;
    update();
    // clicked is emitted before the flag is set, so its receivers still see the old value. The
    // look then returns to Up.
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
    // A double click's second press arrives here instead of in mousePressEvent, and emits clicked
    // as well.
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
    // Leaving clears the shared flag, so the zoom buttons can show a pressed look again.
    if (m_closeClicked)
        *m_closeClicked = false;
    update();
}

// ---------------------------------------------------------------- status strip

StatusStrip::StatusStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picStatusBar"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(6, 2, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    // Plain text keeps markup in the status text from being rendered.
    m_label->setTextFormat(Qt::PlainText);
    m_grip = new QSizeGrip(this);
    m_grip->setObjectName(QStringLiteral("imgResize"));
    lay->addWidget(m_label, 1);
    // The label stretches over the free width, and the grip stays in the bottom-right corner.
    lay->addWidget(m_grip, 0, Qt::AlignBottom | Qt::AlignRight);
    setText(QStringLiteral("Resolution:") + QStringLiteral("      Size: "));
}

void StatusStrip::setText(const QString& t)
{
    m_label->setText(t);
}

QString StatusStrip::text() const
{
    return m_label->text();
}

void StatusStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A vertical gradient from light to darker blue, with a border line across the top.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(221, 236, 254));
    g.setColorAt(1, QColor(160, 191, 245));
    p.fillRect(rect(), g);
    p.setPen(QColor(140, 170, 210));
    p.drawLine(0, 0, width(), 0);
}
