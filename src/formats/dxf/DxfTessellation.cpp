/*
 * Turns entities into point lists and walks them, nested block insertions included, for a subclass
 * that does the drawing. The curve functions sample so that segments are about 2 pixels long at
 * the given pixels per unit, and textBox and capShare size text the same way the renderer draws
 * it. EntityWalker::walk counts work against a cap and skips entities whose values withinRange
 * refuses. It expands inserts through insert, composing each grid cell's transform onto its
 * parent's, and visit passes the remaining entities to path, dot or textAt. m_open lists the
 * blocks being expanded, so recursion through a block stops.
 */
#include "formats/dxf/DxfTessellation.h"

#include <QFontMetricsF>
#include <QtMath>
#include <algorithm>

namespace Dxf {

namespace {
// Deepest nesting of inserts that is still followed.
constexpr int MaxDepth = 16;
constexpr qint64 MaxWork = 50'000'000; // primitives per drawing pass, nested blocks included

QTransform insertTransform(const Entity& e, const Block& b, int col, int row)
{
    // Block base to origin, scale, rotate, then to the insertion point (with
    // the array offset running along the rotated axes).
    QTransform t;
    t.translate(e.points[0].x(), e.points[0].y());
    t.rotate(e.rotation);
    // The array offset comes after the scale in mapping order, so the spacing is not scaled by sx
    // and sy.
    t.translate(col * e.colSpacing, row * e.rowSpacing);
    t.scale(e.sx, e.sy);
    t.translate(-b.base.x(), -b.base.y());
    return t;
}

// Sample points of an arc from a1 sweeping by `sweep` radians.
void arcPoints(std::vector<QPointF>* out, QPointF c, double r, double a1, double sweep, int n)
{
    // There are n + 1 points, so both ends of the arc are included.
    for (int i = 0; i <= n; ++i) {
        const double a = a1 + sweep * i / n;
        out->push_back(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)));
    }
}

int segments(double sweep, double radiusPixels)
{
    // About one segment per 2 pixels of arc, within reason.
    const double len = std::fabs(sweep) * std::max(radiusPixels, 0.0);
    // A full turn at a radius of 100 pixels gives 628 / 2 = 314 segments; a tiny arc still gets 8.
    return int(std::clamp(len / 2.0, 8.0, 4000.0));
}

QPolygonF toPoly(const std::vector<QPointF>& v)
{
    return QPolygonF(QList<QPointF>(v.begin(), v.end()));
}

} // namespace

// A polyline vertex list with bulges turned into points.
std::vector<QPointF> polyPoints(const Entity& e, double pixelsPerUnit)
{
    std::vector<QPointF> out;
    const size_t n = e.points.size();
    if (n == 0)
        return out;
    out.push_back(e.points[0]);
    // A closed polyline gets one extra segment, back to point 0 through the modulo below.
    const size_t segs = e.closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        const QPointF p1 = e.points[i];
        const QPointF p2 = e.points[(i + 1) % n];
        // Vertices without a bulge count as straight.
        const double b = i < e.bulges.size() ? e.bulges[i] : 0.0;
        // A zero or non-finite bulge, or coinciding endpoints, are drawn straight; the last case
        // keeps the radius from dividing by a zero sine.
        if (std::fabs(b) < 1e-9 || !std::isfinite(b) || p1 == p2) {
            out.push_back(p2);
            continue;
        }
        // bulge = tan(sweep / 4); the centre sits off the chord's midpoint.
        const double sweep = 4.0 * std::atan(b);
        const QPointF d = p2 - p1;
        const double chord = std::hypot(d.x(), d.y());
        // A chord of 2 with a bulge of 1 gives r = 2 / (2 sin(pi/2)) = 1.
        const double r = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
        // Signed distance of the centre along the chord's normal, in chord lengths; a bulge of 1
        // gives f = 0, so the centre is the midpoint.
        const double f = (1.0 - b * b) / (4.0 * b);
        const QPointF c = p1 + d / 2.0 + QPointF(-d.y(), d.x()) * f;
        const double a1 = std::atan2(p1.y() - c.y(), p1.x() - c.x());
        std::vector<QPointF> arc;
        arcPoints(&arc, c, r, a1, sweep, segments(sweep, r * pixelsPerUnit));
        // The last sample is set to exactly p2 so rounding leaves no gap before the next segment.
        arc.back() = p2;
        // The first sample equals p1, which is already in the list.
        out.insert(out.end(), arc.begin() + 1, arc.end());
    }
    return out;
}

std::vector<QPointF> ellipsePoints(const Entity& e, double pixelsPerUnit)
{
    std::vector<QPointF> out;
    const QPointF c = e.points[0];
    const QPointF M = e.majorAxis;
    // The minor axis is perpendicular to the major one and scaled by the ratio.
    const QPointF m = QPointF(-M.y(), M.x()) * e.ratio;
    double t1 = e.angle1, t2 = e.angle2;
    // The end is brought above the start, and equal angles become a full turn.
    while (t2 <= t1)
        t2 += 2 * M_PI;
    if (t2 - t1 > 2 * M_PI)
        t2 = t1 + 2 * M_PI;
    const double major = std::hypot(M.x(), M.y());
    // The number of segments is based on the major axis, so the longer side gets enough of them.
    const int n = segments(t2 - t1, major * pixelsPerUnit);
    for (int i = 0; i <= n; ++i) {
        const double t = t1 + (t2 - t1) * i / n;
        out.push_back(c + M * std::cos(t) + m * std::sin(t));
    }
    return out;
}

std::vector<QPointF> arcEntityPoints(const Entity& e, double pixelsPerUnit)
{
    std::vector<QPointF> out;
    // Arc angles are in degrees, while ellipse parameters are in radians.
    double a1 = qDegreesToRadians(e.angle1), a2 = qDegreesToRadians(e.angle2);
    // From 350 to 10 degrees, a2 becomes 370, a 20-degree sweep counter-clockwise.
    while (a2 <= a1)
        a2 += 2 * M_PI;
    if (a2 - a1 > 2 * M_PI)
        a2 = a1 + 2 * M_PI;
    arcPoints(&out, e.points[0], e.radius, a1, a2 - a1, segments(a2 - a1, e.radius * pixelsPerUnit));
    return out;
}

std::vector<QPointF> splinePoints(const Entity& e, double pixelsPerUnit)
{
    const std::vector<QPointF>& P = e.points;
    if (P.empty()) {
        // Only fit points: a smooth curve through them (Catmull-Rom).
        const std::vector<QPointF>& F = e.fitPoints;
        // Fewer than 3 fit points are returned as they stand.
        if (F.size() < 3)
            return F;
        std::vector<QPointF> out;
        const int steps = 16;
        for (size_t i = 0; i + 1 < F.size(); ++i) {
            // At the ends, the endpoint stands in for the missing neighbour.
            const QPointF p0 = F[i == 0 ? 0 : i - 1], p1 = F[i], p2 = F[i + 1];
            const QPointF p3 = F[std::min(i + 2, F.size() - 1)];
            // t stops short of 1, because that point starts the next segment; the very last point
            // is added after the loop.
            for (int k = 0; k < steps; ++k) {
                const double t = double(k) / steps, t2 = t * t, t3 = t2 * t;
                out.push_back(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2
                                     + (-p0 + 3 * p1 - 3 * p2 + p3) * t3));
            }
        }
        out.push_back(F.back());
        return out;
    }
    const int n = int(P.size());
    // The degree is clamped to 1 through n - 1; degree 3 with 3 control points becomes 2.
    const int p = std::clamp(e.degree, 1, std::max(1, n - 1));
    if (n < 2)
        return P;
    std::vector<double> U = e.knots;
    // The given knots are used only when there are n + p + 1 of them, they never decrease, and the
    // domain below is not empty.
    bool knotsOk = int(U.size()) == n + p + 1;
    for (size_t i = 1; knotsOk && i < U.size(); ++i)
        knotsOk = std::isfinite(U[i]) && U[i] >= U[i - 1];
    if (knotsOk)
        knotsOk = U[size_t(n)] > U[size_t(p)];
    if (!knotsOk) {
        // Clamped uniform knots.
        U.assign(size_t(n + p + 1), 0.0);
        for (int i = 0; i < n + p + 1; ++i)
            U[size_t(i)] = i <= p ? 0.0 : (i >= n ? double(n - p) : double(i - p));
    }
    // Weights are used only when there is one per control point; otherwise all weights are 1.
    std::vector<double> w = e.weights.size() == P.size() ? e.weights : std::vector<double>(P.size(), 1.0);

    double polyLen = 0;
    for (int i = 1; i < n; ++i)
        polyLen += std::hypot(P[size_t(i)].x() - P[size_t(i - 1)].x(), P[size_t(i)].y() - P[size_t(i - 1)].y());
    // The sample count comes from the control polygon's length at about 2 pixels per sample,
    // between 16 and 8000.
    const int samples = int(std::clamp(polyLen * pixelsPerUnit / 2.0, 16.0, 8000.0));

    const double u0 = U[size_t(p)], u1 = U[size_t(n)];
    std::vector<QPointF> out;
    out.reserve(size_t(samples) + 1);
    std::vector<double> hx(size_t(p + 1)), hy(size_t(p + 1)), hw(size_t(p + 1));
    for (int s = 0; s <= samples; ++s) {
        double u = u0 + (u1 - u0) * s / samples;
        int k = p;
        // Finds the span with U[k] <= u < U[k+1], capped at n - 1 so that u = u1 uses the last
        // span.
        while (k < n - 1 && u >= U[size_t(k + 1)])
            ++k;
        // de Boor in homogeneous coordinates.
        for (int j = 0; j <= p; ++j) {
            const size_t idx = size_t(j + k - p);
            hw[size_t(j)] = w[idx];
            hx[size_t(j)] = P[idx].x() * w[idx];
            hy[size_t(j)] = P[idx].y() * w[idx];
        }
        for (int r = 1; r <= p; ++r) {
            for (int j = p; j >= r; --j) {
                const double den = U[size_t(j + 1 + k - r)] - U[size_t(j + k - p)];
                // A knot span of zero length gives a = 0 instead of dividing by zero.
                const double a = den > 0 ? (u - U[size_t(j + k - p)]) / den : 0.0;
                hx[size_t(j)] = (1 - a) * hx[size_t(j - 1)] + a * hx[size_t(j)];
                hy[size_t(j)] = (1 - a) * hy[size_t(j - 1)] + a * hy[size_t(j)];
                hw[size_t(j)] = (1 - a) * hw[size_t(j - 1)] + a * hw[size_t(j)];
            }
        }
        const double W = hw[size_t(p)];
        // A sample whose combined weight is zero is dropped.
        if (W != 0)
            out.push_back(QPointF(hx[size_t(p)] / W, hy[size_t(p)] / W));
    }
    return out;
}

QFont textFont()
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// Cap height as a share of the font's pixel size (DXF text height is the cap height).
double capShare()
{
    static const double share = [] {
        QFont f = textFont();
        f.setPixelSize(100);
        const double cap = QFontMetricsF(f).capHeight();
        // If the metrics give a cap under 10 of 100 pixels, 0.7 is used; the value is computed
        // once and kept.
        return cap > 10 ? cap / 100.0 : 0.7;
    }();
    return share;
}

// Corners of a text's box in its own frame (x along the baseline), in drawing units.
QRectF textBox(const Entity& e, QStringList* lines)
{
    *lines = e.text.split(QLatin1Char('\n'));
    const double h = e.height;
    // The same line step as the renderer uses: 5/3 of the height times the spacing factor.
    const double lineStep = h * 5.0 / 3.0 * e.lineSpacing;
    double width = 0;
    QFont f = textFont();
    f.setPixelSize(100);
    const QFontMetricsF fm(f);
    const double unit = h / (100.0 * capShare());
    for (const QString& l : *lines)
        width = std::max(width, fm.horizontalAdvance(l) * unit * e.xScale);
    // 3 lines of height 2 at spacing 1 give 2 + 2 * 10/3, about 8.67.
    const double height = h + lineStep * (lines->size() - 1);
    double x = 0;
    // hAlign 1 centres the text on the anchor, and 2 ends it at the anchor.
    if (e.hAlign == 1)
        x = -width / 2;
    else if (e.hAlign == 2)
        x = -width;
    // Top of the first line relative to the anchor.
    double top = h;
    switch (e.vAlign) {
    case 1: top = height; break;                     // bottom of the last line
    case 2: top = height / 2; break;                 // middle
    case 3: top = 0; break;                          // top
    default: top = h; break;                         // baseline of the first line
    }
    // Because the rectangle is in y-up units, its bottom() is the upper edge.
    return QRectF(x, top - height, width, height); // y up
}

void EntityWalker::walk(const std::vector<Entity>& list, const QTransform& t, int depth)
{
    for (const Entity& e : list) {
        // Skipped entities count too; once past the cap, every later entity in any list returns at
        // once, so the whole pass ends.
        if (++m_work > MaxWork)
            return;
        if (e.kind == Entity::Insert) {
            insert(e, t, depth);
            continue;
        }
        bool ok = true;
        for (const QPointF& p : e.points)
            ok = ok && withinRange(p);
        if (!ok || !withinRange(e.radius) || !withinRange(e.height))
            continue;
        visit(e, t);
    }
}

void EntityWalker::insert(const Entity& e, const QTransform& t, int depth)
{
    // Inserts deeper than MaxDepth, or without a usable insertion point, are skipped.
    if (depth >= MaxDepth || e.points.empty() || !withinRange(e.points[0]))
        return;
    auto it = m_drawing.blocks.find(e.block);
    // A block that inserts itself, directly or through others, is drawn once.
    if (it == m_drawing.blocks.end() || std::find(m_open.begin(), m_open.end(), &it->second) != m_open.end())
        return;
    m_open.push_back(&it->second);
    // Each copy in a rows by cols grid walks the block again, so its entities count toward the
    // work cap once per copy.
    for (int r = 0; r < e.rows; ++r)
        for (int c = 0; c < e.cols; ++c)
            walk(it->second.entities, insertTransform(e, it->second, c, r) * t, depth + 1);
    // Popping lets the same block appear again side by side; only recursion through it is blocked.
    m_open.pop_back();
}

// The entity as points in drawing units plus how to draw them.
void EntityWalker::visit(const Entity& e, const QTransform& t)
{
    // Pixels per drawing unit after the accumulated transform, so curves in scaled blocks are
    // sampled to match.
    const double scale = std::sqrt(std::fabs(t.determinant())) * m_pixelsPerUnit;
    switch (e.kind) {
    case Entity::Line:
        path(t.map(QPolygonF({e.points[0], e.points[1]})), false, false);
        break;
    case Entity::Poly:
        path(t.map(toPoly(polyPoints(e, scale))), false, false);
        break;
    case Entity::Circle: {
        // A circle is drawn as a copy of itself made into an arc from 0 to 360 degrees.
        Entity arc = e;
        arc.angle1 = 0;
        arc.angle2 = 360;
        path(t.map(toPoly(arcEntityPoints(arc, scale))), false, false);
        break;
    }
    case Entity::Arc:
        path(t.map(toPoly(arcEntityPoints(e, scale))), false, false);
        break;
    case Entity::Ellipse:
        if (withinRange(e.majorAxis) && std::isfinite(e.ratio) && std::isfinite(e.angle1) && std::isfinite(e.angle2))
            path(t.map(toPoly(ellipsePoints(e, scale))), false, false);
        break;
    case Entity::Spline: {
        bool ok = true;
        for (const QPointF& p : e.fitPoints)
            ok = ok && withinRange(p);
        if (ok)
            path(t.map(toPoly(splinePoints(e, scale))), e.closed && e.points.empty(), false);
        break;
    }
    case Entity::Solid:
        // A solid is drawn as a closed polygon, filled when its flag says so.
        path(t.map(toPoly(e.points)), true, e.filled);
        break;
    case Entity::Point:
        dot(t.map(e.points[0]));
        break;
    case Entity::Text:
        // Blank text and text without a positive height are skipped.
        if (!e.text.trimmed().isEmpty() && e.height > 0)
            textAt(e, t);
        break;
    // Inserts are expanded in walk and never reach here.
    case Entity::Insert:
        break;
    }
}
} // namespace Dxf
