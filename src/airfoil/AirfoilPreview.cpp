/*
 * Paints the outline held in m_outline, fitted to the widget anew on each paint. The setters store
 * a new outline or new colours and schedule a repaint. paintEvent fits the outline with
 * previewTransform and draws it with one-pixel cosmetic pens, so the lines stay thin at any scale.
 */
#include "airfoil/AirfoilPreview.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

AirfoilPreview::AirfoilPreview(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void AirfoilPreview::setOutline(const AirfoilPlot::Outline& outline)
{
    m_outline = outline;
    update();
}

void AirfoilPreview::setColours(const QColor& upper, const QColor& lower)
{
    m_upper = upper;
    m_lower = lower;
    update();
}

void AirfoilPreview::paintEvent(QPaintEvent*)
{
    if (m_outline.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    auto pen = [](const QColor& c) {
        QPen p(c, 1.0);
        p.setCosmetic(true);
        return p;
    };
    // A little room around the outline, more in a large preview.
    const double margin = std::clamp(std::min(width(), height()) * 0.03, 4.0, 16.0);
    const QTransform t = AirfoilPlot::previewTransform(m_outline, size(), margin);
    AirfoilPlot::draw(painter, m_outline, t, pen(m_upper), pen(m_lower));
}
