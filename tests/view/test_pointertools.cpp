/*
 * Checks the pointer-tool arithmetic in twips against a fixed display rectangle: scaleDrag snaps a
 * scale line to one axis and clamps its end, cropStart and cropDrag build a crop rectangle from
 * its first corner, handStart and handDrag turn pointer moves into scroll values, and lookFor
 * picks crosshair colours and dashes. Drag positions are relative to the display and results come
 * back in window coordinates, so each expected value is the display's left or top plus the offset,
 * then clamped.
 */
#include "view/models/PointerTools.h"

#include <gtest/gtest.h>

using namespace PointerTools;

namespace {
// Display at (300, 600), 6000 x 4000 twips; scrolled pictures have a
// negative left.
const Display kDisplay{300, 600, 6000, 4000};
} // namespace

// Worked case, mostly right: the end at (300 + 3000, 600 + 1200) = (3300, 1800) moves 2000 across
// and 200 down from (1300, 1600), so the line is horizontal and y2 keeps the start's 1600. A tie
// of 1000 each way also gives 'H'.
TEST(PointerTools, ScaleLineSnapsToAxisOfLargerMove)
{
    // Start of the line at window (1300, 1600).
    const struct {
        const char* what;
        double x, y; // relative to the display
        double x2, y2;
        char dir;
    } cases[] = {
        {"mostly right", 3000, 1200, 3300, 1600, 'H'},
        {"mostly down", 1200, 3000, 1300, 3600, 'V'},
        {"exactly diagonal is horizontal", 2000, 2000, 2300, 1600, 'H'},
        {"leftwards", 100, 1050, 400, 1600, 'H'},
        {"past the right edge stops there", 9000, 1000, 6300, 1600, 'H'},
        {"left of the display stops at its left", -500, 1000, 300, 1600, 'H'},
        {"below the bottom is free", 1000, 8000, 1300, 8600, 'V'},
        {"above the top stops at the top", 1000, -2000, 1300, 600, 'V'},
    };
    for (const auto& c : cases) {
        const ScaleDragResult r = scaleDrag(c.x, c.y, kDisplay, 1300, 1600);
        EXPECT_EQ(r.direction, QLatin1Char(c.dir)) << c.what;
        EXPECT_DOUBLE_EQ(r.x2, c.x2) << c.what;
        EXPECT_DOUBLE_EQ(r.y2, c.y2) << c.what;
    }
    // Scrolled display: the right edge is still the display's.
    const Display scrolled{-2000, -500, 6000, 4000};
    // Window x is -2000 + 7000 = 5000, past the display's right at -2000 + 6000 = 4000.
    const ScaleDragResult r = scaleDrag(7000, 700, scrolled, 1000, 200);
    EXPECT_DOUBLE_EQ(r.x2, 4000);
    // A window coordinate never goes below 0, even if the display does.
    const ScaleDragResult neg = scaleDrag(100, 400, scrolled, 1000, 200);
    // The end lies at window x -1900; the clamp gives 0, not the display's left of -2000.
    EXPECT_DOUBLE_EQ(neg.x2, 0);
}

TEST(PointerTools, CropGrowsOnlyRightAndDown)
{
    CropRect r = cropStart(1000, 500, kDisplay);
    EXPECT_DOUBLE_EQ(r.left, 1300);
    EXPECT_DOUBLE_EQ(r.top, 1100);
    const struct {
        const char* what;
        double x, y, w, h;
    } moves[] = {
        {"grow", 3000, 2500, 2000, 2000},
        {"up and left refused", 200, 100, 2000, 2000},
        {"right ok, up refused", 4000, 100, 3000, 2000},
        {"beyond right and bottom stop at the edges", 9000, 9000, 5000, 3500},
        {"left refused keeps the height too", 10, 3000, 5000, 3500},
    };
    // The moves apply to the same rectangle in turn. A move up keeps the previous height, and a
    // move left of the start keeps the whole previous size, so the valid y of the last case is
    // ignored too.
    for (const auto& m : moves) {
        cropDrag(r, m.x, m.y, kDisplay);
        EXPECT_DOUBLE_EQ(r.width, m.w) << m.what;
        EXPECT_DOUBLE_EQ(r.height, m.h) << m.what;
    }
    // Up and left from the start: size stays 0.
    CropRect z = cropStart(1000, 500, kDisplay);
    cropDrag(z, 500, 200, kDisplay);
    EXPECT_DOUBLE_EQ(z.width, 0);
    EXPECT_DOUBLE_EQ(z.height, 0);

    const CropRect all = selectAll(kDisplay);
    EXPECT_EQ(QRectF(all.left, all.top, all.width, all.height), QRectF(300, 600, 6000, 4000));
}

TEST(PointerTools, HandDragFollowsPointerWithinScrollLimits)
{
    const Display d{-1000, 600, 20000, 15000};
    const HandAnchor a = handStart(5000, 3000, d);
    // The anchor is the pointer relative to the display: 5000 - (-1000) = 6000 and 3000 - 600 =
    // 2400.
    EXPECT_EQ(a.x, 6000);
    EXPECT_EQ(a.y, 2400);
    const ScrollRange h{-315, 8000};
    const ScrollRange v{-915, 9000};
    int hv = 0, vv = 0;
    // Each scroll value is anchor minus pointer, here 6000 - 4000 and 2400 - 2000; larger moves
    // clamp to the range ends.
    handDrag(a, 4000, 2000, h, v, &hv, &vv); // moved left and up by 1000
    EXPECT_EQ(hv, 2000);
    EXPECT_EQ(vv, 400);
    handDrag(a, 20000, 20000, h, v, &hv, &vv);
    EXPECT_EQ(hv, -315);
    EXPECT_EQ(vv, -915);
    handDrag(a, -50000, -50000, h, v, &hv, &vv);
    EXPECT_EQ(hv, 8000);
    EXPECT_EQ(vv, 9000);
}

TEST(PointerTools, CrosshairLooks)
{
    // For the scale tool the line across the drawing direction is solid mid grey and the line
    // along it is light and dashed.
    const CrosshairLook sh = lookFor(Tool::Scale, QLatin1Char('H'));
    EXPECT_EQ(sh.vertical, QColor(128, 128, 128));
    EXPECT_FALSE(sh.verticalDashed);
    EXPECT_EQ(sh.horizontal, QColor(224, 224, 224));
    EXPECT_TRUE(sh.horizontalDashed);
    const CrosshairLook sv = lookFor(Tool::Scale, QLatin1Char('V'));
    EXPECT_EQ(sv.vertical, QColor(224, 224, 224));
    EXPECT_TRUE(sv.verticalDashed);
    EXPECT_EQ(sv.horizontal, QColor(128, 128, 128));
    EXPECT_FALSE(sv.horizontalDashed);
    const CrosshairLook c = lookFor(Tool::Crop, QLatin1Char('V'));
    EXPECT_EQ(c.vertical, c.horizontal);
    EXPECT_FALSE(c.verticalDashed || c.horizontalDashed);
}
