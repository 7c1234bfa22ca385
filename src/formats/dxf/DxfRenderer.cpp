/*
 * Draws a parsed Drawing into a picture. rasterSize picks the height from the extents'
 * proportions. render fills a white RGB32 image, maps drawing units (y up) to pixels (y down), and
 * lets a Painter, an EntityWalker, walk the entities. The walker hands each entity over as
 * polygons, points or text, and Painter draws them with a cosmetic one-pixel black pen and no
 * antialiasing. Greyscale is a conversion of the finished picture.
 */
#include "formats/dxf/DxfRenderer.h"

#include "formats/dxf/DxfTessellation.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

namespace Dxf {

namespace {
// Draws black, one pixel wide, whatever the drawing's scale.
class Painter : public EntityWalker {
public:
    Painter(const Drawing& d, double ppu, QPainter* p, const QTransform& toPixels)
        : EntityWalker(d, ppu), m_painter(p), m_pixels(toPixels)
    {
    }

protected:
    void path(const QPolygonF& poly, bool closed, bool filled) override
    {
        // An empty polygon gives nothing to draw.
        if (poly.size() < 1)
            return;
        const QPolygonF px = m_pixels.map(poly);
        if (filled) {
            m_painter->setBrush(Qt::black);
            m_painter->drawPolygon(px);
            // The brush is reset so later closed outlines are drawn unfilled.
            m_painter->setBrush(Qt::NoBrush);
        } else if (closed) {
            m_painter->drawPolygon(px);
        } else if (px.size() == 1) {
            m_painter->drawPoint(px[0]);
        } else {
            m_painter->drawPolyline(px);
        }
    }
    void dot(const QPointF& p) override { m_painter->drawPoint(m_pixels.map(p)); }
    void textAt(const Entity& e, const QTransform& t) override
    {
        QStringList lines;
        const QRectF box = textBox(e, &lines);
        // Local frame of the text (drawing units, y up) to pixels.
        QTransform local;
        local.translate(e.points[0].x(), e.points[0].y());
        local.rotate(e.rotation);
        const QTransform m = local * t * m_pixels;
        // The square root of the determinant is the mean scale of the combined transform, so this
        // is the cap height in pixels; text under 1 or over 20000 pixels is skipped.
        const double heightPx = e.height * std::sqrt(std::fabs(m.determinant()));
        if (heightPx < 1.0 || heightPx > 20000.0)
            return;
        QFont f = textFont();
        f.setPixelSize(100);
        // Drawing units per font pixel, chosen so the 100-pixel font's cap height equals e.height;
        // with a cap share of 0.7 and height 7, unit is 0.1.
        const double unit = e.height / (100.0 * capShare());
        const double lineStep = e.height * 5.0 / 3.0 * e.lineSpacing;
        m_painter->save();
        // Font pixels -> drawing units: x by the width factor, y flipped (fonts run y down).
        QTransform font;
        font.scale(unit * e.xScale, -unit);
        m_painter->setTransform(font * m);
        m_painter->setFont(f);
        m_painter->setPen(Qt::black);
        for (int i = 0; i < lines.size(); ++i) {
            // With y up, box.bottom() is the box's larger y (its upper edge), so the first
            // baseline sits one text height below it and each later line one step lower.
            const double baseline = box.bottom() - e.height - lineStep * i; // y up, drawing units
            double x = box.left();
            const double lineWidth = QFontMetricsF(f).horizontalAdvance(lines[i]) * unit * e.xScale;
            if (e.hAlign == 1)
                x = box.left() + (box.width() - lineWidth) / 2;
            else if (e.hAlign == 2)
                x = box.right() - lineWidth;
            // The painter transform already scales by unit and xScale, so positions are divided
            // back into font pixels; y is negated to undo the flip.
            m_painter->drawText(QPointF(x / (unit * e.xScale), -baseline / unit), lines[i]);
        }
        m_painter->restore();
    }

private:
    QPainter* m_painter;
    QTransform m_pixels;
};
} // namespace

QSize rasterSize(const QRectF& extents, int width)
{
    width = std::max(width, MinimumRasterWidth);
    double xe = extents.width(), ye = extents.height();
    // No extent in either direction: a square picture.
    if (!(xe > 0) && !(ye > 0))
        return QSize(width, width);
    if (!(xe > 0))
        xe = ye; // a vertical drawing only: keep it square
    // Extents 200 by 100 at width 3000 give a height of 1500; a flat drawing (ye 0) gives 0, which
    // becomes one pixel below.
    const double h = width / (xe / ye);
    // Extreme proportions hand on an INT_MAX height rather than overflowing the int conversion.
    if (!std::isfinite(h) || h > 2e9)
        return QSize(width, INT_MAX);
    return QSize(width, std::max(1, int(std::lround(h))));
}

QImage render(const Drawing& drawing, QSize size, const QRectF& extents, bool greyscale)
{
    if (size.isEmpty())
        return {};
    QImage img(size, QImage::Format_RGB32);
    if (img.isNull())
        return {};
    img.fill(Qt::white);
    double xe = extents.width(), ye = extents.height();
    // Zero-width extents fall back to the height, or to 1 unit, so s stays finite.
    if (!(xe > 0))
        xe = ye > 0 ? ye : 1.0;
    // The extents' left edge on pixel 0 and right edge on the last pixel.
    const double s = (size.width() - 1) / xe;
    // Pixel x = (x - left) * s and pixel y = (bottom - y) * s; extents.bottom() is the largest y,
    // so the drawing's top lands on row 0.
    QTransform toPixels(s, 0, 0, -s, -extents.left() * s, extents.bottom() * s);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black);
        pen.setWidth(1);
        pen.setCosmetic(true);
        p.setPen(pen);
        // s also sets how finely the walker samples curves.
        Painter painter(drawing, s, &p, toPixels);
        painter.walk(drawing.entities, QTransform(), 0);
    }
    if (greyscale)
        return img.convertToFormat(QImage::Format_Grayscale8);
    return img;
}
} // namespace Dxf
