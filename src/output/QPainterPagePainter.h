#pragma once
#include "output/PagePainter.h"

#include <QImage>

class QPainter;

// A page on a QPainter: a printer or other paged device, or a screen
// picture (the preview canvas, saved tiles). Device pixels are at
// dpiX x dpiY; printableCorner is where the printable area's corner is, in
// device pixels from the painter's origin.
class QPainterPagePainter : public PagePainter {
public:
    enum class Output {
        // Exact pixels, clipped to the printable area as a printer clips;
        // only the page's pixels are handed to the device.
        Device,
        // Smoothly scaled, for a picture seen on screen.
        Screen,
    };
    QPainterPagePainter(QPainter& painter, const QImage& picture, const TileLayout& layout, double dpiX,
                        double dpiY, const QPointF& printableCorner, Output output);
    ~QPainterPagePainter() override;

    void drawPicturePiece(const QRect& sourcePixels, const QRectF& target, const QRectF& wholePicture) override;
    void drawCropMarkLine(const QLineF& line, int penPixels) override;
    void drawCropMarkArc(const TileLayout::Arc& arc, int penPixels) override;
    void drawPageNumber(const QString& text, const QPointF& anchor) override;

private:
    void setMarkPen(int penPixels);

    QPainter& m_painter;
    QImage m_picture;
    Output m_output;
    double m_devicePixelsPerPrinterPixel;
};
