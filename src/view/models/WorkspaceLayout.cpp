/*
 * Computes the rectangles of the scroll bars, tab strip and corner box, the scroll ranges and the
 * display's position from the window's sizes, all in twips. It keeps no state.
 */
#include "view/models/WorkspaceLayout.h"

#include "view/models/ViewMath.h"

using ViewMath::roundEven;

namespace WorkspaceLayout {
static ScrollRange range(double maximum)
{
    ScrollRange r;
    r.maximum = static_cast<int>(roundEven(maximum));
    // Example: maximum 2345 gives small change 23 and large change 234, since 234.5 rounds to
    // even.
    r.smallChange = static_cast<int>(roundEven(maximum / 100.0));
    r.largeChange = static_cast<int>(roundEven(maximum / 10.0));
    r.enabled = true;
    return r;
}

Output arrange(const Input& in)
{
    Output o;
    const double W = in.width;
    const double H = in.height;

    o.vbar = QRectF(W - in.vbarWidth, in.toolbarHeight, in.vbarWidth,
                    H - in.statusHeight - in.toolbarHeight - in.hbarHeight);

    if (!in.tabWidths.isEmpty()) {
        double s = 0;
        for (double w : in.tabWidths)
            s = roundEven(s + w + 60.0);
        const double strip = (W / 2.0 > s) ? s : W / 2.0;
        o.tabStripVisible = true;
        o.tabStripWidth = static_cast<int>(roundEven(strip));
        o.tabStrip = QRectF(0, H - in.hbarHeight - in.statusHeight, strip, in.hbarHeight);
    }
    const double T = o.tabStripWidth;

    o.hbar = QRectF(T, H - in.hbarHeight - in.statusHeight, W - in.hbarHeight - T, in.hbarHeight);
    o.corner = QRectF(o.vbar.left(), o.hbar.top(), in.vbarWidth, in.hbarHeight);

    // A bar gets a range only when the display outgrows the visible area minus 30 twips.
    if (in.displayWidth > W - in.vbarWidth - 30.0)
        o.horizontal = range(in.displayWidth - (W - in.vbarWidth));
    if (in.displayHeight > H - in.originTop - in.hbarHeight - 30.0)
        o.vertical = range(in.displayHeight - (H - in.hbarHeight - in.originTop));

    o.displayLeft = in.displayLeft;
    o.displayTop = in.displayTop;
    if (H - in.originTop > in.displayHeight)
        o.displayTop = (H - (in.originTop + in.hbarHeight)) / 2.0 - in.displayHeight / 2.0 + in.originTop;
    // A narrower display is centred: width 10000, bar 255, display 4000 gives left 2872.5.
    if (W - in.originLeft > in.displayWidth)
        o.displayLeft = (W - in.vbarWidth) / 2.0 - in.displayWidth / 2.0;
    return o;
}
}
