#include "airfoil/AirfoilPlot.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace AirfoilPlot {
namespace {
// A "point" this far outside the chord is a Lednicer point-count line.
bool onChord(const QPointF& p)
{
    return p.x() >= -0.5 && p.x() <= 1.5 && std::abs(p.y()) <= 1.0;
}

// Reads the rows of one table into points, a value missing on one axis
// taken from the point before. Returns false for rows to leave out.
class RowReader {
public:
    bool read(const AirfoilRow& row, QPointF* point)
    {
        double x = 0, y = 0;
        const bool readX = Airfoil::readNumber(row.x, &x);
        const bool readY = Airfoil::readNumber(row.y, &y);
        // A row with nothing to read (a new or cleared row) is no point.
        if (!readX && !readY)
            return false;
        if (readX) {
            m_x = x;
            m_hasX = true;
        }
        if (readY) {
            m_y = y;
            m_hasY = true;
        }
        if (!m_hasX || !m_hasY)
            return false;
        *point = QPointF(m_x, m_y);
        return onChord(*point);
    }

private:
    double m_x = 0, m_y = 0;
    bool m_hasX = false, m_hasY = false;
};
}

QRectF Outline::bounds() const
{
    double left = 0, right = 0, top = 0, bottom = 0;
    bool any = false;
    for (const QVector<QPolygonF>* runs : {&upper, &lower}) {
        for (const QPolygonF& run : *runs) {
            for (const QPointF& p : run) {
                if (!any) {
                    left = right = p.x();
                    top = bottom = p.y();
                    any = true;
                }
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
            }
        }
    }
    return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
}

Outline outline(const AirfoilTable& upper, const AirfoilTable& lower)
{
    Outline o;
    RowReader reader;
    QPolygonF upperRun;
    QPointF p;
    for (const AirfoilRow& row : upper)
        if (reader.read(row, &p))
            upperRun.append(p);

    // The lower line starts where the upper one ended.
    QPolygonF lowerRun;
    if (!upperRun.isEmpty())
        lowerRun.append(upperRun.last());
    QVector<QPolygonF> lowerRuns;
    const int lowerStart = int(lowerRun.size());
    bool restarted = false;
    for (const AirfoilRow& row : lower) {
        if (!reader.read(row, &p))
            continue;
        // Lednicer: after running out to the trailing edge the table starts
        // again at the nose. What came before was the upper surface.
        if (!restarted && int(lowerRun.size()) > lowerStart && lowerRun.last().x() - p.x() > 0.5) {
            restarted = true;
            upperRun += lowerRun.mid(lowerStart);
            lowerRun.clear();
        }
        lowerRun.append(p);
    }
    if (!upperRun.isEmpty())
        o.upper.append(upperRun);
    if (lowerRun.size() > (restarted ? 0 : lowerStart))
        o.lower.append(lowerRun);
    return o;
}

QTransform previewTransform(const Outline& outline, const QSizeF& box, double margin)
{
    const QRectF b = outline.bounds().united(QRectF(0, 0, 1, 0));
    const double w = std::max(box.width() - 2 * margin, 1.0);
    const double h = std::max(box.height() - 2 * margin, 1.0);
    double scale = w / std::max(b.width(), 1e-9);
    if (b.height() * scale > h)
        scale = h / b.height();
    const double cx = box.width() / 2, cy = box.height() / 2;
    QTransform t;
    t.translate(cx, cy);
    t.scale(scale, -scale);
    t.translate(-b.center().x(), -b.center().y());
    return t;
}

QTransform pictureTransform(const Outline& outline, double width, double pad)
{
    const QRectF b = outline.bounds();
    const double top = b.isNull() ? 0 : b.bottom();  // the highest y
    QTransform t;
    t.translate(0, pad);
    t.scale(width, -width);
    t.translate(0, -top);
    return t;
}

void draw(QPainter& painter, const Outline& outline, const QTransform& transform, const QPen& upperPen,
          const QPen& lowerPen)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    auto drawRuns = [&](const QVector<QPolygonF>& runs, const QPen& pen) {
        painter.setPen(pen);
        for (const QPolygonF& run : runs) {
            const QPolygonF mapped = transform.map(run);
            if (mapped.size() == 1)
                painter.drawPoint(mapped.first());
            else
                painter.drawPolyline(mapped);
        }
    };
    drawRuns(outline.upper, upperPen);
    drawRuns(outline.lower, lowerPen);
    painter.restore();
}
}
