#pragma once
#include "formats/dxf/DxfDrawing.h"

#include <QFont>
#include <QPolygonF>
#include <QStringList>
#include <QTransform>
#include <cmath>
#include <vector>

// Entities turned into points: curves into short straight pieces at about
// two pixels each, blocks expanded through their inserts. The renderer draws
// what the walker hands out; the extents are measured from the same points.
namespace Dxf {

// Coordinates beyond this are taken as broken data, not geometry.
inline constexpr double HugeCoordinate = 1e15;

inline bool withinRange(double v)
{
    return std::isfinite(v) && std::fabs(v) < HugeCoordinate;
}

inline bool withinRange(const QPointF& p)
{
    return withinRange(p.x()) && withinRange(p.y());
}

// Points along an entity, in drawing units; pixelsPerUnit sets how finely
// curves are cut.
std::vector<QPointF> polyPoints(const Entity& e, double pixelsPerUnit);
std::vector<QPointF> ellipsePoints(const Entity& e, double pixelsPerUnit);
std::vector<QPointF> arcEntityPoints(const Entity& e, double pixelsPerUnit);
std::vector<QPointF> splinePoints(const Entity& e, double pixelsPerUnit);

// The face texts are drawn in.
QFont textFont();
// Cap height as a share of the font's pixel size (DXF text height is the cap height).
double capShare();
// A text's box in its own frame (x along the baseline, y up), in drawing
// units; *lines receives its lines.
QRectF textBox(const Entity& e, QStringList* lines);

// Walks a list of entities with inserts expanded (nested blocks at most 16
// deep, a block inside itself left out, at most 50 million pieces a pass)
// and hands each drawable piece to the subclass, in drawing units.
class EntityWalker {
public:
    EntityWalker(const Drawing& drawing, double pixelsPerUnit) : m_drawing(drawing), m_pixelsPerUnit(pixelsPerUnit) {}
    virtual ~EntityWalker() = default;

    void walk(const std::vector<Entity>& list, const QTransform& t, int depth);

protected:
    virtual void path(const QPolygonF& poly, bool closed, bool filled) = 0;
    virtual void dot(const QPointF& p) = 0;
    virtual void textAt(const Entity& e, const QTransform& t) = 0;

private:
    void visit(const Entity& e, const QTransform& t);
    void insert(const Entity& e, const QTransform& t, int depth);

    const Drawing& m_drawing;
    double m_pixelsPerUnit;
    qint64 m_work = 0;
    std::vector<const Block*> m_open; // blocks being drawn, outermost first
};
}
