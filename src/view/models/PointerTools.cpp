/*
 * Stateless geometry for the pointer tools: each function takes pointer positions and the
 * display's rectangle and returns new values. The caller keeps what a press returns (the crop
 * rectangle, the hand anchor, the line start) and passes it back on every later move.
 */
#include "view/models/PointerTools.h"

#include <algorithm>
#include <cmath>

namespace PointerTools {
ScaleDragResult scaleDrag(double x, double y, const Display& d, double x1, double y1)
{
    x += d.left;
    y += d.top;
    // Together these keep the end at or past both 0 and the display's left and top edges; only the
    // right edge caps x.
    x = std::max(x, 0.0);
    y = std::max(y, 0.0);
    x = std::max(x, d.left);
    y = std::max(y, d.top);
    x = std::min(x, d.left + d.width);
    ScaleDragResult r;
    // Example: start (100, 100), pointer (130, 160): the vertical move 60 beats 30, so the result
    // is 'V' with end (100, 160).
    if (std::fabs(y - y1) > std::fabs(x - x1)) {
        r.direction = QLatin1Char('V');
        r.x2 = x1;
        r.y2 = y;
    } else {
        r.direction = QLatin1Char('H');
        r.x2 = x;
        r.y2 = y1;
    }
    return r;
}

PicturePoint toPicture(double x, double y, const Display& d, double pixelWidth, double pixelHeight,
                       double screenPixel)
{
    // A pointer position names the screen pixel to its right and below: the
    // first column lies less than a pixel inside the edge, the last one a
    // pixel or less before the far edge.
    auto map = [screenPixel](double v, double extent, double pixels) {
        if (!(extent > 0))
            return 0.0;
        if (v < screenPixel)
            return 0.0;
        // With extent 1500, 100 pixels and screenPixel 15: 10 gives 0, 750 gives 50 and 1490 gives
        // exactly 100.
        if (v >= extent - screenPixel && v < extent + screenPixel)
            return pixels;
        return v * pixels / extent;
    };
    return PicturePoint{map(x, d.width, pixelWidth), map(y, d.height, pixelHeight)};
}

CropRect cropStart(double x, double y, const Display& d)
{
    CropRect r;
    r.left = x + d.left;
    r.top = y + d.top;
    r.shown = true;
    return r;
}

void cropDrag(CropRect& r, double x, double y, const Display& d)
{
    const double w = x >= d.width ? d.width - r.left + d.left : x - r.left + d.left;
    // Returning here also leaves the height unchanged: with left 200, d.left 100 and pointer x 50,
    // w is -50 and nothing moves.
    if (w < 0)
        return;
    r.width = w;
    const double h = y >= d.height ? d.height - r.top + d.top : y - r.top + d.top;
    if (h < 0)
        return;
    r.height = h;
}

CropRect selectAll(const Display& d)
{
    return CropRect{d.left, d.top, d.width, d.height, true};
}

HandAnchor handStart(double cursorX, double cursorY, const Display& d)
{
    return HandAnchor{std::lround(cursorX - d.left), std::lround(cursorY - d.top)};
}

void handDrag(const HandAnchor& a, double cursorX, double cursorY, const ScrollRange& h,
              const ScrollRange& v, int* hValue, int* vValue)
{
    // The scroll value is anchor minus cursor; the upper bound is raised to the minimum for an
    // inverted range, since std::clamp needs low not above high.
    const long px = std::lround(cursorX);
    const long py = std::lround(cursorY);
    *vValue = static_cast<int>(std::clamp<long>(a.y - py, v.minimum, std::max(v.minimum, v.maximum)));
    *hValue = static_cast<int>(std::clamp<long>(a.x - px, h.minimum, std::max(h.minimum, h.maximum)));
}

CrosshairLook lookFor(Tool tool, QChar direction)
{
    if (tool == Tool::Scale && direction == QLatin1Char('V'))
        return CrosshairLook{CrossLight, true, CrossGrey, false};
    if (tool == Tool::Scale)
        return CrosshairLook{CrossGrey, false, CrossLight, true};
    return CrosshairLook{CrossGrey, false, CrossGrey, false};
}
}
