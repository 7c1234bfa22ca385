#pragma once
#include <QImage>
#include <QSize>

class EditProgress;

// Turns and mirrors. Quarter turns and flips move pixels without resampling
// and keep the picture's layout (a 1-bit plan stays 1-bit); a turn by any
// other angle resamples smoothly onto a white canvas.
namespace Orientation {
enum class Turn { Clockwise, CounterClockwise, HalfTurn };

// Null when the result cannot be allocated.
QImage turned(const QImage& picture, Turn turn, EditProgress* progress = nullptr);
QImage flipped(const QImage& picture, bool vertical, EditProgress* progress = nullptr);

// The angle in [0, 360).
double normalisedAngle(double degrees);

// The canvas that holds a picture of this size turned counter-clockwise by
// the angle: the turned picture's bounding box, rounded to whole pixels.
QSize rotatedCanvas(QSize size, double degreesCcw);

// Turns counter-clockwise by the angle with bilinear resampling; the parts
// of the canvas the picture does not cover are white. Multiples of 90 go
// to turned(); a full turn gives the picture back. 1-bit and palette
// pictures come out as 8-bit grey when their colours are grey, as colour
// otherwise.
QImage rotated(const QImage& picture, double degreesCcw, EditProgress* progress = nullptr);
}
