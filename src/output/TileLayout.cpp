/*
 * Splits a picture of a given size and unit into pages the size of the printable area, row by row
 * and column by column. For each page it gives the region, in picture units, and the pixel piece
 * of the picture to draw there, in page-local units. It also gives crop mark geometry and numbered
 * tile file names. paperOf reads the paper and printable area in points from a QPageLayout;
 * fromPageLayout turns those points into layout units for sizes and twips for the paper and
 * margins.
 */
#include "output/TileLayout.h"

#include "core/Units.h"

#include <QMarginsF>
#include <QPageLayout>
#include <cmath>

// For example, a picture 20 wide on a printable width of 7.5 gives 2.67, rounded up to 3 columns,
// while 15 on 7.5 gives exactly 2; the checks written as !(x > 0) also reject NaN.
TileLayout::TileLayout(float width, float height, Unit unit, float printableWidth,
                       float printableHeight, double marginXTwips, double marginYTwips,
                       double paperWidthTwips, double paperHeightTwips, double dpiX)
    : m_unit(unit), m_w(width), m_h(height),
      m_pw(printableWidth), m_ph(printableHeight), m_mx(marginXTwips), m_my(marginYTwips),
      m_paperW(paperWidthTwips), m_paperH(paperHeightTwips), m_dpiX(dpiX)
{
    // A page of no size, or a picture of no size, gives no pages at all.
    if (!(m_w > 0) || !(m_h > 0) || !(m_pw > 0) || !(m_ph > 0))
        return;
    m_columns = roundUp(m_w / m_pw);
    m_rows = roundUp(m_h / m_ph);
}

namespace {
// Points per unit, as Qt defines its units; a millimetre is exactly 72 / 25.4.
double pointsPer(QPageLayout::Unit unit)
{
    switch (unit) {
    case QPageLayout::Millimeter: return Units::PointsPerInch / Units::MmPerInch;
    case QPageLayout::Point: return 1.0;
    case QPageLayout::Inch: return Units::PointsPerInch;
    case QPageLayout::Pica: return 12.0;
    case QPageLayout::Didot: return 1.065826771;
    case QPageLayout::Cicero: return 12.789921252;
    }
    // Reached only for a value outside the listed units.
    return 1.0;
}
} // namespace

TileLayout::PaperPoints TileLayout::paperOf(const QPageLayout& page)
{
    PaperPoints p;
    // An invalid layout returns default-constructed sizes, which the constructor then turns into
    // zero pages.
    if (!page.isValid())
        return p;
    if (page.units() == QPageLayout::Point) {
        // A printer's layout: paper and printable area as its driver reports
        // them (A4 is 595 x 842 points in the queues' PPD files).
        const QRectF full = page.fullRect();
        const QRectF paint = page.paintRect();
        p.paper = full.size();
        // The paint area is moved so that it is measured from the paper's corner.
        p.printable = paint.translated(-full.topLeft());
        return p;
    }
    // Paper and margins chosen in another unit (a PDF file's) are taken
    // exactly: QPageLayout rounds them to whole points when converting.
    const QPageSize size = page.pageSize();
    const double k = pointsPer(QPageLayout::Unit(size.definitionUnits()));
    p.paper = QSizeF(size.definitionSize().width() * k, size.definitionSize().height() * k);
    // The page size carries no orientation, so landscape swaps width and height.
    if (page.orientation() == QPageLayout::Landscape)
        p.paper.transpose();
    p.printable = QRectF(QPointF(0, 0), p.paper);
    if (page.mode() != QPageLayout::FullPageMode) {
        // Margins use the layout's own unit, which can differ from the unit the page size was
        // defined in.
        const double m = pointsPer(page.units());
        const QMarginsF margins = page.margins();
        p.printable = p.printable.marginsRemoved(
            QMarginsF(margins.left() * m, margins.top() * m, margins.right() * m, margins.bottom() * m));
    }
    return p;
}

TileLayout TileLayout::fromPageLayout(float width, float height, Unit unit,
                                      const QPageLayout& page, double dpiX)
{
    // In inches, 540 points of printable width become 7.5 units, and a 36-point left margin
    // becomes 720 twips, at 20 twips per point.
    const PaperPoints p = paperOf(page);
    const double unitPerPoint = Units::unitsPerInch(unit) / Units::PointsPerInch;
    const double twipsPerPoint = Units::TwipsPerPoint;
    return TileLayout(width, height, unit, float(p.printable.width() * unitPerPoint),
                      float(p.printable.height() * unitPerPoint), p.printable.left() * twipsPerPoint,
                      p.printable.top() * twipsPerPoint, p.paper.width() * twipsPerPoint,
                      p.paper.height() * twipsPerPoint, dpiX);
}

// Rounds up, but whole values are kept as they are: 2.0 gives 2, 2.1 gives 3, and non-finite or
// non-positive values give 0.
int TileLayout::roundUp(float q)
{
    if (!std::isfinite(q) || q <= 0)
        return 0;
    const float whole = std::floor(q);
    if (whole == q)
        return int(whole);
    return int(std::floor(q + 1.0f));
}

double TileLayout::unitsPerInch() const
{
    return Units::unitsPerInch(m_unit);
}

double TileLayout::twipsPerUnit() const
{
    return Units::TwipsPerInch / unitsPerInch();
}

bool TileLayout::isSelected(int page, int first, int last)
{
    // A first page of 0 selects every page; otherwise the range is inclusive, so first 2 and last
    // 4 select pages 2, 3 and 4.
    return first == 0 || (first <= page && page <= last);
}

QRectF TileLayout::pageRegion(int page) const
{
    const int k = columnOf(page);
    const int j = rowOf(page);
    // The last column or row can extend past the picture; pagePiece cuts the region at the
    // picture's edge.
    return QRectF(double(k) * m_pw, double(j) * m_ph, m_pw, m_ph);
}

TileLayout::Piece TileLayout::pagePiece(int page, QSize px) const
{
    Piece piece;
    if (page < 1 || page > pageCount() || px.isEmpty())
        return piece;
    const QRectF region = pageRegion(page);
    const double x0 = region.left(), y0 = region.top();
    const double x1 = std::min(region.right(), double(m_w));
    const double y1 = std::min(region.bottom(), double(m_h));
    if (!(x1 > x0) || !(y1 > y0))
        return piece;
    // Example: a picture 10 units wide stored as 1001 pixels gives sx = 100.1. A region starting
    // at 7.5 starts at pixel 750.75, so px0 is 750, and the target x is 750 / 100.1 − 7.5, about
    // −0.0075. The cut pixel therefore starts just before the page edge and is clipped there.
    const double sx = px.width() / double(m_w);   // pixels per unit
    const double sy = px.height() / double(m_h);
    // Whole pixels that touch the region; a pixel cut by the page edge is
    // taken on both pages and clipped by each.
    int px0 = int(std::floor(x0 * sx + 1e-9));
    int py0 = int(std::floor(y0 * sy + 1e-9));
    int px1 = int(std::ceil(x1 * sx - 1e-9));
    int py1 = int(std::ceil(y1 * sy - 1e-9));
    px0 = std::clamp(px0, 0, px.width());
    py0 = std::clamp(py0, 0, px.height());
    px1 = std::clamp(px1, px0, px.width());
    py1 = std::clamp(py1, py0, px.height());
    if (px1 <= px0 || py1 <= py0)
        return piece;
    piece.source = QRect(px0, py0, px1 - px0, py1 - py0);
    // The target is measured from the page region's own corner, in layout units.
    piece.target = QRectF(px0 / sx - x0, py0 / sy - y0, (px1 - px0) / sx, (py1 - py0) / sy);
    return piece;
}

QVector<QLineF> TileLayout::cropMarkLines() const
{
    const double w = m_pw, h = m_ph;
    // The lines on the right and bottom edges sit e inside w and h, so they lie within the
    // printable area rather than on its far edge.
    const double l = MarkLengthTwips / twipsPerUnit(), e = MarkInsetTwips / twipsPerUnit();
    return {
        QLineF(0, 0, l, 0),                QLineF(0, 0, 0, l),
        QLineF(w - l, 0, w, 0),            QLineF(w - e, 0, w - e, l),
        QLineF(0, h - e, l, h - e),        QLineF(0, h - e, 0, h - l),
        QLineF(w - e, h - e, w - l, h - e), QLineF(w - e, h - e, w - e, h - l),
    };
}

QVector<TileLayout::Arc> TileLayout::cropMarkArcs() const
{
    const double w = m_pw, h = m_ph;
    // Angles follow Qt: 0 points right and angles go counter-clockwise on screen, so the top-left
    // arc runs from straight down (270) to straight right (360). The right and bottom centres sit
    // one twip inside the area.
    const double r = ArcRadiusTwips / twipsPerUnit(), twip = 1 / twipsPerUnit();
    // Only the quarter of each circle that lies inside the printable area.
    return {
        {QPointF(0, 0), r, 270, 90},
        {QPointF(w - twip, 0), r, 180, 90},
        {QPointF(0, h - twip), r, 0, 90},
        {QPointF(w - twip, h - twip), r, 90, 90},
    };
}

QString TileLayout::tileFileName(const QString& fileName, int page)
{
    // The last four characters are kept as the extension and the page number, padded to two
    // digits, is put before them: "tile.bmp" gives "tile03.bmp" for page 3 and "tile123.bmp" for
    // page 123. A name shorter than four characters becomes all extension, so "ab" gives "01ab".
    const QString base = fileName.left(std::max(0, int(fileName.size()) - 4));
    const QString ext = fileName.right(4);
    return base + QStringLiteral("%1").arg(page, 2, 10, QLatin1Char('0')) + ext;
}
