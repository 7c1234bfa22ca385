#pragma once
#include <QImage>
#include <QRect>

class QWidget;

// Pictures of what is on the screen.
namespace ScreenCapture {
// The screen's pixels over a rectangle of a window: its client area
// (clientArea true) or the whole window with its frame, or the whole
// desktop when window is null. area is relative to that and is clipped to
// the screens. What covers the window at that place is in the picture, as
// on the screen. Null when there is no screen to read.
QImage captureWindowPicture(const QWidget* window, bool clientArea, const QRect& area);
}
