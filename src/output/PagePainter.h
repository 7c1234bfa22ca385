#pragma once
#include "output/TileLayout.h"

#include <QLineF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <cmath>

// What goes on a page besides the picture.
struct PageMarks {
    bool cropMarks = false;
    bool pageNumbers = false;
};

// The drawing calls a tiled page is made of. Every length is in the
// layout's unit from the printable area's top-left corner; the painter
// turns it into device units through one transform, so each position is
// converted once from where the layout put it.
class PagePainter {
public:
    explicit PagePainter(const QTransform& unitToDevice) : m_unitToDevice(unitToDevice) {}
    virtual ~PagePainter() = default;
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // The page's part of the picture: whole source pixels and where they
    // land. wholePicture is where the entire picture lies relative to this
    // page, for a painter that holds the picture once for every page.
    virtual void drawPicturePiece(const QRect& sourcePixels, const QRectF& target, const QRectF& wholePicture) = 0;
    // Crop marks are printer hairlines: their pens are in printer pixels at
    // the layout's resolution.
    virtual void drawCropMarkLine(const QLineF& line, int penPixels) = 0;
    virtual void drawCropMarkArc(const TileLayout::Arc& arc, int penPixels) = 0;
    // Text whose top-left corner is at the anchor.
    virtual void drawPageNumber(const QString& text, const QPointF& anchor) = 0;

protected:
    QPointF toDevice(const QPointF& p) const { return m_unitToDevice.map(p); }
    QLineF toDevice(const QLineF& l) const { return m_unitToDevice.map(l); }
    QRectF toDevice(const QRectF& r) const { return m_unitToDevice.mapRect(r); }
    // Device units per unit along x, for lengths such as a radius.
    double scaleX() const { return m_unitToDevice.m11(); }
    double scaleY() const { return std::abs(m_unitToDevice.m22()); }

private:
    QTransform m_unitToDevice;
};

// Lays out one page of the grid and draws it: the page's part of a picture
// of the given pixel size, then the crop marks and the page number asked for.
void paintPage(PagePainter& painter, const TileLayout& layout, int page, QSize picturePixels,
               const PageMarks& marks);
