#include "formats/ImageCodec.h"

#include <FreeImage.h>
#include <QFile>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <mutex>
#include <vector>

namespace ImageCodec {
namespace {
thread_local QString t_lastMessage;

void onFreeImageMessage(FREE_IMAGE_FORMAT, const char* msg)
{
    // libtiff reports harmless warnings ("unknown field") through here;
    // keep them for an error report instead of printing them.
    t_lastMessage = QString::fromLocal8Bit(msg ? msg : "");
}

// libtiff (underneath FreeImage) prints to stderr unless given handlers;
// it is looked up at run time so the build needs no libtiff headers.
using TiffHandler = void (*)(const char* module, const char* fmt, va_list ap);
using TiffSetHandler = TiffHandler (*)(TiffHandler);

thread_local bool tiffDataError = false;

void onTiffMessage(const char* module, const char* fmt, va_list ap)
{
    char buf[1024];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    t_lastMessage = module ? QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(module), QString::fromLocal8Bit(buf))
                         : QString::fromLocal8Bit(buf);
}

void onTiffError(const char* module, const char* fmt, va_list ap)
{
    onTiffMessage(module, fmt, ap);
    // Unknown private tags are reported as errors but do no harm; anything
    // else (a strip that cannot be read...) leaves the picture incomplete.
    if (!module || std::strcmp(module, "TIFFFieldWithTag") != 0)
        tiffDataError = true;
}

void captureTiffMessages()
{
    if (auto set = reinterpret_cast<TiffSetHandler>(dlsym(RTLD_DEFAULT, "TIFFSetErrorHandler")))
        set(onTiffError);
    if (auto set = reinterpret_cast<TiffSetHandler>(dlsym(RTLD_DEFAULT, "TIFFSetWarningHandler")))
        set(onTiffMessage);
}

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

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
    if (FreeImage_GetBPP(dib) != 8 || FreeImage_IsTransparent(dib))
        return false;
    return FreeImage_GetColorType(dib) == FIC_MINISBLACK && FreeImage_GetColorsUsed(dib) == 256;
}

void copyResolution(FIBITMAP* dib, QImage& img)
{
    const unsigned dx = FreeImage_GetDotsPerMeterX(dib);
    const unsigned dy = FreeImage_GetDotsPerMeterY(dib);
    if (dx > 0)
        img.setDotsPerMeterX(int(dx));
    if (dy > 0)
        img.setDotsPerMeterY(int(dy));
}

inline BYTE reduce16(WORD v)
{
    return BYTE(v >> 8);
}

inline BYTE reduceFloat(float v)
{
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
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    int x = 0;
    for (; x + 6 <= width; x += 5) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x), _mm_shuffle_epi8(v, order));
    }
    return x;
}

bool hasSsse3()
{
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
    dst += 3 * done;
    src += 3 * done;
    for (int x = done; x < width; ++x) {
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
    if (opaque) {
        for (int x = 0; x < width; ++x)
            d[x] = s[x] | 0xFF000000u;
    } else {
        std::memcpy(d, s, size_t(width) * 4);
    }
#else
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
        if (table.size() < 2)
            table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        img.setColorTable(table.mid(0, 2));
        const size_t bytes = size_t((w + 7) / 8);
        for (int y = 0; y < h; ++y)
            std::memcpy(img.scanLine(y), topRow(dib, y, h), bytes);
        break;
    }
    case 4: {
        img = QImage(w, h, QImage::Format_Indexed8);
        if (img.isNull())
            return {};
        QVector<QRgb> table = paletteOf(dib);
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
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        BYTE* a = bits + size_t(top) * pitch;
        BYTE* b = bits + size_t(bottom) * pitch;
        std::memcpy(tmp.data(), a, pitch);
        fix(a, b);
        fix(b, tmp.data());
    }
    if (h % 2) {
        BYTE* m = bits + size_t(h / 2) * pitch;
        std::memcpy(tmp.data(), m, pitch);
        fix(m, tmp.data());
    }
}
} // namespace

void init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(onFreeImageMessage);
        captureTiffMessages();
    });
}

QString lastMessage()
{
    return t_lastMessage;
}

void clearLastMessage()
{
    t_lastMessage.clear();
}

QImage fromFreeImage(FIBITMAP* dib)
{
    if (!dib || !FreeImage_HasPixels(dib))
        return {};
    init();
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(dib);
    QImage img;
    if (type == FIT_BITMAP) {
        const unsigned bpp = FreeImage_GetBPP(dib);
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
    QImage img(FreeImage_GetBits(dib), w, h, qsizetype(pitch), format, releaseBitmap, dib);
    if (img.isNull()) {
        FreeImage_Unload(dib);
        return {};
    }
    if (!table.isEmpty())
        img.setColorTable(table);
    if (dpmX > 0)
        img.setDotsPerMeterX(int(dpmX));
    if (dpmY > 0)
        img.setDotsPerMeterY(int(dpmY));
    return img;
}

FIBITMAP* toFreeImage(const QImage& source)
{
    if (source.isNull())
        return nullptr;
    init();
    const int w = source.width();
    const int h = source.height();
    FIBITMAP* dib = nullptr;
    auto rowOf = [&](int y) { return FreeImage_GetScanLine(dib, h - 1 - y); };

    switch (source.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        const QImage img = source.format() == QImage::Format_Mono ? source : source.convertToFormat(QImage::Format_Mono);
        dib = FreeImage_Allocate(w, h, 1);
        if (!dib)
            return nullptr;
        RGBQUAD* pal = FreeImage_GetPalette(dib);
        QVector<QRgb> table = img.colorTable();
        if (table.size() < 2)
            table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        for (int i = 0; i < 2; ++i) {
            pal[i].rgbRed = BYTE(qRed(table[i]));
            pal[i].rgbGreen = BYTE(qGreen(table[i]));
            pal[i].rgbBlue = BYTE(qBlue(table[i]));
            pal[i].rgbReserved = 0;
        }
        for (int y = 0; y < h; ++y)
            std::memcpy(rowOf(y), img.constScanLine(y), size_t((w + 7) / 8));
        break;
    }
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16: {
        const bool indexed = source.format() == QImage::Format_Indexed8;
        const QImage img = source.format() == QImage::Format_Grayscale16
            ? source.convertToFormat(QImage::Format_Grayscale8)
            : source;
        dib = FreeImage_Allocate(w, h, 8);
        if (!dib)
            return nullptr;
        RGBQUAD* pal = FreeImage_GetPalette(dib);
        const QVector<QRgb> table = img.colorTable();
        std::vector<BYTE> alpha(256, 255);
        bool anyAlpha = false;
        for (int i = 0; i < 256; ++i) {
            QRgb c = qRgb(i, i, i);
            if (indexed)
                c = i < table.size() ? table[i] : qRgb(0, 0, 0);
            pal[i].rgbRed = BYTE(qRed(c));
            pal[i].rgbGreen = BYTE(qGreen(c));
            pal[i].rgbBlue = BYTE(qBlue(c));
            pal[i].rgbReserved = 0;
            alpha[size_t(i)] = BYTE(qAlpha(c));
            anyAlpha = anyAlpha || (indexed && i < table.size() && qAlpha(c) < 255);
        }
        if (anyAlpha)
            FreeImage_SetTransparencyTable(dib, alpha.data(), int(std::min<qsizetype>(table.size(), 256)));
        for (int y = 0; y < h; ++y)
            std::memcpy(rowOf(y), img.constScanLine(y), size_t(w));
        break;
    }
    default: {
        if (source.hasAlphaChannel()) {
            const QImage img = source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
            dib = FreeImage_Allocate(w, h, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
            if (!dib)
                return nullptr;
            for (int y = 0; y < h; ++y) {
                const auto* s = reinterpret_cast<const QRgb*>(img.constScanLine(y));
                BYTE* d = rowOf(y);
                for (int x = 0; x < w; ++x, d += 4) {
                    d[FI_RGBA_RED] = BYTE(qRed(s[x]));
                    d[FI_RGBA_GREEN] = BYTE(qGreen(s[x]));
                    d[FI_RGBA_BLUE] = BYTE(qBlue(s[x]));
                    d[FI_RGBA_ALPHA] = BYTE(qAlpha(s[x]));
                }
            }
        } else {
            const QImage img = source.format() == QImage::Format_RGB888 ? source : source.convertToFormat(QImage::Format_RGB888);
            dib = FreeImage_Allocate(w, h, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
            if (!dib)
                return nullptr;
            for (int y = 0; y < h; ++y) {
                const uchar* s = img.constScanLine(y);
                BYTE* d = rowOf(y);
                for (int x = 0; x < w; ++x, d += 3, s += 3) {
                    d[FI_RGBA_RED] = s[0];
                    d[FI_RGBA_GREEN] = s[1];
                    d[FI_RGBA_BLUE] = s[2];
                }
            }
        }
        break;
    }
    }
    if (source.dotsPerMeterX() > 0)
        FreeImage_SetDotsPerMeterX(dib, unsigned(source.dotsPerMeterX()));
    if (source.dotsPerMeterY() > 0)
        FreeImage_SetDotsPerMeterY(dib, unsigned(source.dotsPerMeterY()));
    return dib;
}

namespace {
bool isGreyBitmap(FIBITMAP* dib)
{
    const FREE_IMAGE_COLOR_TYPE ct = FreeImage_GetColorType(dib);
    return ct == FIC_MINISBLACK || ct == FIC_MINISWHITE;
}

// A new bitmap of the given depth, or nullptr when FreeImage cannot make it.
FIBITMAP* convertDepth(FIBITMAP* dib, unsigned bpp)
{
    switch (bpp) {
    case 1:
        return FreeImage_Threshold(dib, 128);
    case 8: {
        if (FreeImage_GetBPP(dib) <= 8 || isGreyBitmap(dib))
            return FreeImage_ConvertTo8Bits(dib);
        FIBITMAP* rgb = FreeImage_GetBPP(dib) == 24 ? dib : FreeImage_ConvertTo24Bits(dib);
        if (!rgb)
            return nullptr;
        FIBITMAP* q = FreeImage_ColorQuantize(rgb, FIQ_WUQUANT);
        if (rgb != dib)
            FreeImage_Unload(rgb);
        return q;
    }
    case 24:
        return FreeImage_ConvertTo24Bits(dib);
    case 32:
        return FreeImage_ConvertTo32Bits(dib);
    }
    return nullptr;
}

// The bitmap file writer stores the bits as they are, and there bit 1 is black.
void makeOneBitBlack(FIBITMAP* dib)
{
    RGBQUAD* pal = FreeImage_GetPalette(dib);
    auto light = [](const RGBQUAD& c) { return int(c.rgbRed) + c.rgbGreen + c.rgbBlue; };
    if (!pal || light(pal[1]) <= light(pal[0]))
        return;
    std::swap(pal[0], pal[1]);
    const unsigned h = FreeImage_GetHeight(dib);
    const unsigned pitch = FreeImage_GetPitch(dib);
    for (unsigned y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, int(y));
        for (unsigned i = 0; i < pitch; ++i)
            row[i] = BYTE(~row[i]);
    }
}
} // namespace

bool saveByExtension(const QImage& image, const QString& path, QString* error, int flags)
{
    init();
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("There is no picture to save."));
    const QByteArray name = nativeName(path);
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(name.constData());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(fif))
        return fail(QStringLiteral("Pictures cannot be saved in the format of \"%1\".").arg(path));

    FIBITMAP* dib = toFreeImage(image);
    if (!dib)
        return fail(QStringLiteral("Not enough memory to save the picture."));

    // The portable any-map family says its depth by its extension.
    unsigned want = 0;
    if (fif == FIF_PBM || fif == FIF_PBMRAW)
        want = 1;
    else if (fif == FIF_PGM || fif == FIF_PGMRAW)
        want = 8;
    else if (fif == FIF_PPM || fif == FIF_PPMRAW)
        want = 24;

    const unsigned bpp = FreeImage_GetBPP(dib);
    if (want == 8 && !(bpp == 8 && isGreyBitmap(dib))) {
        FIBITMAP* grey = FreeImage_ConvertToGreyscale(dib);
        FreeImage_Unload(dib);
        dib = grey;
    } else if (want != 0 && want != bpp) {
        FIBITMAP* c = convertDepth(dib, want);
        FreeImage_Unload(dib);
        dib = c;
    } else if (!FreeImage_FIFSupportsExportBPP(fif, int(bpp))) {
        // Lossless choices first, then fewer colours.
        std::vector<unsigned> order;
        switch (bpp) {
        case 1: order = {8, 24, 32}; break;
        case 8: order = {24, 32, 1}; break;
        case 24: order = {32, 8, 1}; break;
        default: order = {24, 8, 1}; break;
        }
        FIBITMAP* c = nullptr;
        for (unsigned b : order) {
            if (FreeImage_FIFSupportsExportBPP(fif, int(b))) {
                c = convertDepth(dib, b);
                break;
            }
        }
        FreeImage_Unload(dib);
        dib = c;
    }
    if (dib && fif == FIF_JPEG && FreeImage_GetBPP(dib) == 32) {
        // 32-bit JPEG means CMYK to FreeImage; colour pictures go as 24-bit.
        FIBITMAP* rgb = FreeImage_ConvertTo24Bits(dib);
        FreeImage_Unload(dib);
        dib = rgb;
    }
    if (dib && want == 1)
        makeOneBitBlack(dib);
    if (!dib)
        return fail(QStringLiteral("The picture cannot be converted for \"%1\".").arg(path));

    clearLastMessage();
    const BOOL ok = FreeImage_Save(fif, dib, name.constData(), flags);
    FreeImage_Unload(dib);
    if (!ok) {
        const QString why = lastMessage();
        return fail(why.isEmpty() ? QStringLiteral("The picture could not be written to \"%1\".").arg(path)
                                  : QStringLiteral("The picture could not be written to \"%1\": %2").arg(path, why));
    }
    return true;
}

int freeImageFormatOf(const QString& path)
{
    init();
    const QByteArray name = nativeName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(name.constData());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif))
        return FIF_UNKNOWN;
    return fif;
}

bool freeImageHeader(const QString& path, int* width, int* height, int* bitsPerPixel)
{
    const int fif = freeImageFormatOf(path);
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsNoPixels(FREE_IMAGE_FORMAT(fif)))
        return false;
    const QByteArray name = nativeName(path);
    FIBITMAP* dib = FreeImage_Load(FREE_IMAGE_FORMAT(fif), name.constData(), FIF_LOAD_NOPIXELS);
    if (!dib)
        return false;
    if (width)
        *width = int(FreeImage_GetWidth(dib));
    if (height)
        *height = int(FreeImage_GetHeight(dib));
    if (bitsPerPixel)
        *bitsPerPixel = int(FreeImage_GetBPP(dib));
    FreeImage_Unload(dib);
    return true;
}

QImage loadWithFreeImage(const QString& path, QString* error)
{
    init();
    clearLastMessage();
    const int fif = freeImageFormatOf(path);
    if (fif == FIF_UNKNOWN) {
        if (error)
            *error = QStringLiteral("The file \"%1\" is not a picture that can be read.").arg(path);
        return {};
    }
    const QByteArray name = nativeName(path);
    tiffDataError = false;
    FIBITMAP* dib = FreeImage_Load(FREE_IMAGE_FORMAT(fif), name.constData(), 0);
    if (dib && fif == FIF_TIFF && tiffDataError) {
        FreeImage_Unload(dib); // half a picture
        dib = nullptr;
    }
    if (!dib || !FreeImage_HasPixels(dib)) {
        if (dib)
            FreeImage_Unload(dib);
        if (error) {
            const QString why = lastMessage();
            *error = why.isEmpty() ? QStringLiteral("The file \"%1\" could not be read as a picture.").arg(path)
                                   : QStringLiteral("The file \"%1\" could not be read as a picture: %2").arg(path, why);
        }
        return {};
    }
    QImage img = adoptFreeImage(dib);
    if (img.isNull() && error)
        *error = QStringLiteral("Not enough memory to hold the picture of \"%1\".").arg(path);
    return img;
}
} // namespace ImageCodec
