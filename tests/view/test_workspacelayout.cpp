/*
 * Tests for WorkspaceLayout::arrange, which takes an Input of window metrics in twips and returns
 * an Output holding the scroll bar, tab strip and corner rectangles, the scroll ranges and the
 * display position. Every case starts from the same window built by window() and changes only the
 * display size or the tab widths, so each expected number can be worked out from the metrics set
 * there.
 */
#include "view/models/WorkspaceLayout.h"

#include <gtest/gtest.h>

using namespace WorkspaceLayout;

namespace {
// A 12000 x 9000 twip window with a 600-twip toolbar, 300-twip status
// strip, 255-twip scroll bars and the rulers shown.
Input window(double displayW, double displayH)
{
    Input in;
    in.width = 12000;
    in.height = 9000;
    in.toolbarHeight = 600;
    in.statusHeight = 300;
    in.vbarWidth = 255;
    in.hbarHeight = 255;
    in.originLeft = 315;
    in.originTop = 915;
    in.displayLeft = 315;
    in.displayTop = 915;
    in.displayWidth = displayW;
    in.displayHeight = displayH;
    return in;
}
} // namespace

TEST(WorkspaceLayout, BarsAndCorner)
{
    Input in = window(3000, 2000);
    in.tabWidths = {1000, 1200};
    const Output o = arrange(in);
    // The vertical bar sits in the last 255 twips of the 12000 width (x 11745), starts below the
    // 600 toolbar and is 7845 high, leaving room for the status strip and the horizontal bar.
    EXPECT_EQ(o.vbar, QRectF(11745, 600, 255, 9000 - 300 - 600 - 255));
    EXPECT_TRUE(o.tabStripVisible);
    // Tabs of 1000 and 1200 sum to 2200, and the strip comes out 120 wider, the same margin as the
    // 1500 + 1500 -> 3120 case below.
    EXPECT_EQ(o.tabStripWidth, 2320);
    EXPECT_EQ(o.tabStrip.topLeft(), QPointF(0, 9000 - 255 - 300));
    // The horizontal bar starts where the tab strip ends and stops at the vertical bar's column:
    // 12000 - 255 - 2320 = 9425 wide.
    EXPECT_EQ(o.hbar, QRectF(2320, 9000 - 255 - 300, 12000 - 255 - 2320, 255));
    EXPECT_EQ(o.corner.topLeft(), QPointF(11745, 8445));
}

TEST(WorkspaceLayout, TabStripHalfWidthRule)
{
    const struct {
        QVector<double> widths;
        bool visible;
        int width;
    } cases[] = {
        {{}, false, 0},
        {{1500, 1500}, true, 3120},
        {{1500.6, 1500.6}, true, 3122},       // partial sums rounded: 1561, 3122 (not 3121)
        {{1500, 1500, 1500, 1500}, true, 6000}, // 6240 > W/2
        {{1470, 1470, 1470, 1470}, true, 6000}, // exactly W/2 is not below it
    };
    // The strip width is capped at 6000, half the 12000 window; with no tabs the strip is hidden
    // and has zero width.
    for (const auto& c : cases) {
        Input in = window(3000, 2000);
        in.tabWidths = c.widths;
        const Output o = arrange(in);
        EXPECT_EQ(o.tabStripVisible, c.visible) << c.widths.size();
        EXPECT_EQ(o.tabStripWidth, c.width) << c.widths.size();
        // The horizontal bar's left edge follows the strip width in every case, 0 included.
        EXPECT_DOUBLE_EQ(o.hbar.left(), c.width);
    }
}

TEST(WorkspaceLayout, ScrollRangesAndCentring)
{
    const struct {
        const char* what;
        double dw, dh;
        bool hOn, vOn;
        int hMax, vMax;
        double left, top; // expected display position
    } cases[] = {
        {"small display centred", 3000, 2000, false, false, 0, 0, (12000 - 255) / 2.0 - 1500,
         (9000 - (915 + 255)) / 2.0 - 1000 + 915},
        {"wide display scrolls by its overhang", 20000, 2000, true, false, 20000 - (12000 - 255), 0, 315,
         (9000 - (915 + 255)) / 2.0 - 1000 + 915},
        {"within 30 twips of the area", 11730, 2000, true, false, -15, 0, 315,
         (9000 - (915 + 255)) / 2.0 - 1000 + 915},
        {"tall display", 3000, 12000, false, true, 0, 12000 - (9000 - 255 - 915), (12000 - 255) / 2.0 - 1500,
         915},
    };
    // The area is 11745 wide (12000 minus the vertical bar) and 7830 high (9000 - 915 - 255). A
    // 3000 display is centred at 11745 / 2 - 1500 = 4372.5, while a scrolling one stays at the
    // origin. The bar is already on for an 11730 display, 15 short of the area, and its maximum is
    // then -15.
    for (const auto& c : cases) {
        const Output o = arrange(window(c.dw, c.dh));
        EXPECT_EQ(o.horizontal.enabled, c.hOn) << c.what;
        EXPECT_EQ(o.vertical.enabled, c.vOn) << c.what;
        if (c.hOn)
            EXPECT_EQ(o.horizontal.maximum, c.hMax) << c.what;
        if (c.vOn)
            EXPECT_EQ(o.vertical.maximum, c.vMax) << c.what;
        EXPECT_DOUBLE_EQ(o.displayLeft, c.left) << c.what;
        EXPECT_DOUBLE_EQ(o.displayTop, c.top) << c.what;
    }
    const Output wide = arrange(window(20000, 2000));
    // Both steps come from the 8255 overhang: a hundredth for the small change and a tenth for the
    // large one.
    EXPECT_EQ(wide.horizontal.smallChange, 83);  // 8255 / 100 = 82.55
    EXPECT_EQ(wide.horizontal.largeChange, 826); // 825.5 -> even
}
