#include "view/models/ZoomModel.h"

#include <gtest/gtest.h>

namespace {
ZoomModel Picture(double picW, double picH, int maximum = 1000, int value = 100)
{
    ZoomModel z;
    z.SetNaturalSize(picW, picH);
    z.SetMaximum(maximum);
    z.SetValue(value);
    return z;
}

ZoomModel::FitGeometry Window()
{
    ZoomModel::FitGeometry g;
    g.innerWidth = 12000;
    g.innerHeight = 9000;
    g.outerHeight = 9600;
    g.vbarWidth = 255;
    g.hbarHeight = 255;
    g.originTop = 0;
    return g;
}
} // namespace

TEST(ZoomModel, SetZoomRangeFromWindowAndPictureSizes)
{
    // Window 12000 x 9000 twips inside, 9000 outside for the maximum.
    struct Case {
        double picW, picH;
        int minimum, maximum, ticks;
    } cases[] = {
        {1000, 3000, 10, 1400, 140},      // 41700 / 3000 = 13.9 -> 14
        {1000, 4170, 10, 1000, 100},      // quotient 10
        {1000, 16680, 10, 800, 80},       // 2.5 exactly, halves to even -> 2: raised to 800
        {1000, 100000, 8, 800, 80},       // quotient 0 before; the whole fit needs 8 %
        {180000, 120000, 6, 800, 80},     // 12000 x 8000 pixels: 6 % shows it whole
        {1500000, 1000000, 1, 800, 80},   // 100000 pixels wide: as low as 1 %
    };
    for (const Case& c : cases) {
        ZoomModel z = Picture(c.picW, c.picH);
        ZoomModel::FitGeometry g = Window();
        g.outerHeight = 9000;
        ASSERT_TRUE(z.SetZoomRange(g));
        EXPECT_EQ(z.RangeMinimum(), c.minimum) << c.picH;
        EXPECT_EQ(z.Maximum(), c.maximum) << c.picH;
        EXPECT_EQ(z.TickSpacing(), c.ticks) << c.picH;
        EXPECT_LE(z.Value(), z.Maximum());
        EXPECT_GE(z.Value(), z.RangeMinimum());
    }
}

TEST(ZoomModel, SetZoomRangeWithoutPictureKeepsRange)
{
    ZoomModel z = Picture(0, 0, 700, 150);
    EXPECT_FALSE(z.SetZoomRange(Window()));
    EXPECT_EQ(z.Maximum(), 700);
    EXPECT_EQ(z.Value(), 150);
}

TEST(ZoomModel, LargeScanFitsWholeZoomsInAndOutAgain)
{
    // 12000 x 8000 pixels at 15 twips each in a 12000 x 9000 twip window.
    ZoomModel z;
    z.SetNaturalSize(180000, 120000);
    ASSERT_TRUE(z.SetZoomRange(Window()));
    EXPECT_EQ(z.Value(), 100);
    z.ZoomToWindow(Window());
    const int whole = z.Value();
    EXPECT_EQ(whole, 6);
    EXPECT_LE(z.DisplayWidth(), 12000 - 255 - 30);
    EXPECT_LE(z.DisplayHeight(), 9000 - 2 * 255);
    z.ZoomIn();
    EXPECT_EQ(z.Value(), 16);
    EXPECT_TRUE(z.Zoom100());
    EXPECT_EQ(z.Value(), 100);
    for (int i = 0; i < 12; ++i)
        z.ZoomOut();
    EXPECT_EQ(z.Value(), whole); // down to the whole view, not stuck at 10
    z.SetValue(100000);
    EXPECT_EQ(z.Value(), 800);
}

TEST(ZoomModel, FitZoomCases)
{
    struct Case {
        const char* what;
        double picW, picH;
        int startZoom;
        bool widthOnly;
        int expected;
    } cases[] = {
        {"width fit, short picture", 15000, 3000, 100, true, 78},
        {"width fit, tall picture ends one lower", 15000, 30000, 100, true, 77},
        {"window fit, display shorter than area fits the width", 15000, 3000, 10, false, 78},
        {"window fit from a short display still fits the height", 15000, 12000, 10, false, 70},
        {"window fit by height", 15000, 12000, 100, false, 70},
    };
    for (const Case& c : cases) {
        ZoomModel z = Picture(c.picW, c.picH, 1000, c.startZoom);
        z.FitZoom(c.widthOnly, Window());
        EXPECT_EQ(z.Value(), c.expected) << c.what;
    }
}

TEST(ZoomModel, ZoomInAtNinetyFiveEndsAtMaximumWithButtonsReleased)
{
    ZoomModel z = Picture(3000, 3000, 100, 95);
    z.ZoomIn();
    EXPECT_EQ(z.Value(), 100);
    EXPECT_FALSE(z.Zoom100Pressed());
    EXPECT_FALSE(z.FitWidthPressed());
    EXPECT_FALSE(z.FitPressed());

    ZoomModel w = Picture(3000, 3000, 1000, 95);
    w.Wheel(120);
    EXPECT_EQ(w.Value(), 100);
    EXPECT_TRUE(w.Zoom100Pressed());
}

TEST(ZoomModel, WheelAndTrackSteps)
{
    ZoomModel z = Picture(3000, 3000, 1000, 100);
    z.Wheel(0);
    EXPECT_EQ(z.Value(), 95);
    z.Wheel(-120);
    EXPECT_EQ(z.Value(), 90);
    z.Wheel(1);
    EXPECT_EQ(z.Value(), 95);

    // Thumb 165 wide, its left at value - 165.
    const double left = ZoomModel::ThumbLeft(z.Value(), 165);
    EXPECT_FALSE(z.TrackPress(left + 10, left, 165)); // on the thumb
    EXPECT_EQ(z.Value(), 95);
    z.TrackPress(left - 1, left, 165);
    EXPECT_EQ(z.Value(), 90);
    z.TrackPress(900, ZoomModel::ThumbLeft(z.Value(), 165), 165);
    EXPECT_EQ(z.Value(), 95);
    z.TrackDrag(300, 165); // 300 + 82.5 = 382.5 -> 382 (halves to even)
    EXPECT_EQ(z.Value(), 382);
    z.TrackDrag(-500, 165);
    EXPECT_EQ(z.Value(), ZoomModel::Minimum);
    EXPECT_EQ(ZoomModel::ThumbLeft(100, 165), 0);
}

TEST(ZoomModel, Zoom100AndFitButtons)
{
    ZoomModel z = Picture(15000, 3000, 1000, 100);
    EXPECT_FALSE(z.Zoom100());
    EXPECT_TRUE(z.Zoom100Pressed());

    z.ZoomToWidth(Window());
    EXPECT_EQ(z.Value(), 78);
    EXPECT_TRUE(z.FitWidthPressed());
    EXPECT_FALSE(z.Zoom100Pressed());

    z.ZoomToWindow(Window());
    EXPECT_FALSE(z.FitPressed());
    EXPECT_FALSE(z.FitWidthPressed());

    EXPECT_TRUE(z.Zoom100());
    EXPECT_EQ(z.Value(), 100);
    EXPECT_TRUE(z.Zoom100Pressed());
    z.ZoomOut();
    EXPECT_EQ(z.Value(), 90);
    EXPECT_FALSE(z.Zoom100Pressed());
}
