#pragma once
#include <QChar>
#include <QColor>
#include <QRectF>

// The pointer tools' geometry: the scale line's end while dragging, the crop
// rectangle, the hand drag's scroll values and the crosshair looks.
// Everything is twips in the picture area's coordinates.
namespace PointerTools {
enum class Tool { Hand, Scale, Crop };

struct Display {
    double left = 0, top = 0, width = 0, height = 0;
};

struct ScaleDragResult {
    double x2 = 0, y2 = 0; // end of the line
    QChar direction;       // 'H' or 'V'
};
// x, y relative to the display's top left; (x1, y1) the line's start.
// The end stays on the display's left/top and not beyond its right edge;
// the bottom is free. The line follows the axis of the larger move (a tie
// is horizontal).
ScaleDragResult scaleDrag(double x, double y, const Display& d, double x1, double y1);

// A point given relative to the display's top left (twips) in picture
// pixels, with sub-pixel precision. Within one screen pixel of an edge of the
// display it lies exactly on that edge, so a line drawn to the picture's
// first or last screen column spans the picture whole.
struct PicturePoint {
    double x = 0, y = 0;
};
PicturePoint toPicture(double x, double y, const Display& d, double pixelWidth, double pixelHeight,
                       double screenPixel);

// Crop rectangle in picture-area coordinates (left, top, width, height).
struct CropRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool shown = false;
};
// Start at the press point with size 0.
CropRect cropStart(double x, double y, const Display& d);
// Grows to the pointer, right edge stopping at the display's right (bottom
// likewise). A negative width or height is refused: the move stops there.
void cropDrag(CropRect& r, double x, double y, const Display& d);
// Select All: the display's rectangle.
CropRect selectAll(const Display& d);

// Hand tool: anchor from the cursor's screen position (twips) at the press.
struct HandAnchor {
    long x = 0, y = 0;
};
HandAnchor handStart(double cursorX, double cursorY, const Display& d);
struct ScrollRange {
    int minimum = 0, maximum = 0;
};
// New scroll values for the cursor position, each within its bar's range.
void handDrag(const HandAnchor& a, double cursorX, double cursorY, const ScrollRange& h,
              const ScrollRange& v, int* hValue, int* vValue);

// Crosshair colours and dash styles.
struct CrosshairLook {
    QColor vertical;
    bool verticalDashed = false;
    QColor horizontal;
    bool horizontalDashed = false;
};
inline const QColor CrossGrey(128, 128, 128);
inline const QColor CrossLight(224, 224, 224);
// Scale tool by direction; Crop tool both grey and solid.
CrosshairLook lookFor(Tool tool, QChar direction);
}
