#pragma once
#include "output/PagePainter.h"

#include <QByteArray>
#include <QSizeF>

class PdfTileWriter;

// A page of the program's own PDF writer: drawing calls become PDF content
// in points from the paper's bottom-left corner, the picture's parts image
// objects of their own (or the writer's one shared JPEG under the clip).
class PdfPagePainter : public PagePainter {
public:
    PdfPagePainter(PdfTileWriter& writer, const TileLayout& layout);

    void drawPicturePiece(const QRect& sourcePixels, const QRectF& target, const QRectF& wholePicture) override;
    void drawCropMarkLine(const QLineF& line, int penPixels) override;
    void drawCropMarkArc(const TileLayout::Arc& arc, int penPixels) override;
    void drawPageNumber(const QString& text, const QPointF& anchor) override;
    // Writes the page to the file.
    void finish();

private:
    void setStrokeWidth(int penPixels);
    void placeImage(int imageId, const QRectF& target);

    PdfTileWriter& m_writer;
    QSizeF m_paper;
    double m_pointsPerPrinterPixel;
    QByteArray m_content;
    int m_imageId = 0;
    double m_strokeWidth = -1;  // none set yet
};
