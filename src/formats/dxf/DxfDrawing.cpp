/*
 * Measures a drawing's extents. It walks the entities with the renderer's walker and grows a box
 * over every point that walk would draw. extents() prefers the header's box whenever parsing kept
 * one.
 */
#include "formats/dxf/DxfDrawing.h"

#include "formats/dxf/DxfTessellation.h"

#include <algorithm>

namespace Dxf {

namespace {
// Measures what the renderer would draw.
class Bounds : public EntityWalker {
public:
    explicit Bounds(const Drawing& d) : EntityWalker(d, 0.0) {}
    // Null when nothing was measured.
    QRectF box() const { return m_any ? m_box : QRectF(); }

protected:
    // Every vertex counts, whether or not the path is closed or filled.
    void path(const QPolygonF& poly, bool, bool) override
    {
        for (const QPointF& p : poly)
            add(p);
    }
    void dot(const QPointF& p) override { add(p); }
    void textAt(const Entity& e, const QTransform& t) override
    {
        // The four corners of the text's box are measured instead of the glyphs. They are placed
        // at the insertion point and turned by the text's rotation before the walker's transform
        // is applied.
        QStringList lines;
        const QRectF r = textBox(e, &lines);
        QTransform local;
        local.translate(e.points[0].x(), e.points[0].y());
        local.rotate(e.rotation);
        const QTransform m = local * t;
        for (QPointF c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            add(m.map(c));
    }

private:
    void add(const QPointF& p)
    {
        // Points that withinRange rejects are left out of the box.
        if (!withinRange(p))
            return;
        // The first accepted point starts the box; every later one can only widen it.
        if (!m_any) {
            m_box = QRectF(p, p);
            m_any = true;
            return;
        }
        m_box.setLeft(std::min(m_box.left(), p.x()));
        m_box.setRight(std::max(m_box.right(), p.x()));
        m_box.setTop(std::min(m_box.top(), p.y()));
        m_box.setBottom(std::max(m_box.bottom(), p.y()));
    }

    QRectF m_box;
    bool m_any = false;
};
} // namespace

QRectF Drawing::entityExtents() const
{
    Bounds b(*this);
    b.walk(entities, QTransform(), 0);
    return b.box();
}

QRectF Drawing::extents() const
{
    return headerExtents ? header : entityExtents();
}
} // namespace Dxf
