#include "EditFixtures.h"
#include "edit/Tone.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace EditFixtures;

namespace {
int grey709(QRgb c)
{
    return int(std::floor(0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c) + 0.5));
}
}

TEST(Tone, InvertTheFixture)
{
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_Indexed8}) {
        SCOPED_TRACE(int(f));
        const QImage src = threeByTwo(f);
        const QImage out = Tone::inverted(src);
        EXPECT_EQ(out.format(), f);
        const auto inv = [](QRgb c) { return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)); };
        EXPECT_EQ(rowsOf(out), (QVector<QVector<QRgb>>{{inv(A), inv(B), inv(C)}, {inv(D), inv(E), inv(F)}}));
        EXPECT_EQ(rowsOf(src), rowsOf(threeByTwo()));
    }
    // Alpha is not a colour: it stays.
    QImage argb(1, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(10, 20, 30, 77));
    EXPECT_EQ(Tone::inverted(argb).pixel(0, 0), qRgba(245, 235, 225, 77));
}

TEST(Tone, OneBitStaysOneBit)
{
    // Invert keeps a 1-bit plan 1-bit, with its colour table, pixels inverted.
    const QImage mono = noise(21, 5, QImage::Format_Mono);
    const QImage out = Tone::inverted(mono);
    ASSERT_EQ(out.format(), QImage::Format_Mono);
    EXPECT_EQ(out.colorTable(), mono.colorTable());
    int same = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 21; ++x)
            same += out.pixelIndex(x, y) == mono.pixelIndex(x, y);
    EXPECT_EQ(same, 0);
    // Greyscale and monochrome of a black and white plan change nothing.
    EXPECT_EQ(Tone::greyscale(mono).cacheKey(), mono.cacheKey());
    EXPECT_EQ(Tone::monochrome(mono).cacheKey(), mono.cacheKey());
    // A brightness change of a 1-bit or palette picture changes its colours
    // only.
    ToneAdjustment darker;
    darker.brightness = -50;
    const QImage dark = Tone::adjusted(mono, darker);
    EXPECT_EQ(dark.format(), QImage::Format_Mono);
    EXPECT_EQ(dark.colorTable().at(1), qRgb(128, 128, 128));
}

TEST(Tone, GreyscaleOfTheFixture)
{
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_Indexed8}) {
        SCOPED_TRACE(int(f));
        const QImage out = Tone::greyscale(threeByTwo(f));
        ASSERT_EQ(out.format(), QImage::Format_Grayscale8);
        const QRgb colours[2][3] = {{A, B, C}, {D, E, F}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(qGray(out.pixel(x, y)), grey709(colours[y][x])) << x << "," << y;
    }
    // Already grey: the same pixels come back.
    const QImage grey = noise(17, 4, QImage::Format_Grayscale8);
    EXPECT_EQ(Tone::greyscale(grey).cacheKey(), grey.cacheKey());
    // Transparent parts count as white.
    QImage argb(1, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(0, 0, 0, 0));
    EXPECT_EQ(qGray(Tone::greyscale(argb).pixel(0, 0)), 255);
}

TEST(Tone, MonochromeThreshold)
{
    // Black where the grey value is below 128.
    QImage src(20, 1, QImage::Format_Grayscale8);
    for (int x = 0; x < 20; ++x)
        src.scanLine(0)[x] = uchar(118 + x); // 118 .. 137
    const QImage out = Tone::monochrome(src);
    ASSERT_EQ(out.format(), QImage::Format_Mono);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(out.pixel(x, 0), 118 + x < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x;

    // The fixture: A (red) 54, B (green) 182, C (blue) 18, D (yellow) 237,
    // E (cyan) 201, F (magenta) 73.
    const QImage fix = Tone::monochrome(threeByTwo(QImage::Format_RGB888));
    const QRgb k = qRgb(0, 0, 0), w = qRgb(255, 255, 255);
    EXPECT_EQ(rowsOf(fix), (QVector<QVector<QRgb>>{{k, w, k}, {w, w, k}}));

    // A 1-bit picture with a white-on-black table becomes black-on-white
    // with its look kept.
    QImage reversed = noise(19, 3, QImage::Format_Mono);
    reversed.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const QImage normal = Tone::monochrome(reversed);
    EXPECT_EQ(normal.colorTable(), (QVector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    EXPECT_EQ(rowsOf(normal), rowsOf(reversed));
}

TEST(Tone, CurvesOfBrightnessContrastGamma)
{
    struct Case {
        ToneAdjustment a;
        int in, out;
    } table[] = {
        {{20, 0, 1}, 100, 120},  // brightness is a factor: 100 * 1.2
        {{20, 0, 1}, 250, 255},  // clipped
        {{-50, 0, 1}, 101, 51},  // 50.5 rounds up
        {{0, 50, 1}, 100, 86},   // contrast about 128: 128 - 28 * 1.5
        {{0, 50, 1}, 200, 236},
        {{0, -100, 1}, 17, 128}, // no contrast left: all middle grey
        {{0, 0, 2}, 64, 128},    // 255 * (64/255)^(1/2) = 127.75
        {{0, 0, 0.5}, 128, 64},  // 255 * (128/255)^2 = 64.25
        {{0, 0, 0}, 77, 77},     // a gamma of 0 changes nothing
        {{20, 50, 1}, 100, 103}, // contrast first (86), then brightness (103.2)
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.a.brightness << " " << c.a.contrast << " " << c.a.gamma);
        EXPECT_EQ(Tone::curveFor(c.a)[size_t(c.in)], c.out);
    }
    EXPECT_TRUE((ToneAdjustment{0, 0, 1}).isIdentity());
    EXPECT_TRUE((ToneAdjustment{0, 0, 0}).isIdentity());
    EXPECT_FALSE((ToneAdjustment{0, 0, 1.5}).isIdentity());
}

TEST(Tone, AdjustedPixels)
{
    ToneAdjustment brighter;
    brighter.brightness = 20;
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(100, 50, 250));
    src.setPixel(1, 0, qRgb(0, 200, 10));
    const QImage out = Tone::adjusted(src, brighter);
    EXPECT_EQ(out.pixel(0, 0), qRgb(120, 60, 255));
    EXPECT_EQ(out.pixel(1, 0), qRgb(0, 240, 12));
    // Grey stays grey, and no change gives the same pixels back.
    const QImage grey = noise(9, 9, QImage::Format_Grayscale8);
    EXPECT_EQ(Tone::adjusted(grey, brighter).format(), QImage::Format_Grayscale8);
    EXPECT_EQ(Tone::adjusted(grey, ToneAdjustment()).cacheKey(), grey.cacheKey());
}
