#pragma once
#include <QImage>

// The pixel layouts the edits work on directly, and the conversions into
// them. Pictures stay in the narrowest layout that holds them: 1-bit,
// palette, 8-bit grey, 24-bit or 32-bit colour.
namespace PixelLayout {
// Mono (1-bit, first pixel in the high bit), Indexed8, Grayscale8, RGB888,
// RGB32 and ARGB32 come back as they are (sharing pixels); MonoLSB becomes
// Mono, 16-bit grey 8-bit grey, other layouts RGB32 or ARGB32.
QImage normalised(const QImage& picture);

// A picture with whole bytes per pixel and no palette, for resampling:
// 1-bit and palette pictures become 8-bit grey when all their colours are
// grey, RGB32 or ARGB32 otherwise. Other layouts as normalised().
QImage expanded(const QImage& picture);

// The bytes one pixel of a normalised picture takes: 1, 3 or 4; 0 for Mono.
int bytesPerPixel(const QImage& picture);

// True when every colour of the colour table is a grey.
bool hasGreyPalette(const QImage& picture);

// A new picture of the given size in the same layout, with the same colour
// table and resolution. Null when it cannot be allocated.
QImage sameLayout(const QImage& picture, int width, int height);

// The bytes a picture of that size and layout takes; -1 when QImage cannot
// hold it at all.
qint64 bytesFor(int width, int height, QImage::Format format);

// The grey of a colour as 8-bit greyscale pictures are made (Rec. 709 luma
// of the stored values), transparent parts over white.
int greyOf(QRgb colour);
}
