#pragma once
#include "core/Units.h"

#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

class QPageLayout;

// The one page grid shared by printing, preview and saving tiles: the
// picture at its physical size laid over printable areas that abut.
// Lengths are in the picture's unit unless named twips.
class TileLayout {
public:
    TileLayout() = default;
    // W x H: the picture's physical size; PW x PH: one printable area, all in
    // the unit. Margins and paper in twips; dpiX = printer pixels per inch.
    TileLayout(float width, float height, Unit unit, float printableWidth,
               float printableHeight, double marginXTwips = 0, double marginYTwips = 0,
               double paperWidthTwips = 0, double paperHeightTwips = 0, double dpiX = 1200);
    // From a printer's or PDF writer's page layout (printable area = paint rect).
    static TileLayout fromPageLayout(float width, float height, Unit unit,
                                     const QPageLayout& page, double dpiX);
    // The paper and the printable area on it, in points from the paper's
    // top-left corner, unrounded: a layout in points (a printer's) as it is,
    // any other exactly as its paper and margins were given.
    struct PaperPoints {
        QSizeF paper;
        QRectF printable;
    };
    static PaperPoints paperOf(const QPageLayout& page);

    // q itself when whole, otherwise Int(q + 1); on the single-precision quotient.
    static int roundUp(float q);

    Unit unit() const { return m_unit; }
    double twipsPerUnit() const;
    double unitsPerInch() const;

    float width() const { return m_w; }
    float height() const { return m_h; }
    float printableWidth() const { return m_pw; }
    float printableHeight() const { return m_ph; }
    double marginXTwips() const { return m_mx; }
    double marginYTwips() const { return m_my; }
    double paperWidthTwips() const { return m_paperW; }
    double paperHeightTwips() const { return m_paperH; }
    // Printer pixels per inch across the page: the crop marks' pens are in them.
    double dpiX() const { return m_dpiX; }

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int pageCount() const { return columns() * rows(); }

    // Pages are numbered from 1, row by row from the top, left to right.
    int pageNumber(int row, int column) const { return row * columns() + column + 1; }
    int rowOf(int page) const { return (page - 1) / columns(); }
    int columnOf(int page) const { return (page - 1) % columns(); }

    // first == 0 selects every page; otherwise first <= page <= last.
    static bool isSelected(int page, int first, int last);

    // The picture region one page shows, in the unit from the picture's
    // top-left corner: [k PW, (k+1) PW) x [j PH, (j+1) PH). Each origin is
    // k x PW, never a sum of pages, so nothing accumulates over columns.
    QRectF pageRegion(int page) const;

    // The part of a picture of the given pixel size that one page needs:
    // whole source pixels, and where they land on the page, in the unit,
    // relative to the printable area's corner (may start slightly outside it).
    struct Piece {
        QRect source;  // empty when the page shows nothing of the picture
        QRectF target;
    };
    Piece pagePiece(int page, QSize picturePixels) const;

    // Crop marks, in the unit from the printable area's corner. Their
    // sizes are set in twips; their pens in printer pixels at the layout's
    // resolution, the thinnest line the printer draws cleanly.
    struct Arc {
        QPointF centre;
        double radius;
        int startDegrees;  // counter-clockwise from 3 o'clock, as QPainter draws arcs
        int spanDegrees;
    };
    static constexpr double MarkLengthTwips = 360;
    static constexpr double MarkInsetTwips = 5;
    static constexpr double ArcRadiusTwips = 270;
    static constexpr int MarkPenPixels = 5;
    static constexpr int ArcPenPixels = 3;
    QVector<QLineF> cropMarkLines() const;
    QVector<Arc> cropMarkArcs() const;

    // Where the page number starts: the middle of the printable area's top edge.
    QPointF pageNumberAnchor() const { return QPointF(m_pw / 2.0, 0.0); }

    // Tile file names: base (name minus its last four characters), the page
    // number with at least two digits, then those four characters.
    static QString tileFileName(const QString& fileName, int page);

private:
    Unit m_unit = Unit::Inch;
    float m_w = 0, m_h = 0, m_pw = 0, m_ph = 0;
    double m_mx = 0, m_my = 0, m_paperW = 0, m_paperH = 0;
    double m_dpiX = 1200;
    int m_columns = 0, m_rows = 0;
};
