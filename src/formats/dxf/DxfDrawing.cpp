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
    void path(const QPolygonF& poly, bool, bool) override
    {
        for (const QPointF& p : poly)
            add(p);
    }
    void dot(const QPointF& p) override { add(p); }
    void textAt(const Entity& e, const QTransform& t) override
    {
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
        if (!withinRange(p))
            return;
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

double millimetresPerInsUnit(int code)
{
    switch (code) {
    case 1: return 25.4;                  // inches
    case 2: return 304.8;                 // feet
    case 3: return 1609344.0;             // miles
    case 4: return 1.0;                   // millimetres
    case 5: return 10.0;                  // centimetres
    case 6: return 1000.0;                // metres
    case 7: return 1e6;                   // kilometres
    case 8: return 25.4e-6;               // microinches
    case 9: return 0.0254;                // mils
    case 10: return 914.4;                // yards
    case 11: return 1e-7;                 // angstroms
    case 12: return 1e-6;                 // nanometres
    case 13: return 1e-3;                 // microns
    case 14: return 100.0;                // decimetres
    case 15: return 1e4;                  // decametres
    case 16: return 1e5;                  // hectometres
    case 17: return 1e12;                 // gigametres
    case 18: return 1.495978707e14;       // astronomical units
    case 19: return 9.4607304725808e18;   // light years
    case 20: return 3.0856775814913673e19; // parsecs
    case 21: return 1200.0 / 3937.0 * 1000.0; // US survey feet
    case 22: return 1000.0 / 39.37;       // US survey inches
    case 23: return 3600.0 / 3937.0 * 1000.0; // US survey yards
    case 24: return 6336000.0 / 3937.0 * 1000.0; // US survey miles
    default: return 0.0;
    }
}

double Drawing::millimetresPerUnit() const
{
    if (insUnits != 0)
        return millimetresPerInsUnit(insUnits);
    if (measurement == 0)
        return 25.4;
    if (measurement == 1)
        return 1.0;
    return 0.0;
}

QRectF Drawing::extents() const
{
    return headerExtents ? header : entityExtents();
}
} // namespace Dxf
