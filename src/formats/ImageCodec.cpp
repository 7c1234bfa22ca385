/*
 * Wraps FreeImage for loading and saving. init() sets FreeImage up once per process and routes its
 * messages, and libtiff's where its handlers can be found, into a per-thread last message. Loading
 * from a file or from memory decodes a FreeImage bitmap and hands it to adoptFreeImage, dropping
 * TIFFs for which libtiff reported a data error. Loading from memory first reads only the header
 * to check the size against MemoryBudget. Saving converts the QImage with toFreeImage, changes the
 * depth to one the target format takes, and turns a failure into a message that includes the last
 * captured one.
 */
#include "formats/ImageCodec.h"

#include "formats/MemoryBudget.h"

#include <FreeImage.h>
#include <QFile>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <vector>

namespace ImageCodec {
namespace {
// Kept per thread so loads and saves on different threads do not read each other's messages;
// callers clear it before a FreeImage call and read it after a failure.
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

// Set by onTiffError during a load on this thread; loadWithFreeImage resets it before
// FreeImage_Load and checks it afterwards.
thread_local bool tiffDataError = false;

void onTiffMessage(const char* module, const char* fmt, va_list ap)
{
    char buf[1024];
    // vsnprintf cuts messages longer than 1023 characters.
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
    // When a symbol is not found, its handler is not installed and libtiff keeps its own;
    // tiffDataError is then never set.
    if (auto set = reinterpret_cast<TiffSetHandler>(dlsym(RTLD_DEFAULT, "TIFFSetErrorHandler")))
        set(onTiffError);
    if (auto set = reinterpret_cast<TiffSetHandler>(dlsym(RTLD_DEFAULT, "TIFFSetWarningHandler")))
        set(onTiffMessage);
}

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

// The last message FreeImage reported on this thread (warnings included),
// empty when none since the last clearLastMessage.
QString lastMessage()
{
    return t_lastMessage;
}

void clearLastMessage()
{
    t_lastMessage.clear();
}

// FreeImage's format for a file by signature, then by name; FIF_UNKNOWN
// when neither knows it or FreeImage cannot read that format.
FREE_IMAGE_FORMAT freeImageFormatOf(const QString& path)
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
} // namespace

void init()
{
    static std::once_flag once;
    // call_once makes concurrent first calls wait for a single initialisation.
    std::call_once(once, [] {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(onFreeImageMessage);
        captureTiffMessages();
    });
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
        // Palette and grey bitmaps need no colour reduction. Deeper colour ones are made 24-bit if
        // needed and reduced to a 256-colour palette with Wu's quantiser. The intermediate 24-bit
        // copy is unloaded here, but the caller's dib never is.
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
    // Any other depth has no conversion, and callers treat the nullptr as a failed conversion.
    return nullptr;
}

// The bitmap file writer stores the bits as they are, and there bit 1 is black.
void makeOneBitBlack(FIBITMAP* dib)
{
    RGBQUAD* pal = FreeImage_GetPalette(dib);
    auto light = [](const RGBQUAD& c) { return int(c.rgbRed) + c.rgbGreen + c.rgbBlue; };
    // Swaps only when entry 1 is the lighter one, and inverts the bits with it so every pixel
    // keeps its colour. For a {white, black} palette nothing happens. For {black, white} the
    // palette becomes {white, black} and each byte of each row, padding included, is flipped.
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
    // A PGM target is converted to grey unless the bitmap is already 8-bit grey, so an 8-bit
    // colour palette picture is converted too.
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
    // Runs on every PBM save, also when the picture was 1-bit already.
    if (dib && want == 1)
        makeOneBitBlack(dib);
    if (!dib)
        return fail(QStringLiteral("The picture cannot be converted for \"%1\".").arg(path));

    // Cleared first so that a message left by an earlier call is not reported for this save.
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

bool freeImageHeader(const QString& path, int* width, int* height, int* bitsPerPixel)
{
    const FREE_IMAGE_FORMAT fif = freeImageFormatOf(path);
    // A format that cannot load a header alone gives false rather than decoding every pixel.
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsNoPixels(fif))
        return false;
    const QByteArray name = nativeName(path);
    FIBITMAP* dib = FreeImage_Load(fif, name.constData(), FIF_LOAD_NOPIXELS);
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
    const FREE_IMAGE_FORMAT fif = freeImageFormatOf(path);
    if (fif == FIF_UNKNOWN) {
        if (error)
            *error = QStringLiteral("The file \"%1\" is not a picture that can be read.").arg(path);
        return {};
    }
    const QByteArray name = nativeName(path);
    // Reset before each load so that an error from an earlier TIFF on this thread does not reject
    // this one.
    tiffDataError = false;
    FIBITMAP* dib = FreeImage_Load(fif, name.constData(), 0);
    if (dib && fif == FIF_TIFF && tiffDataError) {
        FreeImage_Unload(dib); // half a picture
        dib = nullptr;
    }
    // A bitmap without pixels cannot be adopted, so it counts as unreadable.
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
    // adoptFreeImage takes the bitmap over, so it is not unloaded here even when the result is
    // null.
    QImage img = adoptFreeImage(dib);
    if (img.isNull() && error)
        *error = QStringLiteral("Not enough memory to hold the picture of \"%1\".").arg(path);
    return img;
}

bool recognisesContent(const QString& path)
{
    init();
    const QByteArray name = nativeName(path);
    // Unlike loadWithFreeImage, this uses the signature only, with no fallback to the file name.
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    return fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif);
}

QImage loadFromMemory(const QByteArray& bytes, bool* tooLarge)
{
    init();
    // FreeImage_OpenMemory takes a non-const pointer, so a local copy is handed over; the copy
    // stays alive until the stream is closed below.
    QByteArray copy = bytes;
    FIMEMORY* mem = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(copy.data()), DWORD(copy.size()));
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(mem, 0);
    QImage img;
    if (fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif)) {
        // The header-only load sizes the picture before any pixels are decoded. If that load
        // fails, fitsInMemory stays true and the full decode is tried anyway.
        FIBITMAP* dib = FreeImage_LoadFromMemory(fif, mem, FIF_LOAD_NOPIXELS);
        bool fitsInMemory = true;
        if (dib) {
            fitsInMemory = MemoryBudget::fits(FreeImage_GetWidth(dib), FreeImage_GetHeight(dib),
                                              std::max(8u, FreeImage_GetBPP(dib)) / 8.0);
            FreeImage_Unload(dib);
        }
        if (!fitsInMemory) {
            // *tooLarge is only ever set to true, never reset, so the caller must initialise it.
            if (tooLarge)
                *tooLarge = true;
        } else {
            // The header read moved the stream, so it is rewound before the full decode.
            FreeImage_SeekMemory(mem, 0, SEEK_SET);
            dib = FreeImage_LoadFromMemory(fif, mem, 0);
            if (dib)
                img = adoptFreeImage(dib);
        }
    }
    FreeImage_CloseMemory(mem);
    return img;
}
} // namespace ImageCodec
