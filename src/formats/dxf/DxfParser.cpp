/*
 * Reads a text DXF file into a Drawing in two passes. cleanCopy tokenizes the bytes and runs each
 * record through RecordFilter to build a trimmed text copy. readCleanCopy then feeds that copy to
 * dxflib, whose callbacks land in Collector. Collector appends entities to target, which points at
 * model space or, between addBlock and endBlock, at the block being read. Polylines and splines
 * wait in pending until the next entity or the end of their sequence completes them. parseDxf
 * reports progress, turns each failure into a message for the user and keeps the header's extents
 * only when they form a proper box.
 */
#include "formats/dxf/DxfParser.h"

#include "formats/dxf/DxfGroups.h"
#include "formats/dxf/DxfTessellation.h"

#include <QFile>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <sstream>

namespace Dxf {

namespace {
// Text codes: %%d degree, %%c diameter, %%p plus-minus, %%nnn a character;
// under- and overline switches are dropped.
QString textCodes(const std::string& raw)
{
    QString s = QString::fromUtf8(raw.c_str());
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // A "%%" at the end of the text, or one followed by an unknown letter, is copied as it
        // stands.
        if (s[i] == QLatin1Char('%') && i + 2 < s.size() && s[i + 1] == QLatin1Char('%')) {
            const QChar c = s[i + 2].toLower();
            if (c == QLatin1Char('d')) { out += QChar(0x00B0); i += 2; continue; }
            if (c == QLatin1Char('c')) { out += QChar(0x2300); i += 2; continue; }
            if (c == QLatin1Char('p')) { out += QChar(0x00B1); i += 2; continue; }
            if (c == QLatin1Char('u') || c == QLatin1Char('o')) { i += 2; continue; }
            if (c == QLatin1Char('%')) { out += QLatin1Char('%'); i += 2; continue; }
            // Up to three digits are taken: "%%0651" gives the character with code 65 followed by
            // "1".
            if (c.isDigit()) {
                int j = i + 2, code = 0;
                while (j < s.size() && j < i + 5 && s[j].isDigit())
                    code = code * 10 + s[j++].digitValue();
                out += QChar(code);
                // i is left on the last digit read, and the loop's ++i moves past it.
                i = j - 1;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Multi-line text carries inline formatting; keep the words and line breaks.
QString plainMText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Braces only group formatting and are dropped, but "\{" and "\}" keep a literal brace.
        if (c == QLatin1Char('{') || c == QLatin1Char('}'))
            continue;
        // A backslash that is the last character is kept.
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        const QChar k = s[++i];
        switch (k.toLatin1()) {
        case 'P': out += QLatin1Char('\n'); break;
        case '~': out += QLatin1Char(' '); break;
        case '\\': case '{': case '}': out += k; break;
        // These switches take no argument and are dropped.
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
        // "\S1^2;" becomes "1/2"; i lands on the ';', which the loop's ++i then passes.
        case 'S': { // stacked fraction a^b; -> a/b
            int j = i + 1;
            while (j < s.size() && s[j] != QLatin1Char(';')) {
                const QChar d = s[j];
                out += (d == QLatin1Char('^') || d == QLatin1Char('#')) ? QLatin1Char('/') : d;
                ++j;
            }
            i = j;
            break;
        }
        // Everything up to and including the ';' is skipped; without a ';', the rest of the text
        // is dropped.
        default: { // \f...; \H...; \W...; \C...; and friends end at ';'
            int j = i + 1;
            while (j < s.size() && s[j] != QLatin1Char(';'))
                ++j;
            i = j;
            break;
        }
        }
    }
    return out;
}

// The dxflib side: entities, blocks, layers and the header's extents into
// a Drawing. Entities on hidden or frozen layers and in paper space are left out.
class Collector : public DL_CreationAdapter {
public:
    explicit Collector(Drawing* d) : drawing(d), target(&d->entities) {}

    Drawing* drawing;
    // Where new entities go: drawing->entities, or the current block's list between addBlock and
    // endBlock.
    std::vector<Entity>* target;
    // Layer name to hidden, filled from LAYER records; a layer that is not listed counts as shown.
    std::map<std::string, bool> layerHidden;
    // A polyline or spline that is still taking vertices, control points, fit points or knots.
    // pendingFlip keeps its mirroring for the vertices that come later.
    bool havePending = false;
    Entity pending;
    bool pendingFlip = false;
    // Text that dxflib hands over in pieces ahead of an MTEXT's last part.
    std::string mtextChunks;
    QPointF extMin, extMax;
    // The header's extents, used only when both have been seen.
    bool haveMin = false, haveMax = false;

    // Every entity callback calls this first, so a pending entity ends where the next one begins.
    // A polyline with no vertices, or a spline with neither control nor fit points, is dropped.
    void finish()
    {
        if (!havePending)
            return;
        havePending = false;
        Entity e = std::move(pending);
        pending = Entity();
        if (e.kind == Entity::Poly && e.points.empty())
            return;
        if (e.kind == Entity::Spline && e.points.empty() && e.fitPoints.empty())
            return;
        target->push_back(std::move(e));
    }

    // Uses the attributes dxflib holds for the entity being read now.
    bool skip()
    {
        const DL_Attributes a = getAttributes();
        if (a.isInPaperSpace())
            return true;
        auto it = layerHidden.find(a.getLayer());
        return it != layerHidden.end() && it->second;
    }

    bool flipped()
    {
        const DL_Extrusion* ex = getExtrusion();
        // An extrusion pointing down the Z axis means the entity is seen from below.
        return ex && ex->getDirection() && ex->getDirection()[2] < 0;
    }

    void add(Entity e)
    {
        target->push_back(std::move(e));
    }

    void addLayer(const DL_LayerData& d) override
    {
        finish();
        // A layer is hidden when it is off, when the first bit of its flags is set, or when its
        // colour is negative.
        layerHidden[d.name] = d.off || (d.flags & 1) || getAttributes().getColor() < 0;
    }

    void addBlock(const DL_BlockData& d) override
    {
        finish();
        // A block whose name comes twice keeps the later one, because its entities are cleared and
        // refilled.
        Block& b = drawing->blocks[d.name];
        b.base = QPointF(d.bpx, d.bpy);
        b.entities.clear();
        target = &b.entities;
    }

    void endBlock() override
    {
        finish();
        target = &drawing->entities;
    }

    void endSequence() override { finish(); }
    void endEntity() override {}

    void addPoint(const DL_PointData& d) override
    {
        finish();
        if (skip())
            return;
        Entity e;
        e.kind = Entity::Point;
        e.points = {QPointF(d.x, d.y)};
        add(std::move(e));
    }

    void addLine(const DL_LineData& d) override
    {
        finish();
        if (skip())
            return;
        Entity e;
        e.kind = Entity::Line;
        e.points = {QPointF(d.x1, d.y1), QPointF(d.x2, d.y2)};
        add(std::move(e));
    }

    void addArc(const DL_ArcData& d) override
    {
        finish();
        if (skip())
            return;
        Entity e;
        e.kind = Entity::Arc;
        e.radius = d.radius;
        if (flipped()) {
            // Seen from below: mirrored in X, so the sweep runs the other way.
            e.points = {QPointF(-d.cx, d.cy)};
            // Angles of 30 to 90 become 90 to 150, that is 180 − 90 and 180 − 30.
            e.angle1 = 180.0 - d.angle2;
            e.angle2 = 180.0 - d.angle1;
        } else {
            e.points = {QPointF(d.cx, d.cy)};
            e.angle1 = d.angle1;
            e.angle2 = d.angle2;
        }
        add(std::move(e));
    }

    void addCircle(const DL_CircleData& d) override
    {
        finish();
        if (skip())
            return;
        Entity e;
        e.kind = Entity::Circle;
        // A circle is mirrored the same way, with no angles to change.
        e.points = {QPointF(flipped() ? -d.cx : d.cx, d.cy)};
        e.radius = d.radius;
        add(std::move(e));
    }

    void addEllipse(const DL_EllipseData& d) override
    {
        finish();
        if (skip())
            return;
        Entity e;
        e.kind = Entity::Ellipse;
        // Ellipses are kept as read, whatever their extrusion.
        e.points = {QPointF(d.cx, d.cy)};
        e.majorAxis = QPointF(d.mx, d.my);
        e.ratio = d.ratio;
        e.angle1 = d.angle1;
        e.angle2 = d.angle2;
        add(std::move(e));
    }

    void addPolyline(const DL_PolylineData& d) override
    {
        finish();
        // A skipped polyline sets nothing pending, so its vertices fall through the check in
        // addVertex.
        if (skip())
            return;
        havePending = true;
        pending = Entity();
        pending.kind = Entity::Poly;
        pending.closed = (d.flags & 1) != 0;
        pendingFlip = flipped();
    }

    void addVertex(const DL_VertexData& d) override
    {
        if (!havePending || pending.kind != Entity::Poly)
            return;
        pending.points.push_back(QPointF(pendingFlip ? -d.x : d.x, d.y));
        // The bulge changes sign along with the mirror.
        pending.bulges.push_back(pendingFlip ? -d.bulge : d.bulge);
    }

    void addSpline(const DL_SplineData& d) override
    {
        finish();
        if (skip())
            return;
        havePending = true;
        pending = Entity();
        pending.kind = Entity::Spline;
        // The degree is capped at 10.
        pending.degree = int(std::min(d.degree, 10u));
        pending.closed = (d.flags & 1) != 0;
    }

    void addControlPoint(const DL_ControlPointData& d) override
    {
        if (!havePending || pending.kind != Entity::Spline)
            return;
        pending.points.push_back(QPointF(d.x, d.y));
        // A weight that is zero, negative or not finite becomes 1.
        pending.weights.push_back(d.w > 0 && std::isfinite(d.w) ? d.w : 1.0);
    }

    void addFitPoint(const DL_FitPointData& d) override
    {
        if (havePending && pending.kind == Entity::Spline)
            pending.fitPoints.push_back(QPointF(d.x, d.y));
    }

    void addKnot(const DL_KnotData& d) override
    {
        if (havePending && pending.kind == Entity::Spline)
            pending.knots.push_back(d.k);
    }

    void addInsert(const DL_InsertData& d) override
    {
        finish();
        if (skip())
            return;
        Entity e;
        e.kind = Entity::Insert;
        e.block = d.name;
        e.points = {QPointF(d.ipx, d.ipy)};
        // A zero scale is taken as 1. The array counts stay between 1 and 1000, so one insert
        // makes at most a million copies.
        e.sx = d.sx == 0 ? 1 : d.sx;
        e.sy = d.sy == 0 ? 1 : d.sy;
        e.rotation = d.angle;
        e.cols = std::clamp(d.cols, 1, 1000);
        e.rows = std::clamp(d.rows, 1, 1000);
        e.colSpacing = d.colSp;
        e.rowSpacing = d.rowSp;
        add(std::move(e));
    }

    void addCorners(const double* x, const double* y, bool filled)
    {
        finish();
        if (skip())
            return;
        Entity e;
        e.kind = Entity::Solid;
        e.filled = filled;
        // Corners come as 1, 2, 3, 4 with the fourth opposite the first edge:
        // drawn in the order 1, 2, 4, 3. A triangle repeats its third corner.
        e.points = {QPointF(x[0], y[0]), QPointF(x[1], y[1]), QPointF(x[3], y[3]), QPointF(x[2], y[2])};
        add(std::move(e));
    }

    void addSolid(const DL_SolidData& d) override { addCorners(d.x, d.y, true); }
    void addTrace(const DL_TraceData& d) override { addCorners(d.x, d.y, true); }
    void add3dFace(const DL_3dFaceData& d) override
    {
        finish();
        if (skip())
            return;
        Entity e;
        e.kind = Entity::Solid;
        e.filled = false;
        // A 3D face keeps its corners in order 1, 2, 3, 4 and is drawn as an outline only.
        e.points = {QPointF(d.x[0], d.y[0]), QPointF(d.x[1], d.y[1]), QPointF(d.x[2], d.y[2]), QPointF(d.x[3], d.y[3])};
        add(std::move(e));
    }

    void collectText(const DL_TextData& d)
    {
        finish();
        if (skip())
            return;
        Entity e;
        e.kind = Entity::Text;
        e.text = textCodes(d.text);
        e.height = d.height;
        // A width factor of zero or less becomes 1; dxflib's angle in radians is turned into
        // degrees.
        e.xScale = d.xScaleFactor > 0 ? d.xScaleFactor : 1.0;
        e.rotation = qRadiansToDegrees(d.angle);
        QPointF ip(d.ipx, d.ipy), ap(d.apx, d.apy);
        // Justification 0,0 is left on the baseline at the first point. Justification 4 is centred
        // in the middle at the second point. Any other text sits at the second point with its
        // justification clamped, so 2,3 is right and top.
        if ((d.hJustification == 0 && d.vJustification == 0) || d.hJustification == 3 || d.hJustification == 5) {
            // Left on the baseline; "aligned" and "fit" texts run from the first point to the second.
            e.points = {ip};
            // With the first point at 0,0 and the second at 0,5, the text turns to 90 degrees.
            if ((d.hJustification == 3 || d.hJustification == 5) && ap != ip)
                e.rotation = qRadiansToDegrees(std::atan2(ap.y() - ip.y(), ap.x() - ip.x()));
        } else if (d.hJustification == 4) {
            e.points = {ap};
            e.hAlign = 1;
            e.vAlign = 2;
        } else {
            e.points = {ap};
            e.hAlign = std::clamp(d.hJustification, 0, 2);
            e.vAlign = std::clamp(d.vJustification, 0, 3);
        }
        add(std::move(e));
    }

    void addText(const DL_TextData& d) override { collectText(d); }
    void addAttribute(const DL_AttributeData& d) override { collectText(d); }

    void addMTextChunk(const std::string& text) override { mtextChunks += text; }

    void addMText(const DL_MTextData& d) override
    {
        finish();
        const std::string all = mtextChunks + d.text;
        mtextChunks.clear();
        // The chunks were cleared before the skip test, so a skipped MTEXT's pieces never join the
        // next one.
        if (skip())
            return;
        Entity e;
        e.kind = Entity::Text;
        e.text = plainMText(QString::fromUtf8(all.c_str()));
        e.points = {QPointF(d.ipx, d.ipy)};
        e.height = d.height;
        e.rotation = qRadiansToDegrees(d.angle);
        e.lineSpacing = d.lineSpacingFactor > 0 ? d.lineSpacingFactor : 1.0;
        // Attachment 1..9: top/middle/bottom rows of left/centre/right.
        const int a = std::clamp(d.attachmentPoint, 1, 9) - 1;
        e.hAlign = a % 3;
        e.vAlign = a / 3 == 0 ? 3 : (a / 3 == 1 ? 2 : 1);
        add(std::move(e));
    }

    // Other header vectors are ignored.
    void setVector(const std::string& key, double x, double y)
    {
        if (key == "$EXTMIN") {
            extMin = QPointF(x, y);
            haveMin = true;
        } else if (key == "$EXTMAX") {
            extMax = QPointF(x, y);
            haveMax = true;
        }
    }

    void setVariableVector(const std::string& key, double v1, double v2, double, int) override { setVector(key, v1, v2); }
};

// First pass: the file's groups, record by record, into a clean copy of what
// is drawn. False when it is not a text DXF file.
bool cleanCopy(const QByteArray& bytes, std::string* clean)
{
    // Reserves room for half the input size up front.
    clean->reserve(size_t(bytes.size() / 2));
    RecordFilter filter(clean);
    GroupTokenizer tokens(bytes);
    std::vector<Group> record;
    Group g;
    bool sawSection = false;
    int r = 0;
    // Each group 0 closes the record before it. Groups that come before the first group 0 are
    // never gathered.
    while ((r = tokens.next(&g)) == 1) {
        if (g.code == 0) {
            filter.record(record);
            record.clear();
            const std::string type = upperTrimmed(g.value);
            if (type == "SECTION")
                sawSection = true;
            // Data after EOF is ignored. The EOF group itself is not kept, and close() writes a
            // fresh one.
            if (type == "EOF")
                break;
        }
        if (g.code == 0 || !record.empty())
            record.push_back(std::move(g));
    }
    // A code line that is not a number, or no SECTION anywhere, means the file is not a text DXF
    // file.
    if (r < 0 || !sawSection)
        return false;
    // Without an EOF, the last record is filtered here; after an EOF the record is empty, and this
    // call does nothing.
    filter.record(record);
    filter.close();
    return true;
}

// Second pass: dxflib reads the clean copy. Progress runs from a quarter of
// total to all of it. False when dxflib gives up on it.
bool readCleanCopy(const std::string& clean, Collector* collector, qint64 total, const Progress& progress)
{
    try {
        DL_Dxf dxf;
        std::istringstream stream(clean);
        {
            // Puts the parser into its starting state without reading anything.
            std::istringstream empty;
            dxf.in(empty, collector);
        }
        const double length = std::max<double>(1.0, double(clean.size()));
        qint64 groups = 0;
        while (dxf.readDxfGroups(stream, collector)) {
            // Reports every 16384 groups. With total 1000 and the stream halfway through, the
            // report is 250 + 750 * 0.5 = 625.
            if (progress && (++groups & 0x3FFF) == 0) {
                // A negative position from tellg is taken as 0.
                const double at = double(std::max<std::streamoff>(0, stream.tellg()));
                progress(total, total / 4 + qint64(double(total - total / 4) * std::min(1.0, at / length)));
            }
        }
        // The last polyline or spline can still be pending when the groups run out.
        collector->finish();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
} // namespace

bool parseDxf(const QByteArray& bytes, Drawing* drawing, QString* error, const Progress& progress)
{
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
    *drawing = Drawing();
    // The drawing was emptied just above, so every failure leaves an empty drawing behind. total
    // is the file size in bytes, and progress counts in it.
    const qint64 total = bytes.size();
    if (progress)
        progress(total, 0);
    if (bytes.startsWith("AutoCAD Binary DXF"))
        return fail(QStringLiteral("Binary DXF drawings cannot be read; save the drawing as a text DXF file."));

    std::string clean;
    if (!cleanCopy(bytes, &clean)) {
        // Progress is driven to total even on failure, so a progress display reaches its end.
        if (progress)
            progress(total, total);
        return fail(QStringLiteral("The file is not a DXF drawing that can be read."));
    }
    if (progress)
        progress(total, total / 4);

    Collector collector(drawing);
    // A partial drawing is thrown away when dxflib gives up.
    if (!readCleanCopy(clean, &collector, total, progress)) {
        *drawing = Drawing();
        if (progress)
            progress(total, total);
        return fail(QStringLiteral("The drawing is damaged and cannot be read."));
    }
    if (progress)
        progress(total, total);

    if (collector.haveMin && collector.haveMax) {
        const QPointF a = collector.extMin, b = collector.extMax;
        // The box is kept only when both corners are in range, the max is not below the min, and
        // there is width or height. A min of 0,0 with a max of 10,0 passes; a max of 0,0 does not.
        if (withinRange(a) && withinRange(b) && b.x() >= a.x() && b.y() >= a.y() && (b.x() > a.x() || b.y() > a.y())) {
            drawing->headerExtents = true;
            drawing->header = QRectF(a, b);
        }
    }
    return true;
}

// Reads the whole file into memory. An open or read error gives QFile's own message and leaves the
// drawing untouched.
bool readDxf(const QString& path, Drawing* drawing, QString* error, const Progress& progress)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFile::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return parseDxf(bytes, drawing, error, progress);
}
} // namespace Dxf
