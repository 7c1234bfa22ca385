#pragma once
#include <QImage>
#include <QSize>
#include <QStringList>

class EditProgress;

// The six resampling filters, in the order the Image Resolution dialog
// lists them. They are the classic kernels FreeImage offers under the same
// names (box, triangle, Mitchell-Netravali cubic with B = C = 1/3, cubic
// B-spline, Catmull-Rom, Lanczos with three lobes).
enum class ResampleFilter { Box, Bilinear, Bicubic, BSpline, CatmullRom, Lanczos3 };

namespace Resample {
inline constexpr int FilterCount = 6;
// "Box", "Bilinear", "Bicubic", "B-Spline", "Catmull-Rom", "Lanczos3".
QStringList filterNames();
// The filter at a list index; Box for an index out of range.
ResampleFilter filterAt(int index);
// The kernel's half width in source pixels at full size.
double support(ResampleFilter filter);
// The kernel's value at a distance in pixels.
double kernel(ResampleFilter filter, double x);

// The picture resampled to the size, separably, on every core. 1-bit and
// palette pictures become 8-bit grey (grey colours) or 32-bit colour.
// Null when the size is empty or the memory ran out.
QImage resized(const QImage& picture, QSize size, ResampleFilter filter, EditProgress* progress = nullptr);
}
