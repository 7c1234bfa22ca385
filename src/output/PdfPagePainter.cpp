/*
 * Builds one PDF page's content stream: drawing calls map positions from layout units into points
 * with y upwards, append operators to m_content, and finish hands the stream, paper size and image
 * id to the writer. The constructor opens a saved graphics state clipped to the printable area,
 * and finish closes it, so every drawing call must come between the two.
 */
#include "output/PdfPagePainter.h"

#include "core/Units.h"
#include "output/PdfTileWriter.h"

#include <cmath>

namespace {
// Points from the paper's bottom-left corner, y upwards; the printable
// area's corner sits at the unprintable margins.
QTransform unitToPoints(const TileLayout& layout)
{
    const double pointsPerUnit = Units::PointsPerInch / layout.unitsPerInch();
    const double left = layout.marginXTwips() / Units::TwipsPerPoint;
    const double top = layout.paperHeightTwips() / Units::TwipsPerPoint - layout.marginYTwips() / Units::TwipsPerPoint;
    // y is negated so layout units, which grow downwards from the printable area's top, map to
    // points that fall from the paper's top margin.
    return QTransform(pointsPerUnit, 0, 0, -pointsPerUnit, left, top);
}

// Text for a PDF string in parentheses.
QByteArray literal(const QString& text)
{
    QByteArray out;
    // Parentheses and backslashes are escaped so that no character can end the "( ... )" string
    // early.
    for (char c : text.toLatin1()) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}
} // namespace

PdfPagePainter::PdfPagePainter(PdfTileWriter& writer, const TileLayout& layout)
    : PagePainter(unitToPoints(layout)), m_writer(writer),
      m_paper(layout.paperWidthTwips() / Units::TwipsPerPoint, layout.paperHeightTwips() / Units::TwipsPerPoint),
      m_pointsPerPrinterPixel(Units::PointsPerInch / layout.dpiX())
{
    // mapRect normalises the flipped rectangle, so left and top give its lowest corner, the
    // lower-left corner that re expects.
    const QRectF clip = toDevice(QRectF(0, 0, layout.printableWidth(), layout.printableHeight()));
    m_content += "q\n" + PdfTileWriter::number(clip.left()) + " " + PdfTileWriter::number(clip.top()) + " "
        + PdfTileWriter::number(clip.width()) + " " + PdfTileWriter::number(clip.height()) + " re W n\n";
}

void PdfPagePainter::placeImage(int imageId, const QRectF& target)
{
    const QRectF r = toDevice(target);
    // cm maps the unit square the image is drawn into onto r; after normalisation r.top() is again
    // the lower edge.
    m_content += "q " + PdfTileWriter::number(r.width()) + " 0 0 " + PdfTileWriter::number(r.height()) + " "
        + PdfTileWriter::number(r.left()) + " " + PdfTileWriter::number(r.top()) + " cm /Im0 Do Q\n";
    // The page records only the last image id placed, and its content always refers to the image
    // as /Im0.
    m_imageId = imageId;
}

// A shared id of zero means there is no shared image; with no picture either, nothing is drawn and
// the page carries no image.
void PdfPagePainter::drawPicturePiece(const QRect& sourcePixels, const QRectF& target, const QRectF& wholePicture)
{
    // A shared JPEG is placed whole on every page and clipped by it.
    if (m_writer.m_sharedImageId)
        placeImage(m_writer.m_sharedImageId, wholePicture);
    else if (!m_writer.m_picture.isNull())
        placeImage(m_writer.writeImagePiece(sourcePixels), target);
}

void PdfPagePainter::setStrokeWidth(int penPixels)
{
    const double width = penPixels * m_pointsPerPrinterPixel;
    // The first stroke also sets a black stroke colour and butt caps; later calls write a width
    // only when it changes, so repeated marks share one setting.
    if (m_strokeWidth < 0)
        m_content += "0 G " + PdfTileWriter::number(width) + " w 0 J\n";
    else if (width != m_strokeWidth)
        m_content += PdfTileWriter::number(width) + " w\n";
    m_strokeWidth = width;
}

void PdfPagePainter::drawCropMarkLine(const QLineF& line, int penPixels)
{
    setStrokeWidth(penPixels);
    const QLineF l = toDevice(line);
    m_content += PdfTileWriter::number(l.x1()) + " " + PdfTileWriter::number(l.y1()) + " m "
        + PdfTileWriter::number(l.x2()) + " " + PdfTileWriter::number(l.y2()) + " l S\n";
}

void PdfPagePainter::drawCropMarkArc(const TileLayout::Arc& arc, int penPixels)
{
    setStrokeWidth(penPixels);
    // One cubic Bezier curve for the quarter circle. Angles run
    // counter-clockwise on the paper, as they do for QPainter on screen.
    const QPointF c = toDevice(arc.centre);
    const double r = arc.radius * scaleX();
    const double a0 = arc.startDegrees * M_PI / 180.0;
    const double a1 = (arc.startDegrees + arc.spanDegrees) * M_PI / 180.0;
    // k is the control points' distance along each end's tangent; for a 90° span, tan(22.5°) ≈
    // 0.414 gives k ≈ 0.552 r.
    const double k = r * 4.0 / 3.0 * std::tan((a1 - a0) / 4.0);
    const double x0 = c.x() + r * std::cos(a0), y0 = c.y() + r * std::sin(a0);
    const double x3 = c.x() + r * std::cos(a1), y3 = c.y() + r * std::sin(a1);
    // The first control point lies along the tangent at a0 in the direction of travel, the second
    // back along the tangent at a1.
    const double x1 = x0 - k * std::sin(a0), y1 = y0 + k * std::cos(a0);
    const double x2 = x3 + k * std::sin(a1), y2 = y3 - k * std::cos(a1);
    auto n = &PdfTileWriter::number;
    m_content += n(x0) + " " + n(y0) + " m " + n(x1) + " " + n(y1) + " " + n(x2) + " " + n(y2) + " " + n(x3) + " "
        + n(y3) + " c S\n";
}

void PdfPagePainter::drawPageNumber(const QString& text, const QPointF& anchor)
{
    // Helvetica's ascender is 718/1000: the digits' tops touch the anchor.
    const double size = 10.0;
    const QPointF at = toDevice(anchor);
    // Td places the baseline: at 10 points it sits 7.18 points below the anchor, with the fill set
    // to black for the text.
    m_content += "0 g BT /F1 " + PdfTileWriter::number(size) + " Tf " + PdfTileWriter::number(at.x()) + " "
        + PdfTileWriter::number(at.y() - 0.718 * size) + " Td (" + literal(text) + ") Tj ET\n";
}

void PdfPagePainter::finish()
{
    // Closes the state opened in the constructor, ending the clip before the page is written.
    m_content += "Q\n";
    m_writer.writePage(m_paper, m_content, m_imageId);
}
