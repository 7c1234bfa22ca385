/*
 * Tests ImageCodec, which converts between Qt's QImage and FreeImage bitmaps and saves and loads
 * files. toFreeImage makes an FIBITMAP from a QImage; fromFreeImage copies such a bitmap back,
 * while adoptFreeImage takes it over. Round trips over six Qt formats compare pixels, format and
 * dots per metre. Bitmaps built directly with FreeImage check orientation and reduction to 8 bits.
 * saveByExtension and loadWithFreeImage are checked across nine extensions, an unknown extension,
 * a truncated PNG and a missing file.
 */
#include "formats/ImageCodec.h"

#include <FreeImage.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// An asymmetric picture: every pixel differs from its mirror images, so a
// flipped or channel-swapped copy is caught.
QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba((x * 37 + 11) & 255, (y * 53 + 7) & 255, (x * y * 5 + 90) & 255, 255));
    return img;
}

QImage monoPattern(int w, int h)
{
    QImage img(w, h, QImage::Format_Mono);
    // Index 0 is black and 1 is white. Column 0 is all black, so a horizontal flip moves it to the
    // right edge and is caught.
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, (x == 0 || (x + 2 * y) % 5 == 0) ? 0 : 1);
    return img;
}

void expectSamePixels(const QImage& a, const QImage& b)
{
    // An ASSERT inside a void helper returns only from the helper; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << "at " << x << "," << y;
}

struct FormatCase {
    const char* name;
    QImage::Format format;
    QImage::Format expected;
};

class QtRoundTrip : public ::testing::TestWithParam<FormatCase> {};

// Qt -> FreeImage -> Qt keeps every pixel, the narrow formats and the resolution,
// through both the copying and the adopting conversion.
TEST_P(QtRoundTrip, KeepsPixelsFormatAndResolution)
{
    const FormatCase c = GetParam();
    QImage src;
    // Mono uses its own pattern. Indexed8 uses threshold dithering rather than error diffusion,
    // and the other formats are converted directly.
    if (c.format == QImage::Format_Mono)
        src = monoPattern(13, 7);
    else if (c.format == QImage::Format_Indexed8)
        src = pattern(13, 7).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    else
        src = pattern(13, 7).convertToFormat(c.format);
    // Only ARGB32 gets a partly transparent pixel, so that alpha survival is checked.
    if (c.format == QImage::Format_ARGB32)
        src.setPixel(3, 2, qRgba(10, 20, 30, 0x40));
    // X and Y are given different resolutions so that swapping the two is caught.
    src.setDotsPerMeterX(11811);
    src.setDotsPerMeterY(5906);

    FIBITMAP* dib = ImageCodec::toFreeImage(src);
    ASSERT_NE(dib, nullptr);
    // The copy is made first, then the bitmap is adopted. After adoptFreeImage dib is not used
    // again and is never unloaded, whereas after fromFreeImage the caller still unloads it, as the
    // tests below do.
    const QImage copied = ImageCodec::fromFreeImage(dib);
    const QImage adopted = ImageCodec::adoptFreeImage(dib);
    for (const QImage& out : {copied, adopted}) {
        EXPECT_EQ(out.format(), c.expected);
        EXPECT_EQ(out.dotsPerMeterX(), 11811);
        EXPECT_EQ(out.dotsPerMeterY(), 5906);
        expectSamePixels(src, out);
    }
}

// RGB32 is the only format expected back in a different layout, as RGB888; the other five come
// back as they went in.
INSTANTIATE_TEST_SUITE_P(Formats, QtRoundTrip,
                         ::testing::Values(FormatCase{"mono", QImage::Format_Mono, QImage::Format_Mono},
                                           FormatCase{"indexed", QImage::Format_Indexed8, QImage::Format_Indexed8},
                                           FormatCase{"grey", QImage::Format_Grayscale8, QImage::Format_Grayscale8},
                                           FormatCase{"rgb24", QImage::Format_RGB888, QImage::Format_RGB888},
                                           FormatCase{"rgb32", QImage::Format_RGB32, QImage::Format_RGB888},
                                           FormatCase{"argb32", QImage::Format_ARGB32, QImage::Format_ARGB32}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bitmaps that only FreeImage makes (4-bit, 16-bit, wide and float types)
// come out upright, in the right channel order, reduced to 8 bits.
TEST(ImageCodec, FreeImageOnlyLayoutsAreReduced)
{
    const int w = 3, h = 2;
    // Pixel (0,0) is the top left, which FreeImage stores in its last row.
    {
        FIBITMAP* dib = FreeImage_AllocateT(FIT_UINT16, w, h, 16);
        // FreeImage stores rows bottom-up, so scanline h-1 is the top row. The 16-bit value 0xABCD
        // is expected to reduce to its high byte 0xAB, and the untouched row stays 0.
        auto* top = reinterpret_cast<WORD*>(FreeImage_GetScanLine(dib, h - 1));
        top[0] = 0xABCD;
        const QImage img = ImageCodec::fromFreeImage(dib);
        FreeImage_Unload(dib);
        EXPECT_EQ(img.format(), QImage::Format_Grayscale8);
        EXPECT_EQ(qGray(img.pixel(0, 0)), 0xAB);
        EXPECT_EQ(qGray(img.pixel(0, 1)), 0);
    }
    {
        FIBITMAP* dib = FreeImage_AllocateT(FIT_RGB16, w, h, 48);
        auto* top = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(dib, h - 1));
        // Each 16-bit channel keeps its high byte: 0xFF00 becomes 0xFF, 0x8000 becomes 0x80 and
        // 0x1000 becomes 0x10.
        top[2] = FIRGB16{0xFF00, 0x8000, 0x1000};
        const QImage img = ImageCodec::fromFreeImage(dib);
        FreeImage_Unload(dib);
        EXPECT_EQ(img.pixel(2, 0), qRgb(0xFF, 0x80, 0x10));
    }
    {
        FIBITMAP* dib = FreeImage_AllocateT(FIT_RGBAF, w, h, 128);
        auto* top = reinterpret_cast<FIRGBAF*>(FreeImage_GetScanLine(dib, h - 1));
        // Floats are clamped to 0..1 and scaled by 255: 1.5 gives 255, 0.5 gives 128 and -1.0
        // gives 0.
        top[1] = FIRGBAF{1.5f, 0.5f, -1.0f, 1.0f};
        const QImage img = ImageCodec::fromFreeImage(dib);
        FreeImage_Unload(dib);
        EXPECT_EQ(img.pixel(1, 0), qRgba(255, 128, 0, 255));
    }
    {
        FIBITMAP* dib = FreeImage_Allocate(w, h, 4);
        RGBQUAD* pal = FreeImage_GetPalette(dib);
        pal[5] = RGBQUAD{30, 20, 10, 0}; // blue, green, red
        BYTE* top = FreeImage_GetScanLine(dib, h - 1);
        top[0] = 0x05; // first pixel colour 0, second colour 5
        QImage img = ImageCodec::adoptFreeImage(dib);
        // The 4-bit bitmap is widened to Indexed8 with its palette kept. Pixel (0,0) and the
        // untouched pixel (1,1) both use colour 0, so they must match.
        EXPECT_EQ(img.format(), QImage::Format_Indexed8);
        EXPECT_EQ(img.pixel(1, 0), qRgb(10, 20, 30));
        EXPECT_EQ(img.pixel(0, 0), img.pixel(1, 1));
    }
    {
        FIBITMAP* dib = FreeImage_Allocate(w, h, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK);
        auto* top = reinterpret_cast<WORD*>(FreeImage_GetScanLine(dib, h - 1));
        // 0xF800 sets all five red bits of the 565 layout and must widen to a full 255. The
        // untouched bottom row stays black.
        top[0] = 0xF800; // pure red
        const QImage img = ImageCodec::fromFreeImage(dib);
        FreeImage_Unload(dib);
        EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(0, 1), qRgb(0, 0, 0));
    }
}

struct SaveCase {
    const char* ext;
    QImage::Format source;
    bool lossless;
    QImage::Format expectLoaded;
};

class SaveAndLoad : public ::testing::TestWithParam<SaveCase> {};

// Writing by extension and reading back through FreeImage gives the picture
// again, in the depth the format holds.
TEST_P(SaveAndLoad, RoundTrip)
{
    const SaveCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pic.") + c.ext);
    QImage src = c.source == QImage::Format_Mono ? monoPattern(21, 9) : pattern(21, 9).convertToFormat(c.source);
    // Only ARGB32 sources get a fully transparent pixel.
    if (c.source == QImage::Format_ARGB32)
        src.setPixel(5, 5, qRgba(200, 100, 50, 0)); // a see-through pixel, kept where the format can
    QString error;
    ASSERT_TRUE(ImageCodec::saveByExtension(src, path, &error)) << error.toStdString();
    const QImage back = ImageCodec::loadWithFreeImage(path, &error);
    ASSERT_FALSE(back.isNull()) << error.toStdString();
    EXPECT_EQ(back.format(), c.expectLoaded);
    ASSERT_EQ(back.size(), src.size());
    if (c.lossless) {
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                const QRgb a = src.pixel(x, y), b = back.pixel(x, y);
                // OR-ing in 0xFF000000 compares colour only, so formats without alpha still match.
                // Alpha is compared separately, and only when the loaded picture has an alpha
                // channel.
                ASSERT_EQ(a | 0xFF000000u, b | 0xFF000000u) << c.ext << " at " << x << "," << y;
                if (back.hasAlphaChannel())
                    ASSERT_EQ(qAlpha(a), qAlpha(b));
            }
    } else {
        // Lossy: each pixel close to the source, and upright (corners differ a lot).
        for (QPoint p : {QPoint(0, 0), QPoint(20, 0), QPoint(0, 8), QPoint(20, 8)}) {
            const QRgb a = src.pixel(p), b = back.pixel(p);
            // A tolerance of 40 grey levels allows for compression error, but the pattern's
            // corners are far enough apart in grey that a flipped picture would not pass.
            EXPECT_NEAR(qGray(a), qGray(b), 40) << c.ext << " at " << p.x() << "," << p.y();
        }
    }
}

// RGB32 saved as BMP and ARGB32 saved as PPM or JPEG are expected back as RGB888. PGM holds grey
// only and GIF a palette, so both are compared loosely.
INSTANTIATE_TEST_SUITE_P(Formats, SaveAndLoad,
                         ::testing::Values(SaveCase{"png", QImage::Format_RGB888, true, QImage::Format_RGB888},
                                           SaveCase{"tif", QImage::Format_ARGB32, true, QImage::Format_ARGB32},
                                           SaveCase{"bmp", QImage::Format_RGB32, true, QImage::Format_RGB888},
                                           SaveCase{"tga", QImage::Format_Grayscale8, true, QImage::Format_Grayscale8},
                                           SaveCase{"pbm", QImage::Format_Mono, true, QImage::Format_Mono},
                                           SaveCase{"pgm", QImage::Format_RGB888, false, QImage::Format_Grayscale8},
                                           SaveCase{"ppm", QImage::Format_ARGB32, true, QImage::Format_RGB888},
                                           SaveCase{"gif", QImage::Format_RGB888, false, QImage::Format_Indexed8},
                                           SaveCase{"jpg", QImage::Format_ARGB32, false, QImage::Format_RGB888}),
                         [](const auto& info) { return std::string(info.param.ext); });

TEST(ImageCodec, UnknownExtensionAndBrokenFilesGiveErrors)
{
    QTemporaryDir dir;
    QString error;
    // An extension with no known writer must fail and leave a message.
    EXPECT_FALSE(ImageCodec::saveByExtension(pattern(4, 4), dir.filePath("pic.nothing"), &error));
    EXPECT_FALSE(error.isEmpty());

    // A PNG cut off in the middle of its pixel data: no picture, a message.
    const QString good = dir.filePath("good.png");
    ASSERT_TRUE(ImageCodec::saveByExtension(pattern(64, 64), good, &error));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString cut = dir.filePath("cut.png");
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Keeping the first half of a 64x64 PNG keeps its signature and header, so the failure has to
    // come from reading the pixel data.
    out.write(bytes.left(bytes.size() / 2));
    out.close();
    // The error is cleared so the check below sees only this load's message.
    error.clear();
    const QImage img = ImageCodec::loadWithFreeImage(cut, &error);
    EXPECT_TRUE(img.isNull());
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    // A file that does not exist must also give a null image and a message.
    EXPECT_TRUE(ImageCodec::loadWithFreeImage(dir.filePath("missing.png"), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}
} // namespace
