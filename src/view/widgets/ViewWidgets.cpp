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
int Px(double twips)
{
    return static_cast<int>(std::lround(twips / Units::ScreenTwipsPerPixelX()));
}
} // namespace

// ---------------------------------------------------------------- display

DisplayWidget::DisplayWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgMain"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Dropped files go on to the window, which opens them.
}

void DisplayWidget::SetDisplayRect(const QRectF& r)
{
    if (r == rect_)
        return;
    rect_ = r;
    update();
}

void DisplayWidget::SetDisplayVisible(bool on)
{
    if (on == visible_)
        return;
    visible_ = on;
    update();
}

void DisplayWidget::SetDocumentBackground(bool white)
{
    white_ = white;
    update();
}

void DisplayWidget::SetScaleLine(const QLineF& line, bool shown)
{
    if (line == line_ && shown == lineShown_)
        return;
    line_ = line;
    lineShown_ = shown;
    update();
}

void DisplayWidget::SetCropRect(const QRectF& r, bool shown)
{
    if (r == crop_ && shown == cropShown_)
        return;
    crop_ = r;
    cropShown_ = shown;
    update();
}

void DisplayWidget::SetCrosshairs(const QPointF& at, bool shown, const PointerTools::CrosshairLook& look)
{
    if (!shown && !crossShown_)
        return;
    cross_ = at;
    crossShown_ = shown;
    look_ = look;
    update();
}

void DisplayWidget::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect exposed = e->rect();
    p.fillRect(exposed, white_ ? QColor(Qt::white) : palette().color(QPalette::Dark));
    if (visible_)
        renderer_.Draw(p, rect_, exposed);

    if (crossShown_) {
        QPen v(look_.vertical, 1, look_.verticalDashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(v);
        p.drawLine(QPointF(cross_.x() + 0.5, 0), QPointF(cross_.x() + 0.5, height()));
        QPen h(look_.horizontal, 1, look_.horizontalDashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(h);
        p.drawLine(QPointF(0, cross_.y() + 0.5), QPointF(width(), cross_.y() + 0.5));
    }
    if (lineShown_) {
        const QLineF l = line_.translated(0.5, 0.5);
        p.setPen(QPen(QColor(255, 255, 255), 1, Qt::SolidLine));
        p.drawLine(l);
        p.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
        p.drawLine(l);
    }
    if (cropShown_) {
        const QRectF r = crop_.translated(0.5, 0.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255), 1, Qt::SolidLine));
        p.drawRect(r);
        p.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
        p.drawRect(r);
    }
}

void DisplayWidget::mousePressEvent(QMouseEvent* e)
{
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
    e->accept();
}

void DisplayWidget::leaveEvent(QEvent*)
{
    if (onLeave)
        onLeave();
}

// ---------------------------------------------------------------- rulers

RulerWidget::RulerWidget(Qt::Orientation o, QWidget* parent) : QWidget(parent), o_(o)
{
    setObjectName(o == Qt::Horizontal ? QStringLiteral("picRulerH") : QStringLiteral("picRulerV"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RulerWidget::SetTicks(const RulerModel::Ticks& t, double start, double length, double pixelsPerTwip)
{
    ticks_ = t;
    start_ = start;
    length_ = length;
    ppt_ = pixelsPerTwip;
    update();
}

void RulerWidget::SetColours(const QColor& border, const QColor& fill)
{
    border_ = border;
    fill_ = fill;
    update();
}

void RulerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool horiz = o_ == Qt::Horizontal;
    p.fillRect(rect(), fill_);
    p.setPen(border_);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // The ruler proper: 45 twips into the band, band thickness less 90.
    const double off = 45 * ppt_;
    const double thick = (BandTwips - 90) * ppt_;
    const double along = horiz ? width() : height();
    const double a0 = std::max(0.0, start_);
    const double a1 = std::min(along, start_ + length_);
    if (a1 <= a0)
        return;
    QRectF strip = horiz ? QRectF(a0, off, a1 - a0, thick) : QRectF(off, a0, thick, a1 - a0);
    p.fillRect(strip, palette().color(QPalette::Base));
    p.setClipRect(strip);
    p.setPen(palette().color(QPalette::Text));

    auto line = [&](double pos, double from, double to) {
        // pos along the ruler (pixels from its start); from/to across it,
        // measured from the ruler's top (or left) edge.
        const double a = std::floor(start_ + pos) + 0.5;
        if (a < a0 - 1 || a > a1 + 1)
            return;
        if (horiz)
            p.drawLine(QPointF(a, off + from), QPointF(a, off + to));
        else
            p.drawLine(QPointF(off + from, a), QPointF(off + to, a));
    };
    line(0, thick, 0);
    for (const auto& m : ticks_.minors) {
        const double pos = m.position * ppt_;
        line(pos, thick, m.midpoint ? thick / 3 : thick / 2);
    }

    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(horiz ? 6.75 : 7.0);
    p.setFont(f);
    const QFontMetricsF fm(f);
    for (const auto& m : ticks_.majors) {
        const double pos = m.position * ppt_;
        line(pos, thick, 0);
        if (m.label.isEmpty())
            continue;
        if (horiz) {
            p.drawText(QPointF(std::floor(start_ + pos) + 30 * ppt_, off - 20 * ppt_ + fm.ascent()), m.label);
        } else {
            // The text runs downwards, its top toward the ruler's right.
            p.save();
            p.translate(off + 150 * ppt_, std::floor(start_ + pos) + 30 * ppt_);
            p.rotate(90);
            p.drawText(QPointF(0, fm.ascent()), m.label);
            p.restore();
        }
    }
}

// ---------------------------------------------------------------- zoom widget

namespace {
constexpr int ButtonTw = 240, TrackTw = 1710, HeightTw = 330, ThumbTw = 165, ThumbHTw = 225, ThumbTopTw = 45;
}

ZoomWidget::ZoomWidget(QWidget* parent, const bool* closeClicked) : QWidget(parent), closeClicked_(closeClicked)
{
    setObjectName(QStringLiteral("sldrZoom"));
    setMouseTracking(true);
    percent_ = new QLabel(this);
    percent_->setObjectName(QStringLiteral("lblZoom"));
    percent_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    percent_->setToolTip(QStringLiteral("Zoom"));
    setFixedSize(sizeHint());
    const int left = Px(2 * ButtonTw + TrackTw);
    percent_->setGeometry(left + 4, 0, width() - left - 4, height());
    SetRange(value_, maximum_);
}

QSize ZoomWidget::sizeHint() const
{
    const int text = percent_->fontMetrics().horizontalAdvance(QStringLiteral("10000 %")) + 6;
    return QSize(Px(2 * ButtonTw + TrackTw) + text, std::max(Px(HeightTw), percent_->fontMetrics().height()));
}

void ZoomWidget::SetRange(int value, int maximum)
{
    value_ = value;
    maximum_ = std::max(1, maximum);
    percent_->setText(thumb_ ? QString::number(value_) + QStringLiteral(" %") : QString());
    update();
}

QString ZoomWidget::PercentText() const
{
    return percent_->text();
}

void ZoomWidget::SetThumbVisible(bool on)
{
    thumb_ = on;
    SetRange(value_, maximum_);
}

double ZoomWidget::ThumbUnits() const
{
    return static_cast<double>(ThumbTw) * maximum_ / TrackTw;
}

QRect ZoomWidget::PartRect(Part part) const
{
    const int b = Px(ButtonTw);
    const int t = Px(TrackTw);
    switch (part) {
    case Minus: return QRect(0, 0, b, height());
    case Track: return QRect(b, 0, t, height());
    case Plus: return QRect(b + t, 0, b, height());
    default: return QRect();
    }
}

ZoomWidget::Part ZoomWidget::PartAt(const QPoint& p) const
{
    for (Part part : {Minus, Track, Plus})
        if (PartRect(part).contains(p))
            return part;
    return None;
}

double ZoomWidget::TrackUnits(int x) const
{
    const QRect t = PartRect(Track);
    return (x - t.left()) * static_cast<double>(maximum_) / t.width();
}

void ZoomWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isEnabled();
    auto button = [&](Part part, bool plus) {
        const QRectF r = QRectF(PartRect(part)).adjusted(2.5, 2.5, -2.5, -2.5);
        QColor face(255, 255, 255, 0);
        if (down_ == part && !(closeClicked_ && *closeClicked_))
            face = QColor(255, 171, 63);
        else if (hover_ == part)
            face = QColor(255, 231, 162);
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

    const QRect t = PartRect(Track);
    const double ppt = 1.0 / Units::ScreenTwipsPerPixelX();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(105, 140, 187));
    p.drawLine(QPointF(t.left(), std::floor(150 * ppt) + 0.5), QPointF(t.right(), std::floor(150 * ppt) + 0.5));
    p.setPen(QColor(230, 234, 240));
    p.drawLine(QPointF(t.left(), std::floor(165 * ppt) + 0.5), QPointF(t.right(), std::floor(165 * ppt) + 0.5));
    if (!thumb_)
        return;
    const double unitsToPx = static_cast<double>(t.width()) / maximum_;
    const double left = t.left() + (value_ - ThumbUnits() > 0 ? value_ - ThumbUnits() : 0) * unitsToPx;
    const QRectF thumb(left, ThumbTopTw * ppt, ThumbTw * ppt, ThumbHTw * ppt);
    QPainterPath arrow;
    arrow.moveTo(thumb.left() + 1, thumb.top());
    arrow.lineTo(thumb.right() - 1, thumb.top());
    arrow.lineTo(thumb.right() - 1, thumb.bottom() - thumb.width() / 2);
    arrow.lineTo(thumb.center().x(), thumb.bottom());
    arrow.lineTo(thumb.left() + 1, thumb.bottom() - thumb.width() / 2);
    arrow.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(thumb.topLeft(), thumb.topRight());
    const bool hot = hover_ == Track;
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
    down_ = PartAt(e->pos());
    update();
    if (down_ == Track) {
        const double thumbW = ThumbUnits();
        const double left = value_ - thumbW > 0 ? value_ - thumbW : 0;
        emit trackPressed(TrackUnits(e->pos().x()), left, thumbW);
    }
}

void ZoomWidget::mouseMoveEvent(QMouseEvent* e)
{
    const Part now = rect().contains(e->pos()) ? PartAt(e->pos()) : None;
    if (now != hover_) {
        hover_ = now;
        update();
    }
    if ((e->buttons() & Qt::LeftButton) && down_ == Track)
        emit trackDragged(TrackUnits(e->pos().x()), ThumbUnits());
}

void ZoomWidget::mouseReleaseEvent(QMouseEvent* e)
{
    const Part was = down_;
    down_ = None;
    update();
    if (e->button() != Qt::LeftButton || PartAt(e->pos()) != was)
        return;
    if (was == Minus)
        emit minusClicked();
    else if (was == Plus)
        emit plusClicked();
}

void ZoomWidget::leaveEvent(QEvent*)
{
    hover_ = None;
    update();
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
        if (text().size() - selectedText().size() >= 6) {
            e->accept();
            return;
        }
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

int ScaleBox::WidthForText(const QString& sample) const
{
    // Text margins, the frame and the cursor's room, as the line edit lays them out.
    const QMargins m = textMargins();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return fontMetrics().horizontalAdvance(sample) + m.left() + m.right() + frame + 2 * 2 + 4;
}

// ---------------------------------------------------------------- labels

void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(e);
}

void ScaleCaption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QString t = text();
    const int space = t.indexOf(QLatin1Char(' '));
    const QString word = space < 0 ? t : t.left(space);
    const QString unit = space < 0 ? QString() : t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1);
    const QRect r = rect().adjusted(1, 0, -2, 0);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, word);
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, unit);
}

// ---------------------------------------------------------------- close button

CloseButton::CloseButton(QWidget* parent, bool* closeClicked) : QWidget(parent), closeClicked_(closeClicked)
{
    setObjectName(QStringLiteral("picClose"));
    setToolTip(QStringLiteral("Close Window"));
    setFixedSize(sizeHint());
}

QSize CloseButton::sizeHint() const
{
    return QSize(Px(300), Px(300));
}

void CloseButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (look_ != Up) {
        p.setPen(QColor(194, 150, 60));
        p.setBrush(look_ == Down ? QColor(255, 171, 63) : QColor(255, 231, 162));
        p.drawRoundedRect(r, 2, 2);
    }
    p.setPen(QPen(isEnabled() ? QColor(40, 40, 40) : QColor(150, 150, 150), 1.6));
    const QRectF c = r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3);
    p.drawLine(c.topLeft(), c.bottomRight());
    p.drawLine(c.topRight(), c.bottomLeft());
}

void CloseButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && !(closeClicked_ && *closeClicked_))
        look_ = Down;
    update();
}

void CloseButton::mouseReleaseEvent(QMouseEvent* e)
{
    look_ = rect().contains(e->pos()) ? Hover : Up;
    update();
    if (e->button() == Qt::LeftButton && rect().contains(e->pos())) {
        emit clicked();
        if (closeClicked_)
            *closeClicked_ = true;
        look_ = Up;
        update();
    }
}

void CloseButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

void CloseButton::enterEvent(QEnterEvent*)
{
    look_ = Hover;
    update();
}

void CloseButton::leaveEvent(QEvent*)
{
    look_ = Up;
    if (closeClicked_)
        *closeClicked_ = false;
    update();
}

// ---------------------------------------------------------------- status strip

StatusStrip::StatusStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picStatusBar"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(6, 2, 0, 0);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setTextFormat(Qt::PlainText);
    grip_ = new QSizeGrip(this);
    grip_->setObjectName(QStringLiteral("imgResize"));
    lay->addWidget(label_, 1);
    lay->addWidget(grip_, 0, Qt::AlignBottom | Qt::AlignRight);
    SetText(QStringLiteral("Resolution:") + QStringLiteral("      Size: "));
}

void StatusStrip::SetText(const QString& t)
{
    label_->setText(t);
}

QString StatusStrip::Text() const
{
    return label_->text();
}

void StatusStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(221, 236, 254));
    g.setColorAt(1, QColor(160, 191, 245));
    p.fillRect(rect(), g);
    p.setPen(QColor(140, 170, 210));
    p.drawLine(0, 0, width(), 0);
}
