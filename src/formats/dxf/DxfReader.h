#pragma once
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Reading DXF drawings (dxflib parses, Mosarq draws the entities itself)
// and the rules of the Rasterize dialog.
namespace DxfReader {

// What the Rasterize dialog hands back.
struct RasterizeResult {
    QString widthText = QStringLiteral("3000");
    QString heightText = QStringLiteral("3000");
    bool cancelled = true;
    bool greyscale = false;
    // The width in pixels, never below the 10-pixel minimum.
    int width() const;
};

// The rules of the Rasterize dialog, kept apart from its widgets.
class RasterizeRules {
public:
    static constexpr int MaxLength = 5;
    static constexpr int MinimumPixels = 10;
    // Only the digits and Backspace get into the boxes.
    static bool acceptsKey(int key, const QString& text);
    // A value of 9 or less (an empty box included) becomes "10".
    static QString fixOnFocusLoss(const QString& text);
    // The boxes' starting values from VectorWidth, VectorHeight and
    // VectorGreyscale; the result is marked cancelled until OK.
    static RasterizeResult load();
    // OK: the result, not cancelled, also written back to the settings.
    static RasterizeResult accept(const QString& widthText, const QString& heightText, bool greyscale);
};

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

// Progress while reading: total and done, in bytes of the file.
using Progress = std::function<void(qint64 total, qint64 done)>;

// Parses a DXF file. Damaged or foreign files give false and a message;
// entities that cannot be drawn are left out.
bool readDxf(const QString& path, Drawing* drawing, QString* error, const Progress& progress = {});
bool parseDxf(const QByteArray& bytes, Drawing* drawing, QString* error, const Progress& progress = {});

// The picture size for a drawing rasterised at the given width: the height
// follows the extents' proportion (width / (X extent / Y extent)).
QSize rasterSize(const QRectF& extents, int width);

// Draws the drawing black on white at the given size, fitted to the extents.
// Null when the picture cannot be allocated.
QImage render(const Drawing& drawing, QSize size, const QRectF& extents, bool greyscale);
}
