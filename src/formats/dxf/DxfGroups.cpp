/*
 * Turns the text of a DXF file into code and value pairs and writes a trimmed copy for dxflib to
 * read next. GroupTokenizer reads two lines per pair, a code and then a value. The caller gathers
 * the pairs into records, each beginning at a group 0, and passes them to RecordFilter::record.
 * The filter tracks the current section in m_section and writes only the header extents, the table
 * and layer records, and the drawn entity kinds. It rebuilds the records whose counts dxflib
 * relies on, and every write goes through emitGroup, which keeps one value per line.
 */
#include "formats/dxf/DxfGroups.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace Dxf {

namespace {
std::string trimmed(const std::string& s)
{
    // Both ends are cut with isspace; the cast to unsigned char keeps bytes above 127 valid input
    // for it.
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}
} // namespace

std::string upperTrimmed(std::string s)
{
    s = trimmed(s);
    for (char& ch : s)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// ---------------------------------------------------------------- tokenizer

int GroupTokenizer::next(Group* g)
{
    std::string codeLine;
    do {
        if (!line(&codeLine))
            return 0;
    } while (trimmed(codeLine).empty() && m_pos < m_bytes.size());
    const std::string c = trimmed(codeLine);
    if (c.empty())
        return 0;
    char* end = nullptr;
    const long code = std::strtol(c.c_str(), &end, 10);
    // Anything after the digits, as in "10x", gives -1, which marks the file as not text DXF.
    if (!end || *end != '\0')
        return -1;
    std::string value;
    // A code line with no value line after it, at the end of the data, gets an empty value.
    if (!line(&value))
        value.clear();
    // Values are kept short: the parser behind works with bounded lines.
    if (value.size() > 1000)
        value.resize(1000);
    // Clamping keeps the long within int range; emitGroup later drops codes this far out.
    g->code = int(std::clamp<long>(code, -1000000, 1000000));
    g->value = std::move(value);
    return 1;
}

// Reads up to the next '\n' and drops one '\r' before it, so files with CR LF and with LF line
// ends read alike. The last line may lack its '\n'.
bool GroupTokenizer::line(std::string* out)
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
    // Moves past the '\n', or to the end of the data when there was none.
    m_pos = e < n ? e + 1 : n;
    return true;
}

// ---------------------------------------------------------------- filter

void RecordFilter::record(const std::vector<Group>& rec)
{
    // The first call, made before any group 0, gets an empty record.
    if (rec.empty())
        return;
    const std::string type = upperTrimmed(rec[0].value);
    if (type == "SECTION") {
        sectionStart(rec);
        return;
    }
    if (type == "ENDSEC") {
        // An ENDSEC is written only for a section that was written, so the copy never holds an
        // ENDSEC without its SECTION.
        if (!m_section.empty())
            emitGroup(0, "ENDSEC");
        m_section.clear();
        return;
    }
    // Records in any other section are dropped, and so are HEADER records after its first one.
    if (m_section == "TABLES")
        tableRecord(type, rec);
    else if (m_section == "BLOCKS" || m_section == "ENTITIES")
        entity(type, rec);
}

void RecordFilter::sectionStart(const std::vector<Group>& rec)
{
    std::string name;
    for (const Group& g : rec)
        if (g.code == 2) {
            name = upperTrimmed(g.value);
            break;
        }
    // Sections other than these four, together with all their records, are left out of the copy.
    m_section = (name == "HEADER" || name == "TABLES" || name == "BLOCKS" || name == "ENTITIES") ? name : "";
    if (m_section.empty())
        return;
    emitGroup(0, "SECTION");
    emitGroup(2, name);
    // The header's variables all follow the SECTION group with no group 0 between them, so they
    // belong to this same record.
    if (m_section == "HEADER")
        header(rec);
}

void RecordFilter::tableRecord(const std::string& type, const std::vector<Group>& rec)
{
    // A table keeps only its type and name; its other groups, counts among them, are not copied.
    // Table entries other than layers are dropped.
    if (type == "TABLE" || type == "ENDTAB") {
        emitGroup(0, type);
        for (const Group& g : rec)
            if (g.code == 2)
                emitGroup(2, g.value);
    } else if (type == "LAYER") {
        plain(rec);
    }
}

void RecordFilter::entity(const std::string& type, const std::vector<Group>& rec)
{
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
        dimension(rec);
    }
}

// A dimension's picture is an anonymous block in world coordinates.
void RecordFilter::dimension(const std::vector<Group>& rec)
{
    // The layer defaults to "0" when the record names none, and a dimension with no block name is
    // dropped.
    std::string block, layer = "0";
    for (const Group& g : rec) {
        if (g.code == 2)
            block = g.value;
        else if (g.code == 8)
            layer = g.value;
    }
    if (block.empty())
        return;
    // Written with only a position, at 0,0, because the block already sits where it is drawn.
    emitGroup(0, "INSERT");
    emitGroup(8, layer);
    emitGroup(2, block);
    emitGroup(10, "0");
    emitGroup(20, "0");
    emitGroup(30, "0");
}

void RecordFilter::emitGroup(int code, const std::string& value)
{
    // Codes outside 0..1071 are not written, and that includes codes that next() clamped.
    if (code < 0 || code > 1071)
        return;
    m_out->append(std::to_string(code));
    m_out->push_back('\n');
    // One value per line: a line break inside would shift every later pair.
    for (char ch : value)
        m_out->push_back(ch == '\n' || ch == '\r' ? ' ' : ch);
    m_out->push_back('\n');
}

void RecordFilter::plain(const std::vector<Group>& rec)
{
    // The type is written trimmed and in upper case; the other groups are copied in their order.
    emitGroup(0, upperTrimmed(rec[0].value));
    for (size_t i = 1; i < rec.size(); ++i)
        emitGroup(rec[i].code, rec[i].value);
}

void RecordFilter::header(const std::vector<Group>& rec)
{
    // keep stays set until the next group 9, so the coordinates of $EXTMIN and $EXTMAX pass and
    // those of every other variable do not.
    bool keep = false;
    for (size_t i = 1; i < rec.size(); ++i) {
        const Group& g = rec[i];
        if (g.code == 9) {
            const std::string var = upperTrimmed(g.value);
            keep = var == "$EXTMIN" || var == "$EXTMAX";
            if (keep)
                emitGroup(9, var);
        } else if (keep && (g.code == 10 || g.code == 20 || g.code == 30)) {
            emitGroup(g.code, g.value);
        }
    }
}

void RecordFilter::lwPolyline(const std::vector<Group>& rec)
{
    struct V { std::string x = "0", y = "0", bulge; };
    std::vector<V> vs;
    emitGroup(0, "LWPOLYLINE");
    for (size_t i = 1; i < rec.size(); ++i) {
        const Group& g = rec[i];
        switch (g.code) {
        // Each group 10 starts a vertex, and a 20 or 42 before any 10 is dropped. Groups that are
        // not vertex data are written first, ahead of the vertex list.
        case 10: vs.push_back(V{g.value, "0", ""}); break;
        case 20: if (!vs.empty()) vs.back().y = g.value; break;
        case 42: if (!vs.empty()) vs.back().bulge = g.value; break;
        case 90: case 30: case 40: case 41: case 91: break;
        default: emitGroup(g.code, g.value); break;
        }
    }
    // The count comes from the vertices found. A record that claims 90 = 5 but has two 10 groups
    // comes out with 90 = 2.
    emitGroup(90, std::to_string(vs.size()));
    for (const V& v : vs) {
        emitGroup(10, v.x);
        emitGroup(20, v.y);
        if (!v.bulge.empty())
            emitGroup(42, v.bulge);
    }
}

void RecordFilter::spline(const std::vector<Group>& rec)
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
    // The three counts are rewritten from the lists, so dxflib's arrays match the groups that
    // follow.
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
    // Weights are written only when there is one per control point; otherwise none are written.
    if (weights.size() == ctrl.size())
        for (const std::string& w : weights)
            emitGroup(41, w);
    for (const P& p : fit) {
        emitGroup(11, p.x);
        emitGroup(21, p.y);
        emitGroup(31, "0");
    }
}
} // namespace Dxf
