/*
 * Checks the Resample module: the filter list and index lookup, the kernel weight of each filter
 * at chosen distances, and whole-image resizing. The images are small and built in memory, so
 * results can be compared as exact pixel values or tight bounds. The resizing checks cover
 * averaging, a flat colour under every filter and size, orientation, the output pixel format, the
 * position of a step edge, and a zero-sized target.
 */
#include "EditFixtures.h"
#include "edit/Resample.h"

#include <gtest/gtest.h>

using namespace EditFixtures;

TEST(Resample, FilterListMatchesTheDialog)
{
    EXPECT_EQ(Resample::filterNames(),
              (QStringList{"Box", "Bilinear", "Bicubic", "B-Spline", "Catmull-Rom", "Lanczos3"}));
    // Index 5 is the last of the six names. The out-of-range indexes 9 and -1 are both expected to
    // fall back to Box, not to the nearest end of the list.
    EXPECT_EQ(Resample::filterAt(5), ResampleFilter::Lanczos3);
    EXPECT_EQ(Resample::filterAt(9), ResampleFilter::Box);
    EXPECT_EQ(Resample::filterAt(-1), ResampleFilter::Box);
}

TEST(Resample, Kernels)
{
    // Interpolating kernels are 1 at the centre and 0 at whole pixels.
    for (ResampleFilter f : {ResampleFilter::Bilinear, ResampleFilter::CatmullRom, ResampleFilter::Lanczos3}) {
        EXPECT_DOUBLE_EQ(Resample::kernel(f, 0), 1.0);
        EXPECT_NEAR(Resample::kernel(f, 1), 0.0, 1e-12);
        EXPECT_NEAR(Resample::kernel(f, 2), 0.0, 1e-12);
    }
    // B-Spline and Bicubic are not interpolating: their centre weights are 2/3 and 8/9 rather than
    // 1, and Bicubic still gives 1/18 at distance 1, so neighbours contribute even on an unscaled
    // grid.
    EXPECT_NEAR(Resample::kernel(ResampleFilter::BSpline, 0), 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(Resample::kernel(ResampleFilter::Bicubic, 0), 8.0 / 9.0, 1e-12);
    EXPECT_NEAR(Resample::kernel(ResampleFilter::Bicubic, 1), 1.0 / 18.0, 1e-12);
    EXPECT_LT(Resample::kernel(ResampleFilter::Lanczos3, 1.5), 0.0); // the negative lobe
    // Lanczos3 has support up to distance 3, so the weight there must be exactly zero, not merely
    // small.
    EXPECT_EQ(Resample::kernel(ResampleFilter::Lanczos3, 3.0), 0.0);
}

TEST(Resample, BoxHalvesByAveraging)
{
    // Halving a 4x2 picture to 2x1 makes each output pixel cover one 2x2 block, and Box gives the
    // plain mean of the four.
    QImage src(4, 2, QImage::Format_Grayscale8);
    const uchar rows[2][4] = {{0, 100, 200, 40}, {20, 80, 0, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            src.scanLine(y)[x] = rows[y][x];
    const QImage out = Resample::resized(src, QSize(2, 1), ResampleFilter::Box);
    ASSERT_EQ(out.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(out.constScanLine(0)[0], 50); // (0 + 100 + 20 + 80) / 4
    EXPECT_EQ(out.constScanLine(0)[1], 60); // (200 + 40 + 0 + 0) / 4
}

TEST(Resample, EveryFilterKeepsAFlatPictureFlat)
{
    // The odd 37x23 source is shrunk, enlarged, squeezed on one axis and reduced to 1x1. Any
    // filter whose weights for an output pixel do not add up to one would shift the fill colour.
    QImage src(37, 23, QImage::Format_RGB32);
    src.fill(qRgb(200, 30, 90));
    for (int i = 0; i < Resample::FilterCount; ++i) {
        const ResampleFilter f = Resample::filterAt(i);
        for (QSize size : {QSize(18, 11), QSize(80, 50), QSize(37, 5), QSize(1, 1)}) {
            SCOPED_TRACE(testing::Message() << i << " " << size.width() << "x" << size.height());
            const QImage out = Resample::resized(src, size, f);
            ASSERT_EQ(out.size(), size);
            int off = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    off += out.pixel(x, y) != qRgb(200, 30, 90);
            EXPECT_EQ(off, 0);
        }
    }
}

TEST(Resample, OrientationAndLayoutsSurvive)
{
    // The fixture doubled with Box keeps every colour in its quadrant.
    const QImage big = Resample::resized(threeByTwo(QImage::Format_RGB888), QSize(6, 4), ResampleFilter::Box);
    // Box keeps RGB888 as it is. The corners of the doubled 6x4 picture must hold the fixture's
    // corner colours A, C, D and F, so a flip or a transpose fails here.
    ASSERT_EQ(big.format(), QImage::Format_RGB888);
    EXPECT_EQ(big.pixel(0, 0), A);
    EXPECT_EQ(big.pixel(5, 0), C);
    EXPECT_EQ(big.pixel(0, 3), D);
    EXPECT_EQ(big.pixel(5, 3), F);
    // 1-bit becomes 8-bit grey; a colour palette 32-bit colour.
    EXPECT_EQ(Resample::resized(noise(30, 20, QImage::Format_Mono), QSize(15, 10), ResampleFilter::Lanczos3).format(),
              QImage::Format_Grayscale8);
    EXPECT_EQ(Resample::resized(noise(30, 20, QImage::Format_Indexed8), QSize(15, 10), ResampleFilter::Bilinear)
                  .format(),
              QImage::Format_RGB32);
    // A step edge keeps its place when the width halves.
    QImage step(40, 1, QImage::Format_Grayscale8);
    for (int x = 0; x < 40; ++x)
        step.scanLine(0)[x] = x < 20 ? 0 : 255;
    // The step between source pixels 19 and 20 falls between output pixels 9 and 10. Pixels 8 and
    // 11 get a margin of 10 grey levels because Lanczos3 rings beside a step.
    const QImage half = Resample::resized(step, QSize(20, 1), ResampleFilter::Lanczos3);
    EXPECT_LT(half.constScanLine(0)[8], 10);
    EXPECT_GT(half.constScanLine(0)[11], 245);
    // A zero width is expected to give a null image.
    EXPECT_TRUE(Resample::resized(step, QSize(0, 4), ResampleFilter::Box).isNull());
}
