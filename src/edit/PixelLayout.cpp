/*
 * Converts pictures into the few layouts the edits handle and measures them. expanded() builds on
 * normalised() to give whole bytes per pixel for resampling. bytesFor() predicts memory without
 * allocating, using the same 32-bit line padding that QImage uses.
 */
#include "edit/PixelLayout.h"

#include <limits>

namespace PixelLayout {

QImage normalised(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_Invalid:
        // A null picture comes back unchanged.
        return picture;
    case QImage::Format_Mono:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB888:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return picture;
    case QImage::Format_MonoLSB:
        return picture.convertToFormat(QImage::Format_Mono);
    case QImage::Format_Grayscale16:
        return picture.convertToFormat(QImage::Format_Grayscale8);
    default:
        return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
}

bool hasGreyPalette(const QImage& picture)
{
    const QVector<QRgb> table = picture.colorTable();
    for (QRgb c : table)
        if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c) || qAlpha(c) != 255)
            return false;
    // An empty table counts as not grey, so Grayscale8 and colour pictures give false.
    return !table.isEmpty();
}

QImage expanded(const QImage& picture)
{
    const QImage p = normalised(picture);
    if (p.format() != QImage::Format_Mono && p.format() != QImage::Format_Indexed8)
        return p;
    if (hasGreyPalette(p))
        return p.convertToFormat(QImage::Format_Grayscale8);
    // A palette with any colour or non-opaque entry becomes 32-bit colour, with alpha when the
    // picture has it.
    return p.convertToFormat(p.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

int bytesPerPixel(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return 1;
    case QImage::Format_RGB888:
        return 3;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return 4;
    default:
        return 0;
    }
}

QImage sameLayout(const QImage& picture, int width, int height)
{
    QImage out(width, height, picture.format());
    if (out.isNull())
        return out;
    if (!picture.colorTable().isEmpty())
        out.setColorTable(picture.colorTable());
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    return out;
}

qint64 bytesFor(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return -1;
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bitsPerLine = qint64(width) * depth;
    // Lines are padded to 32 bits: 10 Mono pixels use 10 bits and take 4 bytes, and 10 RGB888
    // pixels use 240 bits and take 32 bytes.
    const qint64 bytesPerLine = ((bitsPerLine + 31) / 32) * 4;
    if (bytesPerLine > std::numeric_limits<int>::max() / 2)
        return -1;
    const qint64 total = bytesPerLine * height;
    if (total > std::numeric_limits<qsizetype>::max() / 2)
        return -1;
    return total;
}

int greyOf(QRgb colour)
{
    // Rec. 709 weights in 16-bit fixed point (they sum to 65536).
    const int a = qAlpha(colour);
    // Adding 32768 rounds the 16-bit product: white (255, 255, 255) gives (65536·255 + 32768) >>
    // 16 = 255.
    int grey = (13933 * qRed(colour) + 46871 * qGreen(colour) + 4732 * qBlue(colour) + 32768) >> 16;
    if (a != 255)
        grey = (grey * a + 255 * (255 - a) + 127) / 255;
    return grey;
}
}
