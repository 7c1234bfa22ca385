#pragma once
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
// Lengths are in the picture's unit ("mm" or inches) unless named twips.
class TileLayout {
public:
    TileLayout() = default;
    // W x H: the picture's physical size; PW x PH: one printable area, all in
    // the unit. Margins and paper in twips; dpi = printer pixels per inch.
    TileLayout(float width, float height, const QString& unit, float printableWidth,
               float printableHeight, double marginXTwips = 0, double marginYTwips = 0,
               double paperWidthTwips = 0, double paperHeightTwips = 0, double dpiX = 1200,
               double dpiY = 1200);
    // From a printer's or PDF writer's page layout (printable area = paint rect).
    static TileLayout FromPageLayout(float width, float height, const QString& unit,
                                     const QPageLayout& page, double dpiX, double dpiY);
    // The paper and the printable area on it, in points from the paper's
    // top-left corner, unrounded: a layout in points (a printer's) as it is,
    // any other exactly as its paper and margins were given.
    struct PaperPoints {
        QSizeF paper;
        QRectF printable;
    };
    static PaperPoints paperOf(const QPageLayout& page);

    // q itself when whole, otherwise Int(q + 1); on the single-precision quotient.
    static int RoundUp(float q);

    bool IsMm() const { return m_mm; }
    QString Unit() const { return m_unit; }
    double TwipsPerUnit() const;
    double UnitsPerInch() const;

    float Width() const { return m_w; }
    float Height() const { return m_h; }
    float PrintableWidth() const { return m_pw; }
    float PrintableHeight() const { return m_ph; }
    double MarginXTwips() const { return m_mx; }
    double MarginYTwips() const { return m_my; }
    double PaperWidthTwips() const { return m_paperW; }
    double PaperHeightTwips() const { return m_paperH; }
    double DpiX() const { return m_dpiX; }
    double DpiY() const { return m_dpiY; }

    int LastColumn() const { return m_lastColumn; }
    int LastRow() const { return m_lastRow; }
    int Columns() const { return m_lastColumn + 1; }
    int Rows() const { return m_lastRow + 1; }
    int PageCount() const { return Columns() * Rows(); }

    // Pages are numbered from 1, row by row from the top, left to right.
    int PageNumber(int row, int column) const { return row * Columns() + column + 1; }
    int RowOf(int page) const { return (page - 1) / Columns(); }
    int ColumnOf(int page) const { return (page - 1) % Columns(); }

    // first == 0 selects every page; otherwise first <= page <= last.
    static bool IsSelected(int page, int first, int last);

    // The picture region one page shows, in the unit from the picture's
    // top-left corner: [k PW, (k+1) PW) x [j PH, (j+1) PH). Each origin is
    // k x PW, never a sum of pages, so nothing accumulates over columns.
    QRectF PageRegion(int page) const;

    // The part of a picture of the given pixel size that one page needs:
    // whole source pixels, and where they land on the page, in the unit,
    // relative to the printable area's corner (may start slightly outside it).
    struct Piece {
        QRect source;  // empty when the page shows nothing of the picture
        QRectF target;
    };
    Piece PagePiece(int page, QSize picturePixels) const;

    // Crop marks in twips from the printable area's corner.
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
    QVector<QLineF> CropMarkLines() const;
    QVector<Arc> CropMarkArcs() const;

    // Where the page number starts: the middle of the printable area's top edge.
    QPointF PageNumberAnchor() const { return QPointF(m_pw / 2.0, 0.0); }

    // Tile file names: base (name minus its last four characters), the page
    // number with at least two digits, then those four characters.
    static QString TileFileName(const QString& fileName, int page);

private:
    QString m_unit = QStringLiteral("in");
    bool m_mm = false;
    float m_w = 0, m_h = 0, m_pw = 0, m_ph = 0;
    double m_mx = 0, m_my = 0, m_paperW = 0, m_paperH = 0;
    double m_dpiX = 1200, m_dpiY = 1200;
    int m_lastColumn = -1, m_lastRow = -1;
};
