/*
 * Draws one page in a fixed order: the picture piece first, so crop marks and the page number lie
 * over it. Each part is skipped when it is empty or not asked for.
 */
#include "output/PagePainter.h"

void paintPage(PagePainter& painter, const TileLayout& layout, int page, QSize picturePixels,
               const PageMarks& marks)
{
    const TileLayout::Piece piece = layout.pagePiece(page, picturePixels);
    if (!piece.source.isEmpty()) {
        const QRectF region = layout.pageRegion(page);
        // Shifting by the region's negated corner puts the whole picture in page coordinates, for
        // painters that place it once and leave the trimming to the page clip.
        const QRectF whole(-region.left(), -region.top(), layout.width(), layout.height());
        painter.drawPicturePiece(piece.source, piece.target, whole);
    }
    if (marks.cropMarks) {
        for (const QLineF& line : layout.cropMarkLines())
            painter.drawCropMarkLine(line, TileLayout::MarkPenPixels);
        for (const TileLayout::Arc& arc : layout.cropMarkArcs())
            painter.drawCropMarkArc(arc, TileLayout::ArcPenPixels);
    }
    if (marks.pageNumbers)
        painter.drawPageNumber(QString::number(page), layout.pageNumberAnchor());
}
