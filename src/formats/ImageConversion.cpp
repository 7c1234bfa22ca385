// Pictures between FreeImage bitmaps and QImage, in memory.
#include "formats/ImageCodec.h"

#include <FreeImage.h>
#include <algorithm>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <vector>

namespace ImageCodec {
namespace {
// Builds the Qt colour table from FreeImage's palette. When the bitmap is transparent, each
// entry's alpha comes from the transparency table, and entries past that table's count stay
// opaque. An empty result means the bitmap has no palette.
QVector<QRgb> paletteOf(FIBITMAP* dib)
{
    QVector<QRgb> table;
    const RGBQUAD* pal = FreeImage_GetPalette(dib);
    const unsigned n = FreeImage_GetColorsUsed(dib);
    if (!pal || n == 0)
        return table;
    const BYTE* alpha = nullptr;
    unsigned alphaCount = 0;
    if (FreeImage_IsTransparent(dib)) {
        alpha = FreeImage_GetTransparencyTable(dib);
        alphaCount = FreeImage_GetTransparencyCount(dib);
    }
    table.reserve(int(n));
    for (unsigned i = 0; i < n; ++i) {
        const int a = (alpha && i < alphaCount) ? alpha[i] : 255;
        table.append(qRgba(pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue, a));
    }
    return table;
}

// 8-bit pictures whose palette is the plain black-to-white ramp stay grey.
bool isGreyRamp(FIBITMAP* dib)
{
    // A transparent 8-bit picture stays indexed, since Format_Grayscale8 has no alpha.
    if (FreeImage_GetBPP(dib) != 8 || FreeImage_IsTransparent(dib))
        return false;
    // FIC_MINISBLACK with all 256 entries is taken as the ramp; a FIC_MINISWHITE palette, white at
    // 0, stays indexed.
    return FreeImage_GetColorType(dib) == FIC_MINISBLACK && FreeImage_GetColorsUsed(dib) == 256;
}

void copyResolution(FIBITMAP* dib, QImage& img)
{
    const unsigned dx = FreeImage_GetDotsPerMeterX(dib);
    const unsigned dy = FreeImage_GetDotsPerMeterY(dib);
    // A zero resolution leaves the QImage's own default in place.
    if (dx > 0)
        img.setDotsPerMeterX(int(dx));
    if (dy > 0)
        img.setDotsPerMeterY(int(dy));
}

inline BYTE reduce16(WORD v)
{
    // Keeps the high byte: 0xABCD becomes 0xAB.
    return BYTE(v >> 8);
}

inline BYTE reduceFloat(float v)
{
    // The negated test also sends NaN to 0. 0.5 gives 127.5 + 0.5 = 128.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return BYTE(v * 255.0f + 0.5f);
}

// Source row y of a FreeImage bitmap counted from the top.
inline const BYTE* topRow(FIBITMAP* dib, int y, int height)
{
    return FreeImage_GetScanLine(dib, height - 1 - y);
}

// 16-bit and float colour pictures, reduced to 8 bits a channel.
template <class Pixel, class Reduce>
QImage wideRgb(FIBITMAP* dib, int w, int h, Reduce reduce)
{
    // Each channel is read by member name from the FreeImage pixel struct, whatever the build's
    // byte order.
    QImage img(w, h, QImage::Format_RGB888);
    if (img.isNull())
        return {};
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const Pixel*>(topRow(dib, y, h));
        uchar* d = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            d[3 * x] = reduce(s[x].red);
            d[3 * x + 1] = reduce(s[x].green);
            d[3 * x + 2] = reduce(s[x].blue);
        }
    }
    return img;
}

template <class Pixel, class Reduce>
QImage wideRgba(FIBITMAP* dib, int w, int h, Reduce reduce)
{
    QImage img(w, h, QImage::Format_ARGB32);
    if (img.isNull())
        return {};
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const Pixel*>(topRow(dib, y, h));
        auto* d = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            d[x] = qRgba(reduce(s[x].red), reduce(s[x].green), reduce(s[x].blue), reduce(s[x].alpha));
    }
    return img;
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR
#define MOSARQ_SWIZZLE_SSSE3 1
// Five pixels per step with one byte shuffle; the byte past them is
// rewritten by the next step. dst and src must not overlap.
__attribute__((target("ssse3"))) int swapRedBlue24Ssse3(BYTE* dst, const BYTE* src, int width)
{
    // The shuffle swaps bytes 0 and 2 of each of five 3-byte pixels and copies byte 15, the first
    // byte of the sixth pixel, unchanged.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    int x = 0;
    // Each step loads 16 bytes, so six pixels (18 bytes) must be left in the row. With width 12
    // the steps run at x = 0 and 5, and pixels 10 and 11 are left to the plain loop.
    for (; x + 6 <= width; x += 5) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x), _mm_shuffle_epi8(v, order));
    }
    return x;
}

bool hasSsse3()
{
    // Checked once per process; the initialisation of a local static is thread-safe.
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

void swapRedBlue24(BYTE* dst, const BYTE* src, int width)
{
    int done = 0;
#ifdef MOSARQ_SWIZZLE_SSSE3
    if (hasSsse3())
        done = swapRedBlue24Ssse3(dst, src, width);
#endif
    // The plain loop continues from the first pixel the SIMD path did not do, or from 0 without
    // SSSE3.
    dst += 3 * done;
    src += 3 * done;
    for (int x = done; x < width; ++x) {
        // FreeImage's channel offsets pick the channels, so Qt's R, G, B order comes out under
        // either colour order.
        const BYTE b = src[FI_RGBA_BLUE], g = src[FI_RGBA_GREEN], r = src[FI_RGBA_RED];
        dst[0] = r;
        dst[1] = g;
        dst[2] = b;
        dst += 3;
        src += 3;
    }
}

void copyRow32(BYTE* dst, const BYTE* src, int width, bool opaque)
{
    // FreeImage's 32-bit pixel on this machine is the same word as Qt's 0xAARRGGBB.
    auto* d = reinterpret_cast<quint32*>(dst);
    const auto* s = reinterpret_cast<const quint32*>(src);
#if FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR
    // Without alpha the top byte is forced to 0xFF, giving the fully opaque high byte that RGB32
    // expects.
    if (opaque) {
        for (int x = 0; x < width; ++x)
            d[x] = s[x] | 0xFF000000u;
    } else {
        std::memcpy(d, s, size_t(width) * 4);
    }
#else
    // With RGB colour order the bytes are picked one by one and packed with qRgba.
    for (int x = 0; x < width; ++x) {
        const BYTE* p = src + 4 * x;
        d[x] = qRgba(p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE], opaque ? 255 : p[FI_RGBA_ALPHA]);
    }
#endif
}

QImage copyStandard(FIBITMAP* dib)
{
    const int w = int(FreeImage_GetWidth(dib));
    const int h = int(FreeImage_GetHeight(dib));
    const unsigned bpp = FreeImage_GetBPP(dib);
    QImage img;
    switch (bpp) {
    case 1: {
        img = QImage(w, h, QImage::Format_Mono);
        if (img.isNull())
            return {};
        QVector<QRgb> table = paletteOf(dib);
        // With fewer than two palette entries, black and white are used. Extra entries are
        // dropped, since Format_Mono takes exactly two.
        if (table.size() < 2)
            table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        img.setColorTable(table.mid(0, 2));
        // Both layouts keep the most significant bit first, so rows are copied as bytes: width 10
        // takes 2 bytes a row.
        const size_t bytes = size_t((w + 7) / 8);
        for (int y = 0; y < h; ++y)
            std::memcpy(img.scanLine(y), topRow(dib, y, h), bytes);
        break;
    }
    case 4: {
        // 4-bit pictures are widened to one byte per pixel, since Qt has no 4-bit indexed format.
        img = QImage(w, h, QImage::Format_Indexed8);
        if (img.isNull())
            return {};
        QVector<QRgb> table = paletteOf(dib);
        // Padded to 16 entries so every nibble value has a colour.
        while (table.size() < 16)
            table.append(qRgb(0, 0, 0));
        img.setColorTable(table);
        for (int y = 0; y < h; ++y) {
            const BYTE* s = topRow(dib, y, h);
            uchar* d = img.scanLine(y);
            for (int x = 0; x < w; ++x)
                d[x] = (x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4);
        }
        break;
    }
    case 8: {
        const bool grey = isGreyRamp(dib);
        img = QImage(w, h, grey ? QImage::Format_Grayscale8 : QImage::Format_Indexed8);
        if (img.isNull())
            return {};
        if (!grey) {
            QVector<QRgb> table = paletteOf(dib);
            // A bitmap without a palette is shown through a grey ramp.
            if (table.isEmpty())
                for (int i = 0; i < 256; ++i)
                    table.append(qRgb(i, i, i));
            img.setColorTable(table);
        }
        for (int y = 0; y < h; ++y)
            std::memcpy(img.scanLine(y), topRow(dib, y, h), size_t(w));
        break;
    }
    case 24: {
        img = QImage(w, h, QImage::Format_RGB888);
        if (img.isNull())
            return {};
        for (int y = 0; y < h; ++y)
            swapRedBlue24(img.scanLine(y), topRow(dib, y, h), w);
        break;
    }
    case 32: {
        // FreeImage's transparency flag, not the alpha bytes, decides between ARGB32 and RGB32.
        const bool alpha = FreeImage_IsTransparent(dib);
        img = QImage(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (img.isNull())
            return {};
        for (int y = 0; y < h; ++y)
            copyRow32(img.scanLine(y), topRow(dib, y, h), w, !alpha);
        break;
    }
    default:
        return {};
    }
    return img;
}

QImage copyWide(FIBITMAP* dib, FREE_IMAGE_TYPE type)
{
    const int w = int(FreeImage_GetWidth(dib));
    const int h = int(FreeImage_GetHeight(dib));
    QImage img;
    switch (type) {
    case FIT_UINT16: {
        img = QImage(w, h, QImage::Format_Grayscale8);
        if (img.isNull())
            return {};
        for (int y = 0; y < h; ++y) {
            const auto* s = reinterpret_cast<const WORD*>(topRow(dib, y, h));
            uchar* d = img.scanLine(y);
            for (int x = 0; x < w; ++x)
                d[x] = reduce16(s[x]);
        }
        return img;
    }
    case FIT_RGB16:
        return wideRgb<FIRGB16>(dib, w, h, reduce16);
    case FIT_RGBA16:
        return wideRgba<FIRGBA16>(dib, w, h, reduce16);
    case FIT_RGBF:
        return wideRgb<FIRGBF>(dib, w, h, reduceFloat);
    case FIT_RGBAF:
        return wideRgba<FIRGBAF>(dib, w, h, reduceFloat);
    default: {
        // Single-channel numbers of other kinds: stretched linearly to 8-bit grey.
        FIBITMAP* std8 = FreeImage_ConvertToStandardType(dib, TRUE);
        if (!std8)
            return {};
        img = copyStandard(std8);
        FreeImage_Unload(std8);
        return img;
    }
    }
}

// The cleanup function for QImages built over a bitmap's memory; info is the FIBITMAP given at
// construction.
void releaseBitmap(void* info)
{
    FreeImage_Unload(static_cast<FIBITMAP*>(info));
}

// Turns the bitmap upside down in place, fixing each pixel on the way.
template <typename RowFix>
void flipInPlace(FIBITMAP* dib, RowFix fix)
{
    const int h = int(FreeImage_GetHeight(dib));
    const size_t pitch = FreeImage_GetPitch(dib);
    BYTE* bits = FreeImage_GetBits(dib);
    std::vector<BYTE> tmp(pitch);
    // Swaps rows top and bottom pairwise through tmp, each copy going through fix. With height 5,
    // rows 0 and 4 swap, then rows 1 and 3.
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        BYTE* a = bits + size_t(top) * pitch;
        BYTE* b = bits + size_t(bottom) * pitch;
        std::memcpy(tmp.data(), a, pitch);
        fix(a, b);
        fix(b, tmp.data());
    }
    // The middle row of an odd height is copied to tmp first, because fix needs its source and
    // destination apart.
    if (h % 2) {
        BYTE* m = bits + size_t(h / 2) * pitch;
        std::memcpy(tmp.data(), m, pitch);
        fix(m, tmp.data());
    }
}
} // namespace

QImage fromFreeImage(FIBITMAP* dib)
{
    if (!dib || !FreeImage_HasPixels(dib))
        return {};
    init();
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(dib);
    QImage img;
    if (type == FIT_BITMAP) {
        const unsigned bpp = FreeImage_GetBPP(dib);
        // A 16-bit FIT_BITMAP holds packed 5-5-5 or 5-6-5 colour, which copyStandard has no case
        // for, so it goes through a temporary 24-bit copy.
        if (bpp == 16) {
            FIBITMAP* rgb = FreeImage_ConvertTo24Bits(dib);
            if (!rgb)
                return {};
            img = copyStandard(rgb);
            FreeImage_Unload(rgb);
        } else {
            img = copyStandard(dib);
        }
    } else {
        img = copyWide(dib, type);
    }
    // The resolution is read from the original bitmap, not from the temporary.
    if (!img.isNull())
        copyResolution(dib, img);
    return img;
}

QImage adoptFreeImage(FIBITMAP* dib)
{
    if (!dib)
        return {};
    init();
    const unsigned bpp = FreeImage_GetBPP(dib);
    // Only standard bitmaps of 1, 8, 24 or 32 bits are rearranged in place. Anything else is
    // copied by fromFreeImage, and the bitmap is unloaded at once.
    const bool direct = FreeImage_HasPixels(dib) && FreeImage_GetImageType(dib) == FIT_BITMAP
        && (bpp == 1 || bpp == 8 || bpp == 24 || bpp == 32);
    if (!direct) {
        QImage img = fromFreeImage(dib);
        FreeImage_Unload(dib);
        return img;
    }
    const int w = int(FreeImage_GetWidth(dib));
    const int h = int(FreeImage_GetHeight(dib));
    const size_t pitch = FreeImage_GetPitch(dib);
    QImage::Format format = QImage::Format_Invalid;
    QVector<QRgb> table;
    switch (bpp) {
    case 1:
        format = QImage::Format_Mono;
        table = paletteOf(dib);
        if (table.size() < 2)
            table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        table.resize(2);
        // FreeImage rows are bottom-up and Qt's are top-down, so every layout is flipped. The 24-
        // and 32-bit fixes also reorder the channels for Qt on the way, each pixel keeping its
        // byte count within the same pitch.
        flipInPlace(dib, [pitch](BYTE* d, const BYTE* s) { std::memcpy(d, s, pitch); });
        break;
    case 8:
        if (isGreyRamp(dib)) {
            format = QImage::Format_Grayscale8;
        } else {
            format = QImage::Format_Indexed8;
            table = paletteOf(dib);
            if (table.isEmpty())
                for (int i = 0; i < 256; ++i)
                    table.append(qRgb(i, i, i));
        }
        flipInPlace(dib, [pitch](BYTE* d, const BYTE* s) { std::memcpy(d, s, pitch); });
        break;
    case 24:
        format = QImage::Format_RGB888;
        flipInPlace(dib, [w](BYTE* d, const BYTE* s) { swapRedBlue24(d, s, w); });
        break;
    case 32: {
        const bool alpha = FreeImage_IsTransparent(dib);
        format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        flipInPlace(dib, [w, alpha](BYTE* d, const BYTE* s) { copyRow32(d, s, w, !alpha); });
        break;
    }
    }
    const unsigned dpmX = FreeImage_GetDotsPerMeterX(dib);
    const unsigned dpmY = FreeImage_GetDotsPerMeterY(dib);
    // The QImage takes FreeImage's pitch as its bytes per line and calls releaseBitmap with dib
    // when its last copy goes.
    QImage img(FreeImage_GetBits(dib), w, h, qsizetype(pitch), format, releaseBitmap, dib);
    // A null result still leaves the bitmap unloaded, as the call promises on failure.
    if (img.isNull()) {
        FreeImage_Unload(dib);
        return {};
    }
    // Grayscale8, RGB888 and the 32-bit formats keep an empty table.
    if (!table.isEmpty())
        img.setColorTable(table);
    if (dpmX > 0)
        img.setDotsPerMeterX(int(dpmX));
    if (dpmY > 0)
        img.setDotsPerMeterY(int(dpmY));
    return img;
}

namespace {
// Rows are stored bottom-up in a FreeImage bitmap.
BYTE* rowOf(FIBITMAP* dib, int y, int height)
{
    return FreeImage_GetScanLine(dib, height - 1 - y);
}

FIBITMAP* monoToFreeImage(const QImage& source)
{
    const int w = source.width();
    const int h = source.height();
    // Format_MonoLSB and any other source are converted to Format_Mono, whose bit order matches
    // FreeImage's.
    const QImage img = source.format() == QImage::Format_Mono ? source : source.convertToFormat(QImage::Format_Mono);
    FIBITMAP* dib = FreeImage_Allocate(w, h, 1);
    if (!dib)
        return nullptr;
    RGBQUAD* pal = FreeImage_GetPalette(dib);
    QVector<QRgb> table = img.colorTable();
    // A table shorter than two falls back to black at 0 and white at 1.
    if (table.size() < 2)
        table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    for (int i = 0; i < 2; ++i) {
        pal[i].rgbRed = BYTE(qRed(table[i]));
        pal[i].rgbGreen = BYTE(qGreen(table[i]));
        pal[i].rgbBlue = BYTE(qBlue(table[i]));
        pal[i].rgbReserved = 0;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(rowOf(dib, y, h), img.constScanLine(y), size_t((w + 7) / 8));
    return dib;
}

// Palettised and grey pictures, with the palette's transparency.
FIBITMAP* eightBitToFreeImage(const QImage& source)
{
    const int w = source.width();
    const int h = source.height();
    const bool indexed = source.format() == QImage::Format_Indexed8;
    // Grayscale16 is reduced to 8 bits first; the other formats are used as they are.
    const QImage img = source.format() == QImage::Format_Grayscale16
        ? source.convertToFormat(QImage::Format_Grayscale8)
        : source;
    FIBITMAP* dib = FreeImage_Allocate(w, h, 8);
    if (!dib)
        return nullptr;
    RGBQUAD* pal = FreeImage_GetPalette(dib);
    const QVector<QRgb> table = img.colorTable();
    std::vector<BYTE> alpha(256, 255);
    bool anyAlpha = false;
    for (int i = 0; i < 256; ++i) {
        // Grey pictures get the 0..255 grey ramp. Indexed ones get their table, padded with opaque
        // black past its end.
        QRgb c = qRgb(i, i, i);
        if (indexed)
            c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        pal[i].rgbRed = BYTE(qRed(c));
        pal[i].rgbGreen = BYTE(qGreen(c));
        pal[i].rgbBlue = BYTE(qBlue(c));
        pal[i].rgbReserved = 0;
        alpha[size_t(i)] = BYTE(qAlpha(c));
        // Only an indexed entry inside the table with alpha below 255 turns the transparency table
        // on.
        anyAlpha = anyAlpha || (indexed && i < table.size() && qAlpha(c) < 255);
    }
    if (anyAlpha)
        FreeImage_SetTransparencyTable(dib, alpha.data(), int(std::min<qsizetype>(table.size(), 256)));
    for (int y = 0; y < h; ++y)
        std::memcpy(rowOf(dib, y, h), img.constScanLine(y), size_t(w));
    return dib;
}

// Colour pictures as 32-bit with alpha or 24-bit without.
FIBITMAP* colourToFreeImage(const QImage& source)
{
    const int w = source.width();
    const int h = source.height();
    FIBITMAP* dib = nullptr;
    // Any format with an alpha channel goes to 32-bit by way of ARGB32; every other one goes to
    // 24-bit by way of RGB888.
    if (source.hasAlphaChannel()) {
        const QImage img = source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
        dib = FreeImage_Allocate(w, h, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
        if (!dib)
            return nullptr;
        for (int y = 0; y < h; ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            BYTE* d = rowOf(dib, y, h);
            for (int x = 0; x < w; ++x, d += 4) {
                // Bytes are placed with FreeImage's channel offsets, so this works under either
                // colour order.
                d[FI_RGBA_RED] = BYTE(qRed(s[x]));
                d[FI_RGBA_GREEN] = BYTE(qGreen(s[x]));
                d[FI_RGBA_BLUE] = BYTE(qBlue(s[x]));
                d[FI_RGBA_ALPHA] = BYTE(qAlpha(s[x]));
            }
        }
        return dib;
    }
    const QImage img = source.format() == QImage::Format_RGB888 ? source : source.convertToFormat(QImage::Format_RGB888);
    dib = FreeImage_Allocate(w, h, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!dib)
        return nullptr;
    for (int y = 0; y < h; ++y) {
        const uchar* s = img.constScanLine(y);
        BYTE* d = rowOf(dib, y, h);
        for (int x = 0; x < w; ++x, d += 3, s += 3) {
            d[FI_RGBA_RED] = s[0];
            d[FI_RGBA_GREEN] = s[1];
            d[FI_RGBA_BLUE] = s[2];
        }
    }
    return dib;
}
} // namespace

FIBITMAP* toFreeImage(const QImage& source)
{
    if (source.isNull())
        return nullptr;
    init();
    FIBITMAP* dib = nullptr;
    // Mono and MonoLSB go to 1-bit, Indexed8 and both grey formats to 8-bit, and every other
    // format to 24- or 32-bit colour.
    switch (source.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        dib = monoToFreeImage(source);
        break;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        dib = eightBitToFreeImage(source);
        break;
    default:
        dib = colourToFreeImage(source);
        break;
    }
    if (!dib)
        return nullptr;
    // A zero or negative resolution is not passed on, so FreeImage's default stays.
    if (source.dotsPerMeterX() > 0)
        FreeImage_SetDotsPerMeterX(dib, unsigned(source.dotsPerMeterX()));
    if (source.dotsPerMeterY() > 0)
        FreeImage_SetDotsPerMeterY(dib, unsigned(source.dotsPerMeterY()));
    return dib;
}
} // namespace ImageCodec
