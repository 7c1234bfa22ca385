#pragma once
#include <QPointF>
#include <QRectF>
#include <QString>
#include <map>
#include <string>
#include <vector>

// A DXF drawing as Mosarq keeps it: the entities of model space, the blocks
// they insert and the header's extents. Units are the drawing's own.
namespace Dxf {

// One drawable thing of a drawing, in drawing units.
struct Entity {
    enum Kind { Line, Poly, Circle, Arc, Ellipse, Spline, Text, Point, Solid, Insert };
    Kind kind = Line;
    // Line: two points. Poly: the vertices. Solid: its 3 or 4 corners in
    // drawing order. Spline: control points. Point, Circle, Arc, Ellipse,
    // Text, Insert: the first point is the position (centre, insertion).
    std::vector<QPointF> points;
    std::vector<double> bulges;   // Poly: one per vertex
    std::vector<double> weights;  // Spline: one per control point
    std::vector<double> knots;    // Spline
    std::vector<QPointF> fitPoints; // Spline without control points
    bool closed = false;
    bool filled = false;
    int degree = 3;
    double radius = 0;       // Circle, Arc
    double angle1 = 0;       // Arc: degrees; Ellipse: parameter in radians
    double angle2 = 0;
    QPointF majorAxis;       // Ellipse: end of the major axis, from the centre
    double ratio = 1;        // Ellipse: minor / major
    // Text: height, rotation in degrees, width factor, alignment (0 left,
    // 1 centre, 2 right; 0 baseline, 1 bottom, 2 middle, 3 top), lines.
    double height = 0;
    double rotation = 0;
    double xScale = 1;
    int hAlign = 0;
    int vAlign = 0;
    double lineSpacing = 1;
    QString text;
    // Insert: the block, its scale, rotation (degrees above) and array.
    std::string block;
    double sx = 1, sy = 1;
    int cols = 1, rows = 1;
    double colSpacing = 0, rowSpacing = 0;
};

struct Block {
    QPointF base;
    std::vector<Entity> entities;
};

struct Drawing {
    std::vector<Entity> entities;
    std::map<std::string, Block> blocks;
    bool headerExtents = false;
    QRectF header; // $EXTMIN / $EXTMAX when the header has them
    // The drawing's extents: the header's, or measured from the entities.
    QRectF extents() const;
    // Measured from the entities alone.
    QRectF entityExtents() const;
};
}
