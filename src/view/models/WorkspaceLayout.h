#pragma once
#include <QRectF>
#include <QVector>

// The layout of the picture area: scroll bars, tab strip, corner box,
// scroll ranges and the centring of a small display. All lengths twips.
namespace WorkspaceLayout {
struct Input {
    double width = 0;           // W, the window's inner width
    double height = 0;          // H, the window's inner height
    double toolbarHeight = 0;
    double statusHeight = 0;
    double vbarWidth = 0;
    double hbarHeight = 0;
    double originLeft = 0;      // display origin (rulers)
    double originTop = 0;
    double displayLeft = 0;
    double displayTop = 0;
    double displayWidth = 0;
    double displayHeight = 0;
    QVector<double> tabWidths;  // empty: no tab
};

struct ScrollRange {
    int maximum = 0;
    int smallChange = 0;
    int largeChange = 0;
    bool enabled = false;
};

struct Output {
    QRectF vbar;
    QRectF hbar;
    QRectF corner;
    QRectF tabStrip;
    bool tabStripVisible = false;
    int tabStripWidth = 0;      // T
    ScrollRange horizontal;
    ScrollRange vertical;
    double displayLeft = 0;     // after centring
    double displayTop = 0;
};

Output arrange(const Input& in);
}
