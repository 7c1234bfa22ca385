#include "EditFixtures.h"
#include "edit/Orientation.h"

#include <functional>
#include <gtest/gtest.h>

using namespace EditFixtures;
using Orientation::Turn;

namespace {
struct OrientationCase {
    const char* name;
    std::function<QImage(const QImage&)> edit;
    QVector<QVector<QRgb>> expected; // of the 3 x 2 fixture
    // Source pixel of a result pixel, for pictures of any size.
    std::function<QPoint(int x, int y, int w, int h)> sourceOf;
};

const std::vector<OrientationCase>& cases()
{
    static const std::vector<OrientationCase> c = {
        {"clockwise", [](const QImage& p) { return Orientation::turned(p, Turn::Clockwise); },
         {{D, A}, {E, B}, {F, C}}, [](int x, int y, int, int h) { return QPoint(y, h - 1 - x); }},
        {"counterClockwise", [](const QImage& p) { return Orientation::turned(p, Turn::CounterClockwise); },
         {{C, F}, {B, E}, {A, D}}, [](int x, int y, int w, int) { return QPoint(w - 1 - y, x); }},
        {"halfTurn", [](const QImage& p) { return Orientation::turned(p, Turn::HalfTurn); },
         {{F, E, D}, {C, B, A}}, [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); }},
        {"flipHorizontal", [](const QImage& p) { return Orientation::flipped(p, false); },
         {{C, B, A}, {F, E, D}}, [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); }},
        {"flipVertical", [](const QImage& p) { return Orientation::flipped(p, true); },
         {{D, E, F}, {A, B, C}}, [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); }},
        // A quarter turn asked as an angle takes the exact path.
        {"rotate90", [](const QImage& p) { return Orientation::rotated(p, 90); },
         {{C, F}, {B, E}, {A, D}}, [](int x, int y, int w, int) { return QPoint(w - 1 - y, x); }},
        {"rotate270", [](const QImage& p) { return Orientation::rotated(p, -90); },
         {{D, A}, {E, B}, {F, C}}, [](int x, int y, int, int h) { return QPoint(y, h - 1 - x); }},
    };
    return c;
}
}

TEST(Orientation, ThreeByTwoInEveryLayout)
{
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
                                      QImage::Format_Indexed8};
    for (QImage::Format f : formats) {
        const QImage src = threeByTwo(f);
        for (const OrientationCase& c : cases()) {
            SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(int(f)));
            const QImage out = c.edit(src);
            EXPECT_EQ(out.format(), src.format());
            EXPECT_EQ(rowsOf(out), c.expected);
            // The source is untouched: it is the undo snapshot.
            EXPECT_EQ(rowsOf(src), rowsOf(threeByTwo()));
        }
    }
}

TEST(Orientation, LargerPicturesAcrossTilesAndBytes)
{
    // Sizes that cross the 64-pixel tiles and leave 1-bit rows with a
    // partly used last byte.
    const QImage::Format formats[] = {QImage::Format_Mono, QImage::Format_MonoLSB, QImage::Format_Indexed8,
                                      QImage::Format_Grayscale8, QImage::Format_RGB888, QImage::Format_RGB32};
    for (QImage::Format f : formats) {
        const QImage src = noise(131, 70, f);
        for (const OrientationCase& c : cases()) {
            SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(int(f)));
            const QImage out = c.edit(src);
            const bool quarter = out.width() != src.width();
            ASSERT_EQ(out.width(), quarter ? src.height() : src.width());
            ASSERT_EQ(out.height(), quarter ? src.width() : src.height());
            // Narrow layouts stay narrow (1-bit stays 1-bit).
            EXPECT_EQ(out.depth(), src.depth());
            int wrong = 0;
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    const QPoint s = c.sourceOf(x, y, src.width(), src.height());
                    wrong += out.pixel(x, y) != src.pixel(s);
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(Orientation, FlipTwiceGivesThePixelsBack)
{
    const QImage src = noise(45, 9, QImage::Format_Mono);
    const QImage twice = Orientation::flipped(Orientation::flipped(src, false), false);
    EXPECT_EQ(rowsOf(twice), rowsOf(src));
}

TEST(Orientation, CanvasOfAnArbitraryTurn)
{
    struct Case {
        QSize size;
        double angle;
        QSize canvas;
    } table[] = {
        {{100, 100}, 30, {137, 137}},   // 100 cos 30 + 100 sin 30 = 136.6
        {{300, 200}, 45, {354, 354}},   // 500 / sqrt 2 = 353.55
        {{300, 200}, 90, {200, 300}},   // quarter turns swap exactly
        {{300, 200}, 180, {300, 200}},
        {{300, 200}, -30, {360, 323}},  // clockwise as 330
        {{4000, 3000}, 1.5, {4077, 3104}},
        {{300, 200}, 360, {300, 200}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(Orientation::rotatedCanvas(c.size, c.angle), c.canvas);
    }
}

TEST(Orientation, ArbitraryTurnOnWhiteCanvas)
{
    // A grey square with a black mark in its top-left corner.
    QImage src(100, 100, QImage::Format_RGB32);
    src.fill(qRgb(128, 128, 128));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            src.setPixel(x, y, qRgb(0, 0, 0));
    const QImage out = Orientation::rotated(src, 30);
    ASSERT_EQ(out.size(), QSize(137, 137));
    EXPECT_EQ(out.format(), QImage::Format_RGB32);
    // The corners the picture does not cover are white.
    for (QPoint p : {QPoint(0, 0), QPoint(136, 0), QPoint(0, 136), QPoint(136, 136)})
        EXPECT_EQ(out.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    // The middle stays grey.
    EXPECT_EQ(out.pixel(68, 68), qRgb(128, 128, 128));
    // Counter-clockwise: the top-left corner goes to the left edge, below
    // the top. Its corner lies at (0, 100 sin 30) = (0, 50).
    EXPECT_LT(qRed(out.pixel(4, 50)), 64);
    EXPECT_GT(qRed(out.pixel(50, 4)), 200); // not to the top edge
    // Smooth resampling: the mark's edges blend.
    bool blended = false;
    for (int x = 0; x < 20; ++x)
        for (int y = 40; y < 65; ++y) {
            const int r = qRed(out.pixel(x, y));
            blended = blended || (r > 10 && r < 118);
        }
    EXPECT_TRUE(blended);
}

TEST(Orientation, ArbitraryTurnOfNarrowPictures)
{
    // 1-bit and grey palette pictures resample into 8-bit grey; a colour
    // palette into 32-bit colour.
    const QImage mono = noise(40, 30, QImage::Format_Mono);
    EXPECT_EQ(Orientation::rotated(mono, 10).format(), QImage::Format_Grayscale8);
    const QImage grey = noise(40, 30, QImage::Format_Grayscale8);
    EXPECT_EQ(Orientation::rotated(grey, 10).format(), QImage::Format_Grayscale8);
    const QImage palette = noise(40, 30, QImage::Format_Indexed8);
    EXPECT_EQ(Orientation::rotated(palette, 10).format(), QImage::Format_RGB32);
    // A full turn gives the picture back as it is.
    EXPECT_EQ(Orientation::rotated(mono, 360).cacheKey(), mono.cacheKey());
}

TEST(Orientation, TinyAndEmptyPictures)
{
    const QImage one = threeByTwo().copy(0, 0, 1, 1);
    EXPECT_EQ(rowsOf(Orientation::turned(one, Turn::Clockwise)), rowsOf(one));
    EXPECT_EQ(Orientation::rotated(one, 45).size(), QSize(1, 1));
    EXPECT_TRUE(Orientation::turned(QImage(), Turn::Clockwise).isNull());
    EXPECT_TRUE(Orientation::rotated(QImage(), 12).isNull());
}
