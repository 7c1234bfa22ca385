/*
 * Carries out PagePainter drawing on a QPainter, mapping layout units to device pixels through a
 * transform given to the base class. The painter's state is saved when the object is built and
 * restored when it is destroyed, so the hints and clipping set here end with the object; it must
 * be destroyed while the painter is still active.
 */
#include "output/QPainterPagePainter.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
// Scales by dpi divided by units per inch, then shifts by the corner; for example, at 600 dpi with
// the layout in inches and a corner of (30, 40), the unit point (1, 0) maps to (630, 40).
QTransform unitToPixels(const TileLayout& layout, double dpiX, double dpiY, const QPointF& corner)
{
    const double unitsPerInch = layout.unitsPerInch();
    return QTransform(dpiX / unitsPerInch, 0, 0, dpiY / unitsPerInch, corner.x(), corner.y());
}
} // namespace

QPainterPagePainter::QPainterPagePainter(QPainter& painter, const QImage& picture, const TileLayout& layout,
                                         double dpiX, double dpiY, const QPointF& printableCorner, Output output)
    : PagePainter(unitToPixels(layout, dpiX, dpiY, printableCorner)),
      m_painter(painter), m_picture(picture), m_output(output),
      m_devicePixelsPerPrinterPixel(dpiX / layout.dpiX())
{
    m_painter.save();
    if (m_output == Output::Device) {
        m_painter.setRenderHint(QPainter::LosslessImageRendering, true);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The printer clips to its printable area; so do we, on every device.
        m_painter.setClipRect(toDevice(QRectF(0, 0, layout.printableWidth(), layout.printableHeight())));
    } else {
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
}

QPainterPagePainter::~QPainterPagePainter()
{
    m_painter.restore();
}

void QPainterPagePainter::drawPicturePiece(const QRect& sourcePixels, const QRectF& target, const QRectF&)
{
    if (m_output == Output::Device) {
        // Only this page's pixels go to the device, never the whole picture.
        m_painter.drawImage(toDevice(target), m_picture.copy(sourcePixels));
    } else {
        // On screen, the sub-rectangle is drawn straight from the whole picture, with no copy
        // made.
        m_painter.drawImage(toDevice(target), m_picture, QRectF(sourcePixels));
    }
}

void QPainterPagePainter::setMarkPen(int penPixels)
{
    QPen pen(Qt::black, penPixels * m_devicePixelsPerPrinterPixel);
    // Flat caps end the lines exactly at their endpoints instead of half a pen width beyond them.
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
}

void QPainterPagePainter::drawCropMarkLine(const QLineF& line, int penPixels)
{
    setMarkPen(penPixels);
    m_painter.drawLine(toDevice(line));
}

void QPainterPagePainter::drawCropMarkArc(const TileLayout::Arc& arc, int penPixels)
{
    setMarkPen(penPixels);
    const QPointF corner(arc.centre.x() - arc.radius, arc.centre.y() - arc.radius);
    const QRectF box = toDevice(QRectF(corner, QSizeF(2 * arc.radius, 2 * arc.radius)));
    // QPainter takes arc angles in sixteenths of a degree, so a 90-degree span is passed as 1440.
    m_painter.drawArc(box, arc.startDegrees * 16, arc.spanDegrees * 16);
}

void QPainterPagePainter::drawPageNumber(const QString& text, const QPointF& anchor)
{
    const QFont font(QStringLiteral("Helvetica"), 10);
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, m_painter.device());
    // drawText places text by its baseline; adding the ascent, measured for the painter's own
    // device, puts the top of the text at the anchor.
    m_painter.drawText(toDevice(anchor) + QPointF(0, metrics.ascent()), text);
}
