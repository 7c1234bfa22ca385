#include "formats/dxf/DxfReader.h"

#include "core/Settings.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <set>
#include <sstream>

namespace DxfReader {

// ---------------------------------------------------------------- dialog rules

int RasterizeResult::width() const
{
    bool ok = false;
    const int w = widthText.trimmed().toInt(&ok);
    return ok ? std::max(w, RasterizeRules::MinimumPixels) : RasterizeRules::MinimumPixels;
}

bool RasterizeRules::acceptsKey(int key, const QString& text)
{
    if (key == Qt::Key_Backspace)
        return true;
    return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

QString RasterizeRules::fixOnFocusLoss(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value <= 9)
        return QString::number(MinimumPixels);
    return text;
}

RasterizeResult RasterizeRules::load()
{
    RasterizeResult r;
    r.widthText = Settings::read("Settings", "VectorWidth", "3000");
    r.heightText = Settings::read("Settings", "VectorHeight", "3000");
    r.greyscale = Settings::readBool("Settings", "VectorGreyscale", false);
    r.cancelled = true;
    return r;
}

RasterizeResult RasterizeRules::accept(const QString& widthText, const QString& heightText, bool greyscale)
{
    RasterizeResult r;
    // OK by the Enter key leaves the box without a focus change: apply the minimum here too.
    r.widthText = fixOnFocusLoss(widthText);
    r.heightText = fixOnFocusLoss(heightText);
    r.greyscale = greyscale;
    r.cancelled = false;
    Settings::write("Settings", "VectorWidth", r.widthText);
    Settings::write("Settings", "VectorHeight", r.heightText);
    Settings::write("Settings", "VectorGreyscale", greyscale ? "1" : "0");
    return r;
}

// ---------------------------------------------------------------- parsing

namespace {
constexpr double Huge = 1e15;

bool finite(double v)
{
    return std::isfinite(v) && std::fabs(v) < Huge;
}

bool finite(const QPointF& p)
{
    return finite(p.x()) && finite(p.y());
}

QString textCodes(const std::string& raw)
{
    QString s = QString::fromUtf8(raw.c_str());
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('%') && i + 2 < s.size() && s[i + 1] == QLatin1Char('%')) {
            const QChar c = s[i + 2].toLower();
            if (c == QLatin1Char('d')) { out += QChar(0x00B0); i += 2; continue; }
            if (c == QLatin1Char('c')) { out += QChar(0x2300); i += 2; continue; }
            if (c == QLatin1Char('p')) { out += QChar(0x00B1); i += 2; continue; }
            if (c == QLatin1Char('u') || c == QLatin1Char('o')) { i += 2; continue; }
            if (c == QLatin1Char('%')) { out += QLatin1Char('%'); i += 2; continue; }
            if (c.isDigit()) {
                int j = i + 2, code = 0;
                while (j < s.size() && j < i + 5 && s[j].isDigit())
                    code = code * 10 + s[j++].digitValue();
                out += QChar(code);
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
        if (c == QLatin1Char('{') || c == QLatin1Char('}'))
            continue;
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        const QChar k = s[++i];
        switch (k.toLatin1()) {
        case 'P': out += QLatin1Char('\n'); break;
        case '~': out += QLatin1Char(' '); break;
        case '\\': case '{': case '}': out += k; break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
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

class Collector : public DL_CreationAdapter {
public:
    explicit Collector(Drawing* d) : drawing(d), target(&d->entities) {}

    Drawing* drawing;
    std::vector<Entity>* target;
    std::map<std::string, bool> layerHidden;
    bool havePending = false;
    Entity pending;
    bool pendingFlip = false;
    std::string mtextChunks;
    QPointF extMin, extMax;
    bool haveMin = false, haveMax = false;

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
        return ex && ex->getDirection() && ex->getDirection()[2] < 0;
    }

    void add(Entity e)
    {
        target->push_back(std::move(e));
    }

    void addLayer(const DL_LayerData& d) override
    {
        finish();
        layerHidden[d.name] = d.off || (d.flags & 1) || getAttributes().getColor() < 0;
    }

    void addBlock(const DL_BlockData& d) override
    {
        finish();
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
        pending.degree = int(std::min(d.degree, 10u));
        pending.closed = (d.flags & 1) != 0;
    }

    void addControlPoint(const DL_ControlPointData& d) override
    {
        if (!havePending || pending.kind != Entity::Spline)
            return;
        pending.points.push_back(QPointF(d.x, d.y));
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
        e.xScale = d.xScaleFactor > 0 ? d.xScaleFactor : 1.0;
        e.rotation = qRadiansToDegrees(d.angle);
        QPointF ip(d.ipx, d.ipy), ap(d.apx, d.apy);
        if ((d.hJustification == 0 && d.vJustification == 0) || d.hJustification == 3 || d.hJustification == 5) {
            // Left on the baseline; "aligned" and "fit" texts run from the first point to the second.
            e.points = {ip};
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

struct Group {
    int code;
    std::string value;
};

// Splits the file into group code / value pairs. False when a code line is
// not a number (not a text DXF file).
class Tokens {
public:
    explicit Tokens(const QByteArray& b) : m_bytes(b) {}
    qint64 position() const { return m_pos; }

    // 1: a pair read; 0: end of data; -1: broken.
    int next(Group* g)
    {
        std::string codeLine;
        do {
            if (!line(&codeLine))
                return 0;
        } while (trim(codeLine).empty() && m_pos < m_bytes.size());
        const std::string c = trim(codeLine);
        if (c.empty())
            return 0;
        char* end = nullptr;
        const long code = std::strtol(c.c_str(), &end, 10);
        if (!end || *end != '\0')
            return -1;
        std::string value;
        if (!line(&value))
            value.clear();
        // Values are kept short: the parser behind works with bounded lines.
        if (value.size() > 1000)
            value.resize(1000);
        g->code = int(std::clamp<long>(code, -1000000, 1000000));
        g->value = std::move(value);
        return 1;
    }

private:
    static std::string trim(const std::string& s)
    {
        size_t a = 0, b = s.size();
        while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
            ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
            --b;
        return s.substr(a, b - a);
    }

    bool line(std::string* out)
    {
        if (m_pos >= m_bytes.size())
            return false;
        const char* data = m_bytes.constData();
        const qint64 n = m_bytes.size();
        qint64 e = m_pos;
        while (e < n && data[e] != '\n')
            ++e;
        qint64 len = e - m_pos;
        if (len > 0 && data[m_pos + len - 1] == '\r')
            --len;
        out->assign(data + m_pos, size_t(len));
        m_pos = e < n ? e + 1 : n;
        return true;
    }

    const QByteArray& m_bytes;
    qint64 m_pos = 0;
};

std::string upper(std::string s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    s = s.substr(a, b - a);
    for (char& ch : s)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Hands the groups to dxflib one record at a time, keeping only what is
// drawn and rewriting the counts that dxflib trusts for its arrays, so a
// damaged file cannot make it write outside them.
class Feeder {
public:
    explicit Feeder(std::string* text) : m_out(text) {}

    void record(const std::vector<Group>& rec)
    {
        if (rec.empty())
            return;
        const std::string type = upper(rec[0].value);
        if (type == "SECTION") {
            std::string name;
            for (const Group& g : rec)
                if (g.code == 2) {
                    name = upper(g.value);
                    break;
                }
            m_section = (name == "HEADER" || name == "TABLES" || name == "BLOCKS" || name == "ENTITIES") ? name : "";
            if (m_section.empty())
                return;
            emitGroup(0, "SECTION");
            emitGroup(2, name);
            if (m_section == "HEADER")
                header(rec);
            return;
        }
        if (type == "ENDSEC") {
            if (!m_section.empty())
                emitGroup(0, "ENDSEC");
            m_section.clear();
            return;
        }
        if (m_section == "TABLES") {
            if (type == "TABLE" || type == "ENDTAB") {
                emitGroup(0, type);
                for (const Group& g : rec)
                    if (g.code == 2)
                        emitGroup(2, g.value);
            } else if (type == "LAYER") {
                plain(rec);
            }
            return;
        }
        if (m_section != "BLOCKS" && m_section != "ENTITIES")
            return;
        static const std::set<std::string> plainTypes = {"BLOCK", "ENDBLK", "LINE", "POINT", "CIRCLE", "ARC", "ELLIPSE",
                                                    "TEXT", "MTEXT", "INSERT", "SOLID", "TRACE", "3DFACE",
                                                    "POLYLINE", "VERTEX", "SEQEND", "ATTRIB"};
        if (type == "ATTRIB") {
            for (const Group& g : rec)
                if (g.code == 70 && (std::atoi(g.value.c_str()) & 1))
                    return; // an invisible attribute
            plain(rec);
        } else if (plainTypes.count(type)) {
            plain(rec);
        } else if (type == "LWPOLYLINE") {
            lwPolyline(rec);
        } else if (type == "SPLINE") {
            spline(rec);
        } else if (type == "DIMENSION") {
            // A dimension's picture is an anonymous block in world coordinates.
            std::string block, layer = "0";
            for (const Group& g : rec) {
                if (g.code == 2)
                    block = g.value;
                else if (g.code == 8)
                    layer = g.value;
            }
            if (block.empty())
                return;
            emitGroup(0, "INSERT");
            emitGroup(8, layer);
            emitGroup(2, block);
            emitGroup(10, "0");
            emitGroup(20, "0");
            emitGroup(30, "0");
        }
    }

    void close() { emitGroup(0, "EOF"); }

private:
    void emitGroup(int code, const std::string& value)
    {
        if (code < 0 || code > 1071)
            return;
        m_out->append(std::to_string(code));
        m_out->push_back('\n');
        // One value per line: a line break inside would shift every later pair.
        for (char ch : value)
            m_out->push_back(ch == '\n' || ch == '\r' ? ' ' : ch);
        m_out->push_back('\n');
    }

    void plain(const std::vector<Group>& rec)
    {
        emitGroup(0, upper(rec[0].value));
        for (size_t i = 1; i < rec.size(); ++i)
            emitGroup(rec[i].code, rec[i].value);
    }

    void header(const std::vector<Group>& rec)
    {
        bool keep = false;
        for (size_t i = 1; i < rec.size(); ++i) {
            const Group& g = rec[i];
            if (g.code == 9) {
                const std::string var = upper(g.value);
                keep = var == "$EXTMIN" || var == "$EXTMAX";
                if (keep)
                    emitGroup(9, var);
            } else if (keep && (g.code == 10 || g.code == 20 || g.code == 30)) {
                emitGroup(g.code, g.value);
            }
        }
    }

    void lwPolyline(const std::vector<Group>& rec)
    {
        struct V { std::string x = "0", y = "0", bulge; };
        std::vector<V> vs;
        emitGroup(0, "LWPOLYLINE");
        for (size_t i = 1; i < rec.size(); ++i) {
            const Group& g = rec[i];
            switch (g.code) {
            case 10: vs.push_back(V{g.value, "0", ""}); break;
            case 20: if (!vs.empty()) vs.back().y = g.value; break;
            case 42: if (!vs.empty()) vs.back().bulge = g.value; break;
            case 90: case 30: case 40: case 41: case 91: break;
            default: emitGroup(g.code, g.value); break;
            }
        }
        emitGroup(90, std::to_string(vs.size()));
        for (const V& v : vs) {
            emitGroup(10, v.x);
            emitGroup(20, v.y);
            if (!v.bulge.empty())
                emitGroup(42, v.bulge);
        }
    }

    void spline(const std::vector<Group>& rec)
    {
        struct P { std::string x = "0", y = "0"; };
        std::vector<std::string> knots, weights;
        std::vector<P> ctrl, fit;
        emitGroup(0, "SPLINE");
        for (size_t i = 1; i < rec.size(); ++i) {
            const Group& g = rec[i];
            switch (g.code) {
            case 40: knots.push_back(g.value); break;
            case 41: weights.push_back(g.value); break;
            case 10: ctrl.push_back(P{g.value, "0"}); break;
            case 20: if (!ctrl.empty()) ctrl.back().y = g.value; break;
            case 11: fit.push_back(P{g.value, "0"}); break;
            case 21: if (!fit.empty()) fit.back().y = g.value; break;
            case 30: case 31: case 72: case 73: case 74: break;
            case 12: case 22: case 32: case 13: case 23: case 33: break;
            default: emitGroup(g.code, g.value); break;
            }
        }
        emitGroup(72, std::to_string(knots.size()));
        emitGroup(73, std::to_string(ctrl.size()));
        emitGroup(74, std::to_string(fit.size()));
        for (const std::string& k : knots)
            emitGroup(40, k);
        for (const P& p : ctrl) {
            emitGroup(10, p.x);
            emitGroup(20, p.y);
            emitGroup(30, "0");
        }
        if (weights.size() == ctrl.size())
            for (const std::string& w : weights)
                emitGroup(41, w);
        for (const P& p : fit) {
            emitGroup(11, p.x);
            emitGroup(21, p.y);
            emitGroup(31, "0");
        }
    }

    std::string* m_out;
    std::string m_section;
};
} // namespace

bool parseDxf(const QByteArray& bytes, Drawing* drawing, QString* error, const Progress& progress)
{
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
    *drawing = Drawing();
    const qint64 total = bytes.size();
    if (progress)
        progress(total, 0);
    if (bytes.startsWith("AutoCAD Binary DXF"))
        return fail(QStringLiteral("Binary DXF drawings cannot be read; save the drawing as a text DXF file."));

    // First pass: split the file into groups and keep a clean copy of what is drawn.
    std::string clean;
    clean.reserve(size_t(bytes.size() / 2));
    Feeder feeder(&clean);
    Tokens tokens(bytes);
    std::vector<Group> record;
    Group g;
    bool sawSection = false;
    int r = 0;
    while ((r = tokens.next(&g)) == 1) {
        if (g.code == 0) {
            feeder.record(record);
            record.clear();
            const std::string type = upper(g.value);
            if (type == "SECTION")
                sawSection = true;
            if (type == "EOF")
                break;
        }
        if (g.code == 0 || !record.empty())
            record.push_back(std::move(g));
    }
    if (r < 0 || !sawSection) {
        if (progress)
            progress(total, total);
        return fail(QStringLiteral("The file is not a DXF drawing that can be read."));
    }
    feeder.record(record);
    feeder.close();
    if (progress)
        progress(total, total / 4);

    // Second pass: dxflib reads the clean copy.
    Collector collector(drawing);
    try {
        DL_Dxf dxf;
        std::istringstream stream(clean);
        {
            // Puts the parser into its starting state without reading anything.
            std::istringstream empty;
            dxf.in(empty, &collector);
        }
        const double length = std::max<double>(1.0, double(clean.size()));
        qint64 groups = 0;
        while (dxf.readDxfGroups(stream, &collector)) {
            if (progress && (++groups & 0x3FFF) == 0) {
                const double at = double(std::max<std::streamoff>(0, stream.tellg()));
                progress(total, total / 4 + qint64(double(total - total / 4) * std::min(1.0, at / length)));
            }
        }
        collector.finish();
    } catch (const std::exception&) {
        *drawing = Drawing();
        if (progress)
            progress(total, total);
        return fail(QStringLiteral("The drawing is damaged and cannot be read."));
    }
    if (progress)
        progress(total, total);

    if (collector.haveMin && collector.haveMax) {
        const QPointF a = collector.extMin, b = collector.extMax;
        if (finite(a) && finite(b) && b.x() >= a.x() && b.y() >= a.y() && (b.x() > a.x() || b.y() > a.y())) {
            drawing->headerExtents = true;
            drawing->header = QRectF(a, b);
        }
    }
    return true;
}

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

// ---------------------------------------------------------------- geometry

namespace {
constexpr int MaxDepth = 16;
constexpr qint64 MaxWork = 50'000'000; // primitives per drawing pass, nested blocks included

QTransform insertTransform(const Entity& e, const Block& b, int col, int row)
{
    // Block base to origin, scale, rotate, then to the insertion point (with
    // the array offset running along the rotated axes).
    QTransform t;
    t.translate(e.points[0].x(), e.points[0].y());
    t.rotate(e.rotation);
    t.translate(col * e.colSpacing, row * e.rowSpacing);
    t.scale(e.sx, e.sy);
    t.translate(-b.base.x(), -b.base.y());
    return t;
}

// Sample points of an arc from a1 sweeping by `sweep` radians.
void arcPoints(std::vector<QPointF>* out, QPointF c, double r, double a1, double sweep, int n)
{
    for (int i = 0; i <= n; ++i) {
        const double a = a1 + sweep * i / n;
        out->push_back(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)));
    }
}

int segments(double sweep, double radiusPixels)
{
    // About one segment per 2 pixels of arc, within reason.
    const double len = std::fabs(sweep) * std::max(radiusPixels, 0.0);
    return int(std::clamp(len / 2.0, 8.0, 4000.0));
}

// A polyline vertex list with bulges turned into points.
std::vector<QPointF> polyPoints(const Entity& e, double pixelsPerUnit)
{
    std::vector<QPointF> out;
    const size_t n = e.points.size();
    if (n == 0)
        return out;
    out.push_back(e.points[0]);
    const size_t segs = e.closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        const QPointF p1 = e.points[i];
        const QPointF p2 = e.points[(i + 1) % n];
        const double b = i < e.bulges.size() ? e.bulges[i] : 0.0;
        if (std::fabs(b) < 1e-9 || !std::isfinite(b) || p1 == p2) {
            out.push_back(p2);
            continue;
        }
        // bulge = tan(sweep / 4); the centre sits off the chord's midpoint.
        const double sweep = 4.0 * std::atan(b);
        const QPointF d = p2 - p1;
        const double chord = std::hypot(d.x(), d.y());
        const double r = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
        const double f = (1.0 - b * b) / (4.0 * b);
        const QPointF c = p1 + d / 2.0 + QPointF(-d.y(), d.x()) * f;
        const double a1 = std::atan2(p1.y() - c.y(), p1.x() - c.x());
        std::vector<QPointF> arc;
        arcPoints(&arc, c, r, a1, sweep, segments(sweep, r * pixelsPerUnit));
        arc.back() = p2;
        out.insert(out.end(), arc.begin() + 1, arc.end());
    }
    return out;
}

std::vector<QPointF> ellipsePoints(const Entity& e, double pixelsPerUnit)
{
    std::vector<QPointF> out;
    const QPointF c = e.points[0];
    const QPointF M = e.majorAxis;
    const QPointF m = QPointF(-M.y(), M.x()) * e.ratio;
    double t1 = e.angle1, t2 = e.angle2;
    while (t2 <= t1)
        t2 += 2 * M_PI;
    if (t2 - t1 > 2 * M_PI)
        t2 = t1 + 2 * M_PI;
    const double major = std::hypot(M.x(), M.y());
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
    double a1 = qDegreesToRadians(e.angle1), a2 = qDegreesToRadians(e.angle2);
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
        if (F.size() < 3)
            return F;
        std::vector<QPointF> out;
        const int steps = 16;
        for (size_t i = 0; i + 1 < F.size(); ++i) {
            const QPointF p0 = F[i == 0 ? 0 : i - 1], p1 = F[i], p2 = F[i + 1];
            const QPointF p3 = F[std::min(i + 2, F.size() - 1)];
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
    const int p = std::clamp(e.degree, 1, std::max(1, n - 1));
    if (n < 2)
        return P;
    std::vector<double> U = e.knots;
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
    std::vector<double> w = e.weights.size() == P.size() ? e.weights : std::vector<double>(P.size(), 1.0);

    double polyLen = 0;
    for (int i = 1; i < n; ++i)
        polyLen += std::hypot(P[size_t(i)].x() - P[size_t(i - 1)].x(), P[size_t(i)].y() - P[size_t(i - 1)].y());
    const int samples = int(std::clamp(polyLen * pixelsPerUnit / 2.0, 16.0, 8000.0));

    const double u0 = U[size_t(p)], u1 = U[size_t(n)];
    std::vector<QPointF> out;
    out.reserve(size_t(samples) + 1);
    std::vector<double> hx(size_t(p + 1)), hy(size_t(p + 1)), hw(size_t(p + 1));
    for (int s = 0; s <= samples; ++s) {
        double u = u0 + (u1 - u0) * s / samples;
        int k = p;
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
                const double a = den > 0 ? (u - U[size_t(j + k - p)]) / den : 0.0;
                hx[size_t(j)] = (1 - a) * hx[size_t(j - 1)] + a * hx[size_t(j)];
                hy[size_t(j)] = (1 - a) * hy[size_t(j - 1)] + a * hy[size_t(j)];
                hw[size_t(j)] = (1 - a) * hw[size_t(j - 1)] + a * hw[size_t(j)];
            }
        }
        const double W = hw[size_t(p)];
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
        return cap > 10 ? cap / 100.0 : 0.7;
    }();
    return share;
}

// Corners of a text's box in its own frame (x along the baseline), in drawing units.
QRectF textBox(const Entity& e, QStringList* lines)
{
    *lines = e.text.split(QLatin1Char('\n'));
    const double h = e.height;
    const double lineStep = h * 5.0 / 3.0 * e.lineSpacing;
    double width = 0;
    QFont f = textFont();
    f.setPixelSize(100);
    const QFontMetricsF fm(f);
    const double unit = h / (100.0 * capShare());
    for (const QString& l : *lines)
        width = std::max(width, fm.horizontalAdvance(l) * unit * e.xScale);
    const double height = h + lineStep * (lines->size() - 1);
    double x = 0;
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
    return QRectF(x, top - height, width, height); // y up
}

QPolygonF toPoly(const std::vector<QPointF>& v)
{
    return QPolygonF(QList<QPointF>(v.begin(), v.end()));
}

class Walker {
public:
    Walker(const Drawing& d, double ppu) : drawing(d), pixelsPerUnit(ppu) {}
    virtual ~Walker() = default;

    void walk(const std::vector<Entity>& list, const QTransform& t, int depth)
    {
        for (const Entity& e : list) {
            if (++work > MaxWork)
                return;
            if (e.kind == Entity::Insert) {
                if (depth >= MaxDepth || e.points.empty() || !finite(e.points[0]))
                    continue;
                auto it = drawing.blocks.find(e.block);
                // A block that inserts itself, directly or through others, is drawn once.
                if (it == drawing.blocks.end() || std::find(open.begin(), open.end(), &it->second) != open.end())
                    continue;
                open.push_back(&it->second);
                for (int r = 0; r < e.rows; ++r)
                    for (int c = 0; c < e.cols; ++c)
                        walk(it->second.entities, insertTransform(e, it->second, c, r) * t, depth + 1);
                open.pop_back();
                continue;
            }
            bool ok = true;
            for (const QPointF& p : e.points)
                ok = ok && finite(p);
            if (!ok || !finite(e.radius) || !finite(e.height))
                continue;
            visit(e, t);
        }
    }

    // The entity as points in drawing units plus how to draw them.
    void visit(const Entity& e, const QTransform& t)
    {
        const double scale = std::sqrt(std::fabs(t.determinant())) * pixelsPerUnit;
        switch (e.kind) {
        case Entity::Line:
            path(t.map(QPolygonF({e.points[0], e.points[1]})), false, false);
            break;
        case Entity::Poly:
            path(t.map((toPoly(polyPoints(e, scale)))), false, false);
            break;
        case Entity::Circle: {
            Entity arc = e;
            arc.angle1 = 0;
            arc.angle2 = 360;
            path(t.map((toPoly(arcEntityPoints(arc, scale)))), false, false);
            break;
        }
        case Entity::Arc:
            path(t.map((toPoly(arcEntityPoints(e, scale)))), false, false);
            break;
        case Entity::Ellipse:
            if (finite(e.majorAxis) && std::isfinite(e.ratio) && std::isfinite(e.angle1) && std::isfinite(e.angle2))
                path(t.map((toPoly(ellipsePoints(e, scale)))), false, false);
            break;
        case Entity::Spline: {
            bool ok = true;
            for (const QPointF& p : e.fitPoints)
                ok = ok && finite(p);
            if (ok)
                path(t.map((toPoly(splinePoints(e, scale)))), e.closed && e.points.empty(), false);
            break;
        }
        case Entity::Solid:
            path(t.map((toPoly(e.points))), true, e.filled);
            break;
        case Entity::Point:
            dot(t.map(e.points[0]));
            break;
        case Entity::Text:
            if (!e.text.trimmed().isEmpty() && e.height > 0)
                textAt(e, t);
            break;
        case Entity::Insert:
            break;
        }
    }

    virtual void path(const QPolygonF& poly, bool closed, bool filled) = 0;
    virtual void dot(const QPointF& p) = 0;
    virtual void textAt(const Entity& e, const QTransform& t) = 0;

    const Drawing& drawing;
    double pixelsPerUnit;
    qint64 work = 0;
    std::vector<const Block*> open; // blocks being drawn, outermost first
};

class Bounds : public Walker {
public:
    explicit Bounds(const Drawing& d) : Walker(d, 0.0) {}
    QRectF box;
    bool any = false;

    void add(const QPointF& p)
    {
        if (!finite(p))
            return;
        if (!any) {
            box = QRectF(p, p);
            any = true;
            return;
        }
        box.setLeft(std::min(box.left(), p.x()));
        box.setRight(std::max(box.right(), p.x()));
        box.setTop(std::min(box.top(), p.y()));
        box.setBottom(std::max(box.bottom(), p.y()));
    }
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
};

class Painter : public Walker {
public:
    Painter(const Drawing& d, double ppu, QPainter* p, const QTransform& toPixels)
        : Walker(d, ppu), painter(p), pixels(toPixels)
    {
    }
    QPainter* painter;
    QTransform pixels;

    void path(const QPolygonF& poly, bool closed, bool filled) override
    {
        if (poly.size() < 1)
            return;
        const QPolygonF px = pixels.map(poly);
        if (filled) {
            painter->setBrush(Qt::black);
            painter->drawPolygon(px);
            painter->setBrush(Qt::NoBrush);
        } else if (closed) {
            painter->drawPolygon(px);
        } else if (px.size() == 1) {
            painter->drawPoint(px[0]);
        } else {
            painter->drawPolyline(px);
        }
    }
    void dot(const QPointF& p) override { painter->drawPoint(pixels.map(p)); }
    void textAt(const Entity& e, const QTransform& t) override
    {
        QStringList lines;
        const QRectF box = textBox(e, &lines);
        // Local frame of the text (drawing units, y up) to pixels.
        QTransform local;
        local.translate(e.points[0].x(), e.points[0].y());
        local.rotate(e.rotation);
        const QTransform m = local * t * pixels;
        const double heightPx = e.height * std::sqrt(std::fabs(m.determinant()));
        if (heightPx < 1.0 || heightPx > 20000.0)
            return;
        QFont f = textFont();
        f.setPixelSize(100);
        const double unit = e.height / (100.0 * capShare());
        const double lineStep = e.height * 5.0 / 3.0 * e.lineSpacing;
        painter->save();
        // Font pixels -> drawing units: x by the width factor, y flipped (fonts run y down).
        QTransform font;
        font.scale(unit * e.xScale, -unit);
        painter->setTransform(font * m);
        painter->setFont(f);
        painter->setPen(Qt::black);
        for (int i = 0; i < lines.size(); ++i) {
            const double baseline = box.bottom() - e.height - lineStep * i; // y up, drawing units
            double x = box.left();
            const double lineWidth = QFontMetricsF(f).horizontalAdvance(lines[i]) * unit * e.xScale;
            if (e.hAlign == 1)
                x = box.left() + (box.width() - lineWidth) / 2;
            else if (e.hAlign == 2)
                x = box.right() - lineWidth;
            painter->drawText(QPointF(x / (unit * e.xScale), -baseline / unit), lines[i]);
        }
        painter->restore();
    }
};
} // namespace

QRectF Drawing::entityExtents() const
{
    Bounds b(*this);
    b.walk(entities, QTransform(), 0);
    return b.any ? b.box : QRectF();
}

QRectF Drawing::extents() const
{
    return headerExtents ? header : entityExtents();
}

QSize rasterSize(const QRectF& extents, int width)
{
    width = std::max(width, RasterizeRules::MinimumPixels);
    double xe = extents.width(), ye = extents.height();
    if (!(xe > 0) && !(ye > 0))
        return QSize(width, width);
    if (!(xe > 0))
        xe = ye; // a vertical drawing only: keep it square
    const double h = width / (xe / ye);
    if (!std::isfinite(h) || h > 2e9)
        return QSize(width, INT_MAX);
    return QSize(width, std::max(1, int(std::lround(h))));
}

QImage render(const Drawing& drawing, QSize size, const QRectF& extents, bool greyscale)
{
    if (size.isEmpty())
        return {};
    QImage img(size, QImage::Format_RGB32);
    if (img.isNull())
        return {};
    img.fill(Qt::white);
    double xe = extents.width(), ye = extents.height();
    if (!(xe > 0))
        xe = ye > 0 ? ye : 1.0;
    // The extents' left edge on pixel 0 and right edge on the last pixel.
    const double s = (size.width() - 1) / xe;
    QTransform toPixels(s, 0, 0, -s, -extents.left() * s, extents.bottom() * s);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black);
        pen.setWidth(1);
        pen.setCosmetic(true);
        p.setPen(pen);
        Painter painter(drawing, s, &p, toPixels);
        painter.walk(drawing.entities, QTransform(), 0);
    }
    if (greyscale)
        return img.convertToFormat(QImage::Format_Grayscale8);
    return img;
}
} // namespace DxfReader
