#pragma once
#include "formats/dxf/DxfDrawing.h"

#include <QImage>
#include <QRectF>
#include <QSize>

// Drawing a DXF drawing into a picture.
namespace Dxf {

// The narrowest picture a drawing is rasterised at.
inline constexpr int MinimumRasterWidth = 10;

// The picture size for a drawing rasterised at the given width: the height
// follows the extents' proportion (width / (X extent / Y extent)).
QSize rasterSize(const QRectF& extents, int width);

// Draws the drawing black on white at the given size, fitted to the extents.
// Null when the picture cannot be allocated.
QImage render(const Drawing& drawing, QSize size, const QRectF& extents, bool greyscale);
}
