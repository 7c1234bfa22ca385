/*
 * Turns a .dxf file into a picture. It parses the file into a Drawing, checks that the drawing has
 * content, sizes the raster from the extents and the width in the options, checks the memory
 * budget, and then renders.
 */
#include "formats/dxf/DxfReader.h"

#include "formats/MemoryBudget.h"
#include "formats/dxf/DxfParser.h"
#include "formats/dxf/DxfRenderer.h"

using OpenFailure::Reason;

bool DxfReader::canRead(const QString& path) const
{
    return lastFour(path) == QLatin1String(".DXF");
}

ReadResult DxfReader::read(const QString& path, const ReadOptions& options) const
{
    if (auto problem = unreadable(path))
        return *problem;
    Dxf::Drawing drawing;
    QString error;
    if (!Dxf::readDxf(path, &drawing, &error, options.progress))
        return ReadResult::failed(Reason::Damaged, error);
    const QRectF ext = drawing.extents();
    // Null extents alone do not make a drawing empty while entities remain; rasterSize then gives
    // a square picture.
    if (ext.isNull() && drawing.entities.empty())
        return ReadResult::failed(Reason::EmptyDrawing);
    const QSize size = Dxf::rasterSize(ext, options.dxfWidth);
    // Four bytes per pixel for the RGB32 picture, plus one more for the greyscale copy that render
    // converts to.
    if (!MemoryBudget::fits(size.width(), size.height(), options.greyscale ? 5.0 : 4.0))
        return ReadResult::tooLarge(size);
    QImage img = Dxf::render(drawing, size, ext, options.greyscale);
    // The budget can pass and the allocation still fail, which is reported the same way.
    if (img.isNull())
        return ReadResult::tooLarge(size);
    return ReadResult::picture(std::move(img), QStringLiteral("dxf"));
}
