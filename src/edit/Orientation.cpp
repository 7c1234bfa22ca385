/*
 * Mirrors, turns and rotates QImage pictures, splitting the rows or pieces among threads with
 * Parallel::forRange and counting progress in an optional EditProgress. turned() and flipped()
 * work on a PixelLayout::normalised copy, write a new image of the same layout, and pick a routine
 * by bytes per pixel, where 0 selects the bit-packed paths. rotated() passes exact quarter and
 * half turns to turned() and samples other angles bilinearly from an expanded copy onto a canvas
 * that holds the rotated bounds, with white where the picture does not reach. Each entry returns a
 * null image when the destination cannot be made or forRange returns false.
 */
#include "edit/Orientation.h"

#include "edit/EditProgress.h"
#include "edit/Parallel.h"
#include "edit/PixelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Orientation {
namespace {

// Lets the generic row and turn routines move a 3-byte pixel as one value.
struct Pixel3 {
    uint8_t b[3];
};

// Reverses the bit order of a byte.
struct BitReverse {
    uint8_t table[256];
    // Built once at static initialisation: 0x01 becomes 0x80 and 0x06 becomes 0x60.
    BitReverse()
    {
        for (int i = 0; i < 256; ++i) {
            int r = 0;
            for (int b = 0; b < 8; ++b)
                if (i & (1 << b))
                    r |= 0x80 >> b;
            table[i] = uint8_t(r);
        }
    }
};
const BitReverse bitReverse;

// src and dst must be different rows; writing in place would overwrite pixels before they are
// read.
template<typename T>
void reverseRow(const uchar* src, uchar* dst, int width)
{
    const T* s = reinterpret_cast<const T*>(src);
    T* d = reinterpret_cast<T*>(dst);
    for (int x = 0; x < width; ++x)
        d[x] = s[width - 1 - x];
}

void reverseRowBytes(const uchar* src, uchar* dst, int width, int bpp)
{
    switch (bpp) {
    case 1:
        reverseRow<uint8_t>(src, dst, width);
        break;
    case 3:
        reverseRow<Pixel3>(src, dst, width);
        break;
    default:
        reverseRow<uint32_t>(src, dst, width);
        break;
    }
}

// Mirrors one row of a 1-bit picture (first pixel in the high bit).
void reverseRowBits(const uchar* src, uchar* dst, int width)
{
    // Width 10 gives 2 bytes and 6 padding bits. After reversing the bytes, dst[0] holds the 6
    // padding bits followed by pixels 9 and 8, so each byte shifts left by 6 and takes the top 2
    // bits of the next. The forward loop order matters, because dst[i+1] must still be unshifted
    // when it is read.
    const int bytes = (width + 7) / 8;
    const int pad = bytes * 8 - width;
    for (int i = 0; i < bytes; ++i)
        dst[i] = bitReverse.table[src[bytes - 1 - i]];
    if (pad == 0)
        return;
    // The padding bits of the last source byte are now in front: shift the
    // row towards the first pixel.
    for (int i = 0; i < bytes; ++i) {
        const int next = i + 1 < bytes ? dst[i + 1] : 0;
        dst[i] = uchar((dst[i] << pad) | (next >> (8 - pad)));
    }
}

// Quarter turn of a picture with whole bytes per pixel, in tiles so that
// the column-wise reads stay in the cache.
template<typename T>
void turnQuarter(const QImage& src, QImage& dst, bool clockwise, EditProgress* progress, bool* ok)
{
    // Work is split across destination rows in chunks of 64, and each chunk walks destination
    // columns in 64-wide tiles, so source rows are revisited while still cached.
    const int w = src.width();
    const int h = src.height();
    const int dstW = dst.width(); // == h
    const int dstH = dst.height(); // == w
    const qsizetype srcStride = src.bytesPerLine();
    const uchar* srcBits = src.constBits();
    uchar* dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    constexpr int Tile = 64;
    *ok = Parallel::forRange(
        dstH, Tile,
        [&](qint64 begin, qint64 end) {
            for (int tx = 0; tx < dstW; tx += Tile) {
                const int txEnd = std::min(dstW, tx + Tile);
                for (int y = int(begin); y < int(end); ++y) {
                    T* d = reinterpret_cast<T*>(dstBits + y * dstStride);
                    // Destination row y is source column x; destination
                    // column u is source row h-1-u (clockwise) or u.
                    const int x = clockwise ? y : w - 1 - y;
                    for (int u = tx; u < txEnd; ++u) {
                        const int sy = clockwise ? h - 1 - u : u;
                        d[u] = reinterpret_cast<const T*>(srcBits + sy * srcStride)[x];
                    }
                }
            }
        },
        progress);
}

// Each piece handles source byte column k, pixels 8k to 8k+7, and writes the eight destination
// rows they become; pieces therefore never write the same row. Bit 0x80>>j of a source byte is
// pixel 8k+j, and the last column may hold fewer than eight pixels, which count limits.
void turnQuarterBits(const QImage& src, QImage& dst, bool clockwise, EditProgress* progress, bool* ok)
{
    const int w = src.width();
    const int h = src.height();
    // Cleared first because the loop only ORs set bits in; all-zero source bytes are skipped.
    dst.fill(0);
    uchar* dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    const int byteColumns = (w + 7) / 8;
    // Each piece is one byte column of the source: eight destination rows.
    *ok = Parallel::forRange(
        byteColumns, 4,
        [&](qint64 begin, qint64 end) {
            for (int k = int(begin); k < int(end); ++k) {
                uchar* rows[8];
                int count = 0;
                for (int j = 0; j < 8 && k * 8 + j < w; ++j) {
                    const int x = k * 8 + j;
                    rows[j] = dstBits + (clockwise ? x : w - 1 - x) * dstStride;
                    ++count;
                }
                for (int sy = 0; sy < h; ++sy) {
                    const uchar b = src.constScanLine(sy)[k];
                    if (!b)
                        continue;
                    const int u = clockwise ? h - 1 - sy : sy;
                    const uchar mask = uchar(0x80 >> (u & 7));
                    for (int j = 0; j < count; ++j)
                        if (b & (0x80 >> j))
                            rows[j][u >> 3] |= mask;
                }
            }
        },
        nullptr);
    // Pieces are byte columns, not destination rows, so progress advances by the full height once,
    // matching the start(dst.height()) in turned().
    if (progress)
        progress->advance(dst.height());
}

// Bilinear blend of two 32-bit pixels, t in 0..256, two channels per step.
inline uint32_t lerp32(uint32_t a, uint32_t b, uint32_t t)
{
    // Red/blue and alpha/green are blended in pairs; each product is at most 255 × 256 = 65280,
    // which fits in 16 bits, so the two channels never carry into each other. t = 0 gives a and t
    // = 256 gives b.
    const uint32_t s = 256 - t;
    const uint32_t rb = (((a & 0xff00ff) * s + (b & 0xff00ff) * t) >> 8) & 0xff00ff;
    const uint32_t ag = (((a >> 8) & 0xff00ff) * s + ((b >> 8) & 0xff00ff) * t) & 0xff00ff00;
    return rb | ag;
}

// Maps each destination pixel back into the source by rotating about both centres, in 32.32 fixed
// point that steps by (cs, sn) per destination column.
template<int Bpp>
void rotateRows(const QImage& src, uchar* dstBits, qsizetype dstStride, QSize canvas, double cs, double sn,
                qint64 begin, qint64 end)
{
    const int w = src.width();
    const int h = src.height();
    const int cw = canvas.width();
    const double ch = canvas.height();
    const uchar* bits = src.constBits();
    const qsizetype stride = src.bytesPerLine();
    constexpr double One = 4294967296.0; // 32 fractional bits
    const int64_t stepX = std::llround(cs * One);
    const int64_t stepY = std::llround(sn * One);

    for (int v = int(begin); v < int(end); ++v) {
        // Source position of the centre of the row's first pixel, measured
        // from the centre of the source's first pixel.
        const double dx = 0.5 - cw / 2.0;
        const double dy = v + 0.5 - ch / 2.0;
        int64_t fx = std::llround((dx * cs - dy * sn + w / 2.0 - 0.5) * One);
        int64_t fy = std::llround((dx * sn + dy * cs + h / 2.0 - 0.5) * One);
        uchar* out = dstBits + v * dstStride;
        for (int u = 0; u < cw; ++u, fx += stepX, fy += stepY) {
            // fx = 2.75 × 2^32 gives x0 = 2 and tx = 192, the top 8 fraction bits, on the 0 to 255
            // scale.
            const int64_t x0 = fx >> 32;
            const int64_t y0 = fy >> 32;
            const uint32_t tx = uint32_t((fx >> 24) & 0xff);
            const uint32_t ty = uint32_t((fy >> 24) & 0xff);
            const bool inside = x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h;
            // Pixels with no source neighbour at all are white; those within one pixel of the edge
            // blend real neighbours with white ones, giving a soft border.
            if (!inside && (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h)) {
                std::memset(out + qsizetype(u) * Bpp, 0xff, Bpp);
                continue;
            }
            // The four neighbours; outside the picture they are white.
            const uchar* p[4];
            static const uchar white[4] = {0xff, 0xff, 0xff, 0xff};
            for (int i = 0; i < 4; ++i) {
                const int64_t xi = x0 + (i & 1);
                const int64_t yi = y0 + (i >> 1);
                p[i] = (inside || (xi >= 0 && yi >= 0 && xi < w && yi < h)) ? bits + yi * stride + xi * Bpp : white;
            }
            if constexpr (Bpp == 4) {
                uint32_t q[4];
                for (int i = 0; i < 4; ++i)
                    std::memcpy(&q[i], p[i], 4);
                const uint32_t top = lerp32(q[0], q[1], tx);
                const uint32_t bottom = lerp32(q[2], q[3], tx);
                const uint32_t r = lerp32(top, bottom, ty);
                std::memcpy(out + qsizetype(u) * 4, &r, 4);
            } else {
                const uint32_t ax = 256 - tx, ay = 256 - ty;
                for (int c = 0; c < Bpp; ++c) {
                    const uint32_t top = p[0][c] * ax + p[1][c] * tx;
                    const uint32_t bottom = p[2][c] * ax + p[3][c] * tx;
                    // Both weights run to 256, so the sum is scaled by 65536; adding 32768 rounds
                    // to nearest.
                    out[qsizetype(u) * Bpp + c] = uchar((top * ay + bottom * ty + 32768) >> 16);
                }
            }
        }
    }
}
}

// A half turn takes destination row y from source row h-1-y reversed, which is both flips at once.
QImage turned(const QImage& picture, Turn turn, EditProgress* progress)
{
    const QImage src = PixelLayout::normalised(picture);
    if (src.isNull())
        return QImage();
    const int w = src.width();
    const int h = src.height();
    if (turn == Turn::HalfTurn) {
        QImage dst = PixelLayout::sameLayout(src, w, h);
        if (dst.isNull())
            return dst;
        if (progress)
            progress->start(h);
        const int bpp = PixelLayout::bytesPerPixel(src);
        uchar* dstBits = dst.bits();
        const qsizetype dstStride = dst.bytesPerLine();
        const bool ok = Parallel::forRange(
            h, 64,
            [&](qint64 begin, qint64 end) {
                for (int y = int(begin); y < int(end); ++y) {
                    if (bpp == 0)
                        reverseRowBits(src.constScanLine(h - 1 - y), dstBits + y * dstStride, w);
                    else
                        reverseRowBytes(src.constScanLine(h - 1 - y), dstBits + y * dstStride, w, bpp);
                }
            },
            progress);
        return ok ? dst : QImage();
    }

    // Width and height swap for quarter turns, and so do the dots per metre, so the printed size
    // turns along with the picture.
    QImage dst = PixelLayout::sameLayout(src, h, w);
    if (dst.isNull())
        return dst;
    dst.setDotsPerMeterX(src.dotsPerMeterY());
    dst.setDotsPerMeterY(src.dotsPerMeterX());
    if (progress)
        progress->start(dst.height());
    const bool clockwise = turn == Turn::Clockwise;
    bool ok = false;
    switch (PixelLayout::bytesPerPixel(src)) {
    case 0:
        turnQuarterBits(src, dst, clockwise, progress, &ok);
        break;
    case 1:
        turnQuarter<uint8_t>(src, dst, clockwise, progress, &ok);
        break;
    case 3:
        turnQuarter<Pixel3>(src, dst, clockwise, progress, &ok);
        break;
    default:
        turnQuarter<uint32_t>(src, dst, clockwise, progress, &ok);
        break;
    }
    return ok ? dst : QImage();
}

QImage flipped(const QImage& picture, bool vertical, EditProgress* progress)
{
    const QImage src = PixelLayout::normalised(picture);
    if (src.isNull())
        return QImage();
    const int w = src.width();
    const int h = src.height();
    QImage dst = PixelLayout::sameLayout(src, w, h);
    if (dst.isNull())
        return dst;
    if (progress)
        progress->start(h);
    const int bpp = PixelLayout::bytesPerPixel(src);
    // The shorter stride bounds the copy, so the memcpy of a vertical flip stays within both rows.
    const qsizetype rowBytes = std::min(src.bytesPerLine(), dst.bytesPerLine());
    uchar* dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    const bool ok = Parallel::forRange(
        h, 64,
        [&](qint64 begin, qint64 end) {
            for (int y = int(begin); y < int(end); ++y) {
                uchar* d = dstBits + y * dstStride;
                if (vertical)
                    std::memcpy(d, src.constScanLine(h - 1 - y), size_t(rowBytes));
                else if (bpp == 0)
                    reverseRowBits(src.constScanLine(y), d, w);
                else
                    reverseRowBytes(src.constScanLine(y), d, w, bpp);
            }
        },
        progress);
    return ok ? dst : QImage();
}

// Maps any finite angle into [0, 360): -90 gives 270, 720 gives 0, and -1e-12 snaps to 0 instead
// of just under 360. Non-finite angles count as 0.
double normalisedAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    if (a >= 360.0 - 1e-9)
        a = 0;
    return a;
}

// Bounding box of the turned rectangle: 100×50 at 30 degrees gives 86.6 + 25 = 111.6, so 112 wide,
// and 50 + 43.3 = 93.3, so 93 high; each side is at least 1.
QSize rotatedCanvas(QSize size, double degreesCcw)
{
    const double r = normalisedAngle(degreesCcw) * M_PI / 180.0;
    const double c = std::abs(std::cos(r));
    const double s = std::abs(std::sin(r));
    // Rounded to a millionth first, so that noise in sin and cos does not
    // add a pixel at the quarter turns.
    auto whole = [](double v) { return std::max(1, int(std::lround(std::round(v * 1e6) / 1e6))); };
    return QSize(whole(size.width() * c + size.height() * s), whole(size.width() * s + size.height() * c));
}

QImage rotated(const QImage& picture, double degreesCcw, EditProgress* progress)
{
    const double a = normalisedAngle(degreesCcw);
    if (picture.isNull())
        return QImage();
    // Angle 0 returns the picture itself, neither normalised nor counted in progress.
    if (a == 0)
        return picture;
    // Exact quarter and half turns, e.g. 450 normalised to 90, go to turned(), which moves pixels
    // without resampling.
    if (a == 90)
        return turned(picture, Turn::CounterClockwise, progress);
    if (a == 180)
        return turned(picture, Turn::HalfTurn, progress);
    if (a == 270)
        return turned(picture, Turn::Clockwise, progress);

    // The canvas is split among threads in chunks of 32 rows, each sampled by the variant for its
    // bytes per pixel.
    const QImage src = PixelLayout::expanded(picture);
    const QSize canvas = rotatedCanvas(src.size(), a);
    QImage dst = PixelLayout::sameLayout(src, canvas.width(), canvas.height());
    if (dst.isNull() || src.isNull())
        return QImage();
    const double r = a * M_PI / 180.0;
    const double cs = std::cos(r);
    const double sn = std::sin(r);
    if (progress)
        progress->start(canvas.height());
    const int bpp = PixelLayout::bytesPerPixel(src);
    uchar* dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    const bool ok = Parallel::forRange(
        canvas.height(), 32,
        [&](qint64 begin, qint64 end) {
            if (bpp == 1)
                rotateRows<1>(src, dstBits, dstStride, canvas, cs, sn, begin, end);
            else if (bpp == 3)
                rotateRows<3>(src, dstBits, dstStride, canvas, cs, sn, begin, end);
            else
                rotateRows<4>(src, dstBits, dstStride, canvas, cs, sn, begin, end);
        },
        progress);
    return ok ? dst : QImage();
}
}
