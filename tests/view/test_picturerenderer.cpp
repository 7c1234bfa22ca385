#include "view/models/PictureRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Four flat quadrants: red, green / blue, white.
QImage quadrants(int w, int h, QImage::Format format)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h / 2, QColor(255, 0, 0));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(0, 255, 0));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(0, 0, 255));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(255, 255, 255));
    p.end();
    return img.convertToFormat(format);
}

QImage paint(const PictureRenderer& r, const QRectF& target, const QSize& area)
{
    QImage out(area, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    r.draw(p, target, out.rect());
    return out;
}
} // namespace

TEST(PictureRenderer, SharesThePictureAndKeepsCopiesSmall)
{
    const struct {
        QImage::Format format;
        QImage::Format levels;
    } cases[] = {
        {QImage::Format_RGB32, QImage::Format_RGB32},
        {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied},
        {QImage::Format_RGB888, QImage::Format_RGB888},
        {QImage::Format_Grayscale8, QImage::Format_Grayscale8},
    };
    for (const auto& c : cases) {
        const QImage pic = quadrants(1001, 601, c.format);
        PictureRenderer r;
        r.setPicture(pic);
        r.prepare();
        EXPECT_EQ(r.picture().constBits(), pic.constBits());
        ASSERT_GT(r.levelCount(), 0);
        EXPECT_EQ(r.level(0).size(), QSize(501, 301));
        EXPECT_EQ(r.level(0).format(), c.levels);
        EXPECT_LE(r.level(r.levelCount() - 1).width(), 64);
        EXPECT_LT(r.extraBytes(), pic.sizeInBytes() * 0.4) << c.format;
    }
    // A two-colour picture keeps grey copies (a byte per pixel, not three).
    const QImage mono = quadrants(1001, 601, QImage::Format_RGB32).convertToFormat(QImage::Format_Mono);
    PictureRenderer r;
    r.setPicture(mono);
    ASSERT_GT(r.levelCount(), 0);
    EXPECT_EQ(r.level(0).format(), QImage::Format_Grayscale8);
}

TEST(PictureRenderer, CopiesAreMadeWhenAZoomNeedsThem)
{
    const QImage pic = quadrants(2000, 1000, QImage::Format_RGB32);
    PictureRenderer r;
    r.setPicture(pic);
    EXPECT_EQ(r.extraBytes(), 0);
    paint(r, QRectF(0, 0, 2000, 1000), QSize(300, 200)); // 100 %
    paint(r, QRectF(0, 0, 1200, 600), QSize(300, 200));  // 60 %
    EXPECT_EQ(r.extraBytes(), 0);
    paint(r, QRectF(0, 0, 200, 100), QSize(300, 200));   // 10 %: three halvings
    EXPECT_GT(r.extraBytes(), 0);
    const qint64 upToEighth = r.extraBytes();
    r.prepare();
    EXPECT_GT(r.extraBytes(), upToEighth);
    // The same picture again keeps its copies; another one starts afresh.
    r.setPicture(pic);
    EXPECT_GT(r.extraBytes(), 0);
    r.setPicture(quadrants(2000, 1000, QImage::Format_RGB32));
    EXPECT_EQ(r.extraBytes(), 0);
}

TEST(PictureRenderer, HalvedCopiesAverageFourPixels)
{
    // Black and white columns halve to mid grey; a black band two pixels
    // wide stays black; an odd last column is averaged with itself.
    QImage pic(131, 80, QImage::Format_RGB32);
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            pic.setPixel(x, y, (x < 100 ? x % 2 == 0 : x < 102) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    PictureRenderer r;
    r.setPicture(pic);
    const QImage& l = r.level(0);
    ASSERT_EQ(l.size(), QSize(66, 40));
    EXPECT_EQ(l.pixel(10, 5), qRgb(128, 128, 128));
    EXPECT_EQ(l.pixel(49, 39), qRgb(128, 128, 128));
    EXPECT_EQ(l.pixel(50, 5), qRgb(0, 0, 0));
    EXPECT_EQ(l.pixel(51, 5), qRgb(255, 255, 255));
    EXPECT_EQ(l.pixel(65, 5), qRgb(255, 255, 255));
}

TEST(PictureRenderer, DrawsOnlyWhatShowsAtAnyZoom)
{
    const QImage pic = quadrants(2000, 1000, QImage::Format_RGB32);
    const QImage grey = quadrants(2000, 1000, QImage::Format_Grayscale8);
    for (const QImage* src : {&pic, &grey}) {
        PictureRenderer r;
        r.setPicture(*src);
        const bool isGrey = src->format() == QImage::Format_Grayscale8;
        auto expect = [&](const QImage& out, int x, int y, QColor c) {
            if (isGrey) {
                QImage px(1, 1, QImage::Format_RGB32);
                px.setPixelColor(0, 0, c);
                const int g = qRed(px.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32).pixel(0, 0));
                c = QColor(g, g, g);
            }
            const QColor got = out.pixelColor(x, y);
            EXPECT_NEAR(got.red(), c.red(), 2) << x << "," << y;
            EXPECT_NEAR(got.green(), c.green(), 2) << x << "," << y;
            EXPECT_NEAR(got.blue(), c.blue(), 2) << x << "," << y;
        };
        // 10 %: the whole picture in 200 x 100 at (50, 20).
        QImage out = paint(r, QRectF(50, 20, 200, 100), QSize(300, 200));
        expect(out, 100, 40, Qt::red);
        expect(out, 200, 40, Qt::green);
        expect(out, 100, 100, Qt::blue);
        expect(out, 200, 100, Qt::white);
        expect(out, 10, 10, Qt::black); // outside the picture untouched
        // 400 %, scrolled so that the centre of the picture is at (150, 100).
        out = paint(r, QRectF(150 - 4000, 100 - 2000, 8000, 4000), QSize(300, 200));
        expect(out, 140, 90, Qt::red);
        expect(out, 160, 90, Qt::green);
        expect(out, 140, 110, Qt::blue);
        expect(out, 160, 110, Qt::white);
    }
}

TEST(PictureRenderer, EmptyAndDegenerateTargetsDrawNothing)
{
    PictureRenderer r;
    QImage out = paint(r, QRectF(0, 0, 100, 100), QSize(50, 50));
    EXPECT_EQ(out.pixel(10, 10), qRgb(0, 0, 0));
    r.setPicture(quadrants(300, 300, QImage::Format_RGB32));
    out = paint(r, QRectF(0, 0, 0, 0), QSize(50, 50));
    EXPECT_EQ(out.pixel(10, 10), qRgb(0, 0, 0));
    out = paint(r, QRectF(100, 100, 30, 30), QSize(50, 50));
    EXPECT_EQ(out.pixel(10, 10), qRgb(0, 0, 0));
}

TEST(PictureRenderer, ReducedLinesKeepEqualWeights)
{
    // One-pixel black lines on a white plan, far enough apart to stay apart
    // when reduced. Each line must keep the ink of its area, 255 x zoom
    // summed over the columns it falls on, the same for every line.
    const int w = 2300, h = 40, every = 23;
    QImage pic(w, h, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int x = 5; x < w; x += every)
        for (int y = 0; y < h; ++y)
            pic.setPixel(x, y, qRgb(0, 0, 0));
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_Mono}) {
        PictureRenderer r;
        r.setPicture(pic.convertToFormat(f));
        for (double zoom : {0.93, 0.73, 0.55, 0.37, 0.21}) {
            const QRectF target(0.3, 0, w * zoom, h * zoom);
            const QImage out = paint(r, target, QSize(int(w * zoom), 6));
            // The ink of each run of non-white columns.
            std::vector<double> inks;
            double ink = 0;
            for (int x = 0; x < out.width(); ++x) {
                const int v = qRed(out.pixel(x, 3));
                if (v < 255) {
                    ink += 255 - v;
                } else if (ink > 0) {
                    inks.push_back(ink);
                    ink = 0;
                }
            }
            ASSERT_EQ(inks.size(), size_t((w - 5 + every - 1) / every)) << zoom;
            const auto [least, most] = std::minmax_element(inks.begin(), inks.end());
            EXPECT_NEAR(*least, 255 * zoom, 255 * zoom * 0.05) << zoom << " format " << f;
            EXPECT_NEAR(*most, 255 * zoom, 255 * zoom * 0.05) << zoom << " format " << f;
        }
    }
}

TEST(PictureRenderer, AreaAverageOfAPartMatchesTheWhole)
{
    // Repaints of parts (the overlays, the exposed strips) must show the
    // same pixels as one repaint of everything.
    const QImage pic = quadrants(997, 611, QImage::Format_RGB888);
    const QRectF target(10.4, 3.7, 997 * 0.61, 611 * 0.61);
    const QImage whole = PictureRenderer::areaAverage(pic, target, QRect(0, 0, 640, 400));
    const QImage part = PictureRenderer::areaAverage(pic, target, QRect(200, 150, 123, 77));
    ASSERT_EQ(whole.format(), QImage::Format_RGB888);
    EXPECT_EQ(part, whole.copy(200, 150, 123, 77));
    // Where red meets green the column is their average.
    const int seam = int(std::floor(target.left() + 498 * 0.61)); // source column 498 is the first green one
    const QColor mixed = whole.pixelColor(seam, 50);
    EXPECT_GT(mixed.red(), 20);
    EXPECT_GT(mixed.green(), 20);
}
