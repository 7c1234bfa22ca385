/*
 * Paints one ruler: a filled band with a border, an inset strip in the palette's base colour, and
 * tick marks with labels from the ticks given to setTicks. Tick positions are twips, scaled by
 * pixels per twip and offset by the ruler's start in the widget. Only the part of start to start
 * plus length that falls inside the widget is painted and the painter is clipped to it, so a ruler
 * scrolled partly out of view draws only its visible part.
 */
#include "view/widgets/RulerWidget.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

RulerWidget::RulerWidget(Qt::Orientation o, QWidget* parent) : QWidget(parent), m_orientation(o)
{
    setObjectName(o == Qt::Horizontal ? QStringLiteral("horizontalRuler") : QStringLiteral("verticalRuler"));
    // The paint fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RulerWidget::setTicks(const RulerModel::Ticks& t, double start, double length, double pixelsPerTwip)
{
    m_ticks = t;
    m_start = start;
    m_length = length;
    m_ppt = pixelsPerTwip;
    update();
}

void RulerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool horiz = m_orientation == Qt::Horizontal;
    p.fillRect(rect(), FillColour);
    p.setPen(BorderColour);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // The ruler proper: 45 twips into the band, band thickness less 90.
    const double off = 45 * m_ppt;
    // With BandTwips 315 the strip is 225 twips thick; at 15 twips per pixel that is 15 pixels,
    // starting 3 pixels into the band.
    const double thick = (BandTwips - 90) * m_ppt;
    const double along = horiz ? width() : height();
    const double a0 = std::max(0.0, m_start);
    const double a1 = std::min(along, m_start + m_length);
    // No part of the ruler is in view: only the band is painted.
    if (a1 <= a0)
        return;
    QRectF strip = horiz ? QRectF(a0, off, a1 - a0, thick) : QRectF(off, a0, thick, a1 - a0);
    p.fillRect(strip, palette().color(QPalette::Base));
    p.setClipRect(strip);
    p.setPen(palette().color(QPalette::Text));

    auto line = [&](double pos, double from, double to) {
        // pos along the ruler (pixels from its start); from/to across it,
        // measured from the ruler's top (or left) edge.
        const double a = std::floor(m_start + pos) + 0.5;
        // Ticks more than a pixel outside the visible part are skipped.
        if (a < a0 - 1 || a > a1 + 1)
            return;
        if (horiz)
            p.drawLine(QPointF(a, off + from), QPointF(a, off + to));
        else
            p.drawLine(QPointF(off + from, a), QPointF(off + to, a));
    };
    // A full-height line marks the ruler's start.
    line(0, thick, 0);
    for (const auto& m : m_ticks.minors) {
        const double pos = m.position * m_ppt;
        // Minor ticks rise from the far edge: midpoint ticks reach two thirds across, the others
        // half.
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
            // The label starts 30 twips past its tick; adding the ascent turns the wanted top
            // position into the baseline drawText takes.
            p.drawText(QPointF(std::floor(m_start + pos) + 30 * m_ppt, off - 20 * m_ppt + fm.ascent()), m.label);
        } else {
            // The text runs downwards, its top toward the ruler's right.
            p.save();
            // After the quarter turn, drawing at (0, ascent) puts the baseline an ascent to the
            // left of this point, so the text's top lies on it, 150 twips across the strip.
            p.translate(off + 150 * m_ppt, std::floor(m_start + pos) + 30 * m_ppt);
            p.rotate(90);
            p.drawText(QPointF(0, fm.ascent()), m.label);
            p.restore();
        }
    }
}
