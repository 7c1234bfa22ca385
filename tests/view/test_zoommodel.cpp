/*
 * Tests for ZoomModel, which holds a zoom percentage with its limits, the picture's natural size
 * and the pressed state of the 100%, fit-width and fit buttons. picture() sets natural size,
 * maximum and value in that order, and window() supplies one fixed FitGeometry in twips. The tests
 * drive range setting, fitting, zoom steps, the wheel and the track bar, and then check the
 * resulting value, the button states and the bool each call returns to say whether anything
 * changed.
 */
#include "view/models/ZoomModel.h"

#include <gtest/gtest.h>

namespace {
ZoomModel picture(double width, double height, int maximum = 1000, int value = 100)
{
    ZoomModel z;
    z.setNaturalSize(width, height);
    z.setMaximum(maximum);
    z.setValue(value);
    return z;
}

ZoomModel::FitGeometry window()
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
        double width, height;
        int minimum, maximum;
    } cases[] = {
        {1000, 3000, 10, 1400},      // 41700 / 3000 = 13.9 -> 14
        {1000, 4170, 10, 1000},      // quotient 10
        {1000, 16680, 10, 800},      // 2.5 exactly, halves to even -> 2: raised to 800
        {1000, 100000, 8, 800},      // quotient 0 before; the whole fit needs 8 %
        {180000, 120000, 6, 800},    // 12000 x 8000 pixels: 6 % shows it whole
        {1500000, 1000000, 1, 800},  // 100000 pixels wide: as low as 1 %
    };
    for (const Case& c : cases) {
        ZoomModel z = picture(c.width, c.height);
        ZoomModel::FitGeometry g = window();
        g.outerHeight = 9000;
        ASSERT_TRUE(z.setZoomRange(g));
        EXPECT_EQ(z.rangeMinimum(), c.minimum) << c.height;
        EXPECT_EQ(z.maximum(), c.maximum) << c.height;
        // After the range is recomputed, the current value lies within the new minimum and
        // maximum.
        EXPECT_LE(z.value(), z.maximum());
        EXPECT_GE(z.value(), z.rangeMinimum());
    }
}

TEST(ZoomModel, SetZoomRangeWithoutPictureKeepsRange)
{
    ZoomModel z = picture(0, 0, 700, 150);
    // With a zero natural size, setZoomRange returns false and leaves both the maximum and the
    // value as they were.
    EXPECT_FALSE(z.setZoomRange(window()));
    EXPECT_EQ(z.maximum(), 700);
    EXPECT_EQ(z.value(), 150);
}

TEST(ZoomModel, LargeScanFitsWholeZoomsInAndOutAgain)
{
    // 12000 x 8000 pixels at 15 twips each in a 12000 x 9000 twip window.
    ZoomModel z;
    z.setNaturalSize(180000, 120000);
    ASSERT_TRUE(z.setZoomRange(window()));
    EXPECT_EQ(z.value(), 100);
    z.zoomToWindow(window());
    const int whole = z.value();
    EXPECT_EQ(whole, 6);
    // At the whole-picture zoom the display leaves 30 twips beside the vertical bar and room for
    // both bars in height.
    EXPECT_LE(z.displayWidth(), 12000 - 255 - 30);
    EXPECT_LE(z.displayHeight(), 9000 - 2 * 255);
    z.zoomIn();
    // From 6 a zoom in lands on 16, a plain step of 10 rather than a jump to a round value.
    EXPECT_EQ(z.value(), 16);
    EXPECT_TRUE(z.zoom100());
    EXPECT_EQ(z.value(), 100);
    for (int i = 0; i < 12; ++i)
        z.zoomOut();
    // Nine steps take 100 down to 10; the next ones go on to the 6 % whole view instead of
    // stopping at ZoomModel's usual floor.
    EXPECT_EQ(z.value(), whole); // down to the whole view, not stuck at 10
    z.setValue(100000);
    // Values above the range are clamped to the 800 maximum that setZoomRange chose for this
    // picture.
    EXPECT_EQ(z.value(), 800);
}

TEST(ZoomModel, FitZoomCases)
{
    struct Case {
        const char* what;
        double width, height;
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
    // The same 15000-wide picture gives 78 when fitted by width and 70 when fitted to the window
    // by its 12000 height, whatever the starting zoom.
    for (const Case& c : cases) {
        ZoomModel z = picture(c.width, c.height, 1000, c.startZoom);
        z.fitZoom(c.widthOnly, window());
        EXPECT_EQ(z.value(), c.expected) << c.what;
    }
}

TEST(ZoomModel, ZoomInAtNinetyFiveEndsAtMaximumWithButtonsReleased)
{
    ZoomModel z = picture(3000, 3000, 100, 95);
    // With a maximum of 100, a zoom in from 95 is clamped to 100 yet leaves every button released,
    // while a wheel turn reaching 100 under a higher maximum presses the 100% button.
    z.zoomIn();
    EXPECT_EQ(z.value(), 100);
    EXPECT_FALSE(z.zoom100Pressed());
    EXPECT_FALSE(z.fitWidthPressed());
    EXPECT_FALSE(z.fitPressed());

    ZoomModel w = picture(3000, 3000, 1000, 95);
    w.wheel(120);
    EXPECT_EQ(w.value(), 100);
    EXPECT_TRUE(w.zoom100Pressed());
}

TEST(ZoomModel, WheelAndTrackSteps)
{
    ZoomModel z = picture(3000, 3000, 1000, 100);
    // The wheel moves in steps of 5, and only the sign of the delta counts: zero steps out, like
    // -120, and 1 steps in, like 120.
    z.wheel(0);
    EXPECT_EQ(z.value(), 95);
    z.wheel(-120);
    EXPECT_EQ(z.value(), 90);
    z.wheel(1);
    EXPECT_EQ(z.value(), 95);

    // Thumb 165 wide, its left at value - 165.
    const double left = ZoomModel::thumbLeft(z.value(), 165);
    // A press on the thumb changes nothing and returns false; a press left of it steps down by 5
    // and a press right of it steps up by 5.
    EXPECT_FALSE(z.trackPress(left + 10, left, 165)); // on the thumb
    EXPECT_EQ(z.value(), 95);
    z.trackPress(left - 1, left, 165);
    EXPECT_EQ(z.value(), 90);
    z.trackPress(900, ZoomModel::thumbLeft(z.value(), 165), 165);
    EXPECT_EQ(z.value(), 95);
    z.trackDrag(300, 165); // 300 + 82.5 = 382.5 -> 382 (halves to even)
    EXPECT_EQ(z.value(), 382);
    z.trackDrag(-500, 165);
    // A drag far to the left is clamped to ZoomModel::Minimum.
    EXPECT_EQ(z.value(), ZoomModel::Minimum);
    EXPECT_EQ(ZoomModel::thumbLeft(100, 165), 0);
}

TEST(ZoomModel, Zoom100AndFitButtons)
{
    ZoomModel z = picture(15000, 3000, 1000, 100);
    // Already at 100, zoom100 returns false because nothing changed, but the 100% button still
    // shows pressed.
    EXPECT_FALSE(z.zoom100());
    EXPECT_TRUE(z.zoom100Pressed());

    z.zoomToWidth(window());
    EXPECT_EQ(z.value(), 78);
    EXPECT_TRUE(z.fitWidthPressed());
    EXPECT_FALSE(z.zoom100Pressed());

    z.zoomToWindow(window());
    EXPECT_FALSE(z.fitPressed());
    EXPECT_FALSE(z.fitWidthPressed());

    EXPECT_TRUE(z.zoom100());
    EXPECT_EQ(z.value(), 100);
    EXPECT_TRUE(z.zoom100Pressed());
    z.zoomOut();
    // A zoom out from 100 steps by 10 and releases the 100% button.
    EXPECT_EQ(z.value(), 90);
    EXPECT_FALSE(z.zoom100Pressed());
}

TEST(ZoomModel, ANewValueSetsTheButtonsAndNoChangeKeepsThem)
{
    ZoomModel z = picture(15000, 3000, 1000, 100);
    z.zoomToWidth(window());
    ASSERT_TRUE(z.fitWidthPressed());
    // Setting the current value again returns false and keeps fit-width pressed; a real change to
    // 100 returns true, presses the 100% button and releases fit-width.
    EXPECT_FALSE(z.setValue(z.value()));
    EXPECT_TRUE(z.fitWidthPressed());
    EXPECT_TRUE(z.setValue(100));
    EXPECT_TRUE(z.zoom100Pressed());
    EXPECT_FALSE(z.fitWidthPressed());
    // A wheel turn at the maximum changes nothing, the buttons included.
    z.setMaximum(100);
    z.pressFitWidth();
    EXPECT_FALSE(z.wheel(120));
    EXPECT_TRUE(z.fitWidthPressed());
    // The downward turn does change the value, so it returns true and releases fit-width.
    EXPECT_TRUE(z.wheel(-120));
    EXPECT_FALSE(z.fitWidthPressed());
}
