#include "view/ZoomModel.h"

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

TEST(ZoomModel, SetZoomRangeFromWindowAndPictureHeights)
{
    struct Case {
        double outerHeight, picH;
        int maximum, ticks;
    } cases[] = {
        {9000, 3000, 1400, 140},   // 41700 / 3000 = 13.9 -> 14
        {9000, 41700, 100, 10},    // quotient 1
        {9000, 27800, 200, 20},    // 1.5 exactly, halves to even -> 2
        {9000, 16680, 200, 20},    // 2.5 exactly, halves to even -> 2
        {9000, 100000, 10, 1},     // quotient 0.417 -> 0: clamped to the minimum
    };
    for (const Case& c : cases) {
        ZoomModel z = Picture(1000, c.picH);
        ASSERT_TRUE(z.SetZoomRange(c.outerHeight));
        EXPECT_EQ(z.Maximum(), c.maximum) << c.picH;
        EXPECT_EQ(z.TickSpacing(), c.ticks) << c.picH;
        EXPECT_LE(z.Value(), z.Maximum());
        EXPECT_GE(z.Value(), ZoomModel::Minimum);
    }
}

TEST(ZoomModel, SetZoomRangeWithoutPictureKeepsRange)
{
    ZoomModel z = Picture(0, 0, 700, 150);
    EXPECT_FALSE(z.SetZoomRange(9000));
    EXPECT_EQ(z.Maximum(), 700);
    EXPECT_EQ(z.Value(), 150);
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
        {"window fit, width-fitted display too tall ends one lower", 15000, 12000, 10, false, 77},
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
