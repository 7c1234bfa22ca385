#pragma once
#include "airfoil/Airfoil.h"

#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QVector>

class QPainter;
class QPen;

// The outline of an airfoil as it is drawn, in chord fractions (x to the
// right, y upwards), and where it lands in a box with equal scales on both
// axes. Used by the preview and by the picture placed on a document.
namespace AirfoilPlot {

// Runs of connected points, drawn in the upper or the lower colour.
struct Outline {
    QVector<QPolygonF> upper;
    QVector<QPolygonF> lower;
    bool isEmpty() const { return upper.isEmpty() && lower.isEmpty(); }
    // The points' extent, in chord fractions; null when there are none.
    QRectF bounds() const;
};

// Walks the upper rows and then the lower rows as one line. A cell that
// is empty or not a number keeps the previous point's value on its axis;
// rows with neither value, and rows before the first value on each axis,
// are left out. The line from the
// last upper point to the first lower point is drawn in the lower colour.
// Two things of the Lednicer layout are recognised: its point-count line
// (a "point" far outside the chord) is not drawn, and where the lower table
// starts again at the nose its first run is the upper surface.
Outline outline(const AirfoilTable& upper, const AirfoilTable& lower);

// Chord fractions to a box's coordinates (y downwards): the same scale on
// both axes, as large as fits inside the margin, centred; the chord from 0
// to 1 always fits across.
QTransform previewTransform(const Outline& outline, const QSizeF& box, double margin);

// Chord 0..1 across the full width, the highest point pad below the top.
QTransform pictureTransform(const Outline& outline, double width, double pad);

// Draws the runs with the two pens, lower runs last.
void draw(QPainter& painter, const Outline& outline, const QTransform& transform, const QPen& upperPen,
          const QPen& lowerPen);
}
