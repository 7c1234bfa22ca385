/*
 * Applies tone edits to a picture: inversion, conversion to grey, a threshold to black and white,
 * and brightness, contrast and gamma through a 256-entry curve. Each public function first
 * normalises the picture with PixelLayout. It then either rewrites only the colour table of a
 * 1-bit or palette picture, or fills a new image row by row through eachRow. eachRow splits the
 * rows across cores and reports to the optional EditProgress. A null picture, a failed allocation
 * or a failed row pass gives a null result.
 */
#include "edit/Tone.h"

#include "edit/EditProgress.h"
#include "edit/Parallel.h"
#include "edit/PixelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

bool ToneAdjustment::isIdentity() const
{
    // A gamma of 0 or below counts as no gamma, as curveFor also ignores it.
    return brightness == 0 && contrast == 0 && (gamma == 1 || gamma <= 0);
}

namespace Tone {
namespace {

constexpr int Grain = 64;

// Runs fn(srcRow, dstRow) over every row, on every core.
template<typename Fn>
bool eachRow(const QImage& src, QImage& dst, EditProgress* progress, Fn fn)
{
    if (progress)
        progress->start(src.height());
    // Each chunk writes only the destination rows that match its own source rows.
    uchar* dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    return Parallel::forRange(
        src.height(), Grain,
        [&](qint64 begin, qint64 end) {
            for (int y = int(begin); y < int(end); ++y)
                fn(src.constScanLine(y), dstBits + y * dstStride);
        },
        progress);
}

QVector<QRgb> mappedTable(const QVector<QRgb>& table, const Curve& curve)
{
    QVector<QRgb> out;
    out.reserve(table.size());
    for (QRgb c : table)
        out.append(qRgba(curve[qRed(c)], curve[qGreen(c)], curve[qBlue(c)], qAlpha(c)));
    return out;
}

Curve identityCurve()
{
    Curve c;
    for (int i = 0; i < 256; ++i)
        c[size_t(i)] = uint8_t(i);
    return c;
}

Curve invertCurve()
{
    Curve c;
    for (int i = 0; i < 256; ++i)
        c[size_t(i)] = uint8_t(255 - i);
    return c;
}

const QVector<QRgb>& blackWhite()
{
    static const QVector<QRgb> table{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    return table;
}

// Grey of a colour pixel; weights as PixelLayout::greyOf.
inline uint8_t greyOfRgb(int r, int g, int b)
{
    // The three weights sum to 65536, and 32768 rounds the shift, so (255, 255, 255) gives exactly
    // 255 and (0, 0, 0) gives 0.
    return uint8_t((13933 * r + 46871 * g + 4732 * b + 32768) >> 16);
}

// Writes one row of greys: from 24 or 32-bit colour (alpha over white).
void greyRow(const uchar* s, uint8_t* d, int width, QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB888:
        // RGB888 holds the bytes red, green, blue in that order.
        for (int x = 0; x < width; ++x, s += 3)
            d[x] = greyOfRgb(s[0], s[1], s[2]);
        break;
    case QImage::Format_RGB32: {
        const QRgb* p = reinterpret_cast<const QRgb*>(s);
        // The top byte of an RGB32 pixel is ignored.
        for (int x = 0; x < width; ++x)
            d[x] = greyOfRgb(qRed(p[x]), qGreen(p[x]), qBlue(p[x]));
        break;
    }
    default: {
        const QRgb* p = reinterpret_cast<const QRgb*>(s);
        for (int x = 0; x < width; ++x)
            d[x] = uint8_t(PixelLayout::greyOf(p[x]));
        break;
    }
    }
}
}

QImage inverted(const QImage& picture, EditProgress* progress)
{
    const QImage src = PixelLayout::normalised(picture);
    if (src.isNull())
        return QImage();
    if (src.format() == QImage::Format_Indexed8) {
        // A palette picture: the colours change, the indices stay.
        QImage out = src;
        out.setColorTable(mappedTable(src.colorTable(), invertCurve()));
        return out;
    }
    QImage dst = PixelLayout::sameLayout(src, src.width(), src.height());
    if (dst.isNull())
        return dst;
    // XOR with 0x00ffffff flips the three colour bytes of each 32-bit pixel and leaves the alpha
    // byte as it is.
    const bool words = src.depth() == 32;
    // A 10-pixel 1-bit row is 2 bytes; a 10-pixel RGB888 row is 30.
    const qsizetype rowBytes = src.format() == QImage::Format_Mono ? (src.width() + 7) / 8
                                                                  : qsizetype(src.width()) * src.depth() / 8;
    // 1-bit pictures invert their bits and keep their colour table, so a
    // black-on-white plan stays black-and-white, inverted.
    const bool ok = eachRow(src, dst, progress, [&](const uchar* s, uchar* d) {
        if (words) {
            const uint32_t* a = reinterpret_cast<const uint32_t*>(s);
            uint32_t* b = reinterpret_cast<uint32_t*>(d);
            for (qsizetype x = 0; x < rowBytes / 4; ++x)
                b[x] = a[x] ^ 0x00ffffffu;
        } else {
            // Grey and 24-bit rows are inverted byte by byte, and 1-bit rows eight pixels per
            // byte.
            for (qsizetype x = 0; x < rowBytes; ++x)
                d[x] = uchar(~s[x]);
        }
    });
    return ok ? dst : QImage();
}

QImage greyscale(const QImage& picture, EditProgress* progress)
{
    const QImage src = PixelLayout::normalised(picture);
    if (src.isNull() || src.format() == QImage::Format_Grayscale8)
        return src;
    if (src.format() == QImage::Format_Mono) {
        // A 1-bit picture stays 1-bit: a grey palette is kept as it is, and any other has each
        // entry replaced by its grey.
        if (PixelLayout::hasGreyPalette(src))
            return src;
        QImage out = src;
        QVector<QRgb> table = src.colorTable();
        for (QRgb& c : table) {
            const int g = PixelLayout::greyOf(c);
            c = qRgb(g, g, g);
        }
        out.setColorTable(table);
        return out;
    }
    QImage dst(src.size(), QImage::Format_Grayscale8);
    if (dst.isNull())
        return dst;
    // The resolution is copied so that the printed size does not change.
    dst.setDotsPerMeterX(src.dotsPerMeterX());
    dst.setDotsPerMeterY(src.dotsPerMeterY());
    const int w = src.width();
    bool ok;
    if (src.format() == QImage::Format_Indexed8) {
        uint8_t greys[256] = {};
        const QVector<QRgb> table = src.colorTable();
        // Indices beyond the colour table keep grey 0, which is black.
        for (int i = 0; i < table.size() && i < 256; ++i)
            greys[i] = uint8_t(PixelLayout::greyOf(table[i]));
        ok = eachRow(src, dst, progress, [&](const uchar* s, uchar* d) {
            for (int x = 0; x < w; ++x)
                d[x] = greys[s[x]];
        });
    } else {
        const QImage::Format f = src.format();
        ok = eachRow(src, dst, progress, [&](const uchar* s, uchar* d) { greyRow(s, d, w, f); });
    }
    return ok ? dst : QImage();
}

QImage monochrome(const QImage& picture, int threshold, EditProgress* progress)
{
    const QImage src = PixelLayout::normalised(picture);
    if (src.isNull())
        return QImage();
    const int w = src.width();

    // White (bit 1) for each possible byte value, through a palette where
    // there is one.
    uint8_t white[256];
    const QVector<QRgb> table = src.colorTable();
    // For 1-bit and palette pictures the byte is an index read through the palette, and an index
    // past the table counts as grey 0. For the other formats the byte is a grey value computed per
    // pixel below.
    for (int i = 0; i < 256; ++i) {
        int grey = i;
        if (src.format() == QImage::Format_Mono || src.format() == QImage::Format_Indexed8)
            grey = i < table.size() ? PixelLayout::greyOf(table[i]) : 0;
        white[i] = grey >= threshold ? 1 : 0;
    }

    // A 1-bit picture whose palette is already black then white is returned as it is.
    const bool alreadyBlackWhite = src.format() == QImage::Format_Mono && table.size() >= 2 &&
                                   table[0] == blackWhite()[0] && table[1] == blackWhite()[1];
    if (alreadyBlackWhite)
        return src;
    QImage dst(src.size(), QImage::Format_Mono);
    if (dst.isNull())
        return dst;
    dst.setColorTable(blackWhite());
    dst.setDotsPerMeterX(src.dotsPerMeterX());
    dst.setDotsPerMeterY(src.dotsPerMeterY());

    if (src.format() == QImage::Format_Mono) {
        // Index 0 and 1 become black or white: copy, invert or fill the bits.
        const qsizetype rowBytes = (w + 7) / 8;
        const bool ok = eachRow(src, dst, progress, [&](const uchar* s, uchar* d) {
            for (qsizetype x = 0; x < rowBytes; ++x) {
                const uchar b = s[x];
                // Both flags set gives 0xff, all white, and neither gives 0; white[1] alone copies
                // the bits, and white[0] alone inverts them.
                d[x] = uchar((white[1] ? b : 0) | (white[0] ? uchar(~b) : 0));
            }
        });
        return ok ? dst : QImage();
    }

    const QImage::Format f = src.format();
    const bool ok = eachRow(src, dst, progress, [&](const uchar* s, uchar* d) {
        // Greys of one row, then eight pixels to a byte.
        uint8_t greys[256];
        // Rows are done in runs of up to 256 pixels, so the grey buffer on the stack has a fixed
        // size.
        for (int x0 = 0; x0 < w; x0 += 256) {
            const int n = std::min(256, w - x0);
            const uint8_t* g;
            if (f == QImage::Format_Grayscale8 || f == QImage::Format_Indexed8) {
                // Grey and palette bytes index white[] directly; for a palette picture the palette
                // is already folded into it.
                g = s + x0;
            } else {
                const int bpp = f == QImage::Format_RGB888 ? 3 : 4;
                greyRow(s + qsizetype(x0) * bpp, greys, n, f);
                g = greys;
            }
            // x0 is a multiple of 8, so bytes start fresh.
            for (int i = 0; i < n; i += 8) {
                uchar byte = 0;
                const int m = std::min(8, n - i);
                for (int j = 0; j < m; ++j)
                    byte |= uchar(white[g[i + j]] << (7 - j));
                d[(x0 + i) >> 3] = byte;
            }
        }
    });
    return ok ? dst : QImage();
}

Curve curveFor(const ToneAdjustment& a)
{
    // Each stage is an 8-bit curve rounded to whole values, as the familiar
    // FreeImage adjustments do: contrast about the middle grey 128,
    // brightness as a factor, gamma as a power.
    auto clampRound = [](double v) { return uint8_t(std::floor(std::clamp(v, 0.0, 255.0) + 0.5)); };
    Curve contrast, brightness, gamma;
    // Contrast 50 gives cScale 1.5, so 200 maps to 128 + 72 × 1.5 = 236; brightness 20 gives
    // bScale 1.2, so 200 maps to 240.
    const double cScale = (100.0 + a.contrast) / 100.0;
    const double bScale = (100.0 + a.brightness) / 100.0;
    const bool useGamma = a.gamma > 0 && a.gamma != 1;
    const double exponent = useGamma ? 1.0 / a.gamma : 1.0;
    // v scales pow(i, 1/gamma) so that 255 maps back to 255. For gamma 2, 64 gives 8 × 255 / √255
    // ≈ 127.7, which rounds to 128.
    const double v = 255.0 * std::pow(255.0, -exponent);
    for (int i = 0; i < 256; ++i) {
        contrast[size_t(i)] = a.contrast == 0 ? uint8_t(i) : clampRound(128 + (i - 128) * cScale);
        brightness[size_t(i)] = a.brightness == 0 ? uint8_t(i) : clampRound(i * bScale);
        gamma[size_t(i)] = useGamma ? clampRound(std::pow(double(i), exponent) * v) : uint8_t(i);
    }
    Curve out;
    for (size_t i = 0; i < 256; ++i)
        out[i] = gamma[brightness[contrast[i]]];
    return out;
}

QImage throughCurve(const QImage& picture, const Curve& curve, EditProgress* progress)
{
    const QImage src = PixelLayout::normalised(picture);
    if (src.isNull())
        return QImage();
    // An identity curve returns the normalised picture without a row pass.
    if (curve == identityCurve())
        return src;
    if (src.format() == QImage::Format_Mono || src.format() == QImage::Format_Indexed8) {
        QImage out = src;
        out.setColorTable(mappedTable(src.colorTable(), curve));
        return out;
    }
    QImage dst = PixelLayout::sameLayout(src, src.width(), src.height());
    if (dst.isNull())
        return dst;
    const int w = src.width();
    const QImage::Format f = src.format();
    const bool ok = eachRow(src, dst, progress, [&](const uchar* s, uchar* d) {
        if (f == QImage::Format_Grayscale8 || f == QImage::Format_RGB888) {
            // Grey and 24-bit rows run every byte through the curve, which is 3 × w bytes for
            // RGB888.
            const int n = f == QImage::Format_RGB888 ? 3 * w : w;
            for (int x = 0; x < n; ++x)
                d[x] = curve[s[x]];
        } else {
            const QRgb* p = reinterpret_cast<const QRgb*>(s);
            QRgb* q = reinterpret_cast<QRgb*>(d);
            // For 32-bit pixels, red, green and blue go through the curve and alpha passes
            // unchanged.
            for (int x = 0; x < w; ++x)
                q[x] = qRgba(curve[qRed(p[x])], curve[qGreen(p[x])], curve[qBlue(p[x])], qAlpha(p[x]));
        }
    });
    return ok ? dst : QImage();
}

QImage adjusted(const QImage& picture, const ToneAdjustment& adjustment, EditProgress* progress)
{
    return throughCurve(picture, curveFor(adjustment), progress);
}
}
