/*
 * Exercises DXF reading end to end. Dxf::parseDxf turns text into a Drawing, Drawing::extents and
 * Dxf::rasterSize choose the picture size, and Dxf::render draws it; the result is checked by
 * sampling pixels at known drawing coordinates. DxfText writes code/value line pairs so each
 * drawing can be built in code, and sampleDrawing holds one of each entity kind, a nested block
 * and a switched-off layer. Further tests cover damaged input, the reader registry's progress and
 * error reports, and RasterizeRules, which filters typed digits, raises widths below 10 and stores
 * the dialog's choices in Settings.
 */
#include "formats/PictureReaderRegistry.h"
#include "core/Settings.h"
#include "formats/dxf/DxfParser.h"
#include "formats/dxf/DxfRasterizeOptions.h"
#include "formats/dxf/DxfRenderer.h"
#include "TestEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Dxf::Drawing;
using Dxf::RasterizeRules;

namespace {
// Builds a text DXF drawing group by group.
class DxfText {
public:
    // Appends one group in text DXF layout: the integer code on one line, the value on the next.
    // It returns *this so that calls chain.
    DxfText& g(int code, const QString& value)
    {
        text += QString::number(code) + "\n" + value + "\n";
        return *this;
    }
    // Numbers are written in 'g' form with 12 significant digits, so 1e20 stays short and
    // 6.283185307 keeps all its digits.
    DxfText& g(int code, double value) { return g(code, QString::number(value, 'g', 12)); }
    DxfText& header(double x0, double y0, double x1, double y1)
    {
        // Writes $EXTMIN and $EXTMAX as x (10), y (20) and z (30) groups. The result is a complete
        // section, so callers do not wrap it in begin()/end().
        return g(0, "SECTION").g(2, "HEADER").g(9, "$EXTMIN").g(10, x0).g(20, y0).g(30, 0.0)
            .g(9, "$EXTMAX").g(10, x1).g(20, y1).g(30, 0.0).g(0, "ENDSEC");
    }
    DxfText& begin(const char* section) { return g(0, "SECTION").g(2, section); }
    DxfText& end() { return g(0, "ENDSEC"); }
    DxfText& line(double x1, double y1, double x2, double y2)
    {
        // Every LINE goes on layer "0" (code 8), with its start point in codes 10/20 and its end
        // point in codes 11/21.
        return g(0, "LINE").g(8, "0").g(10, x1).g(20, y1).g(11, x2).g(21, y2);
    }
    // The closing 0/EOF pair is added only here, so text can still be edited before it is
    // finished, as sampleDrawing does.
    QByteArray bytes() const { return (text + "0\nEOF\n").toLatin1(); }
    QString text;
};

// Returns true if any pixel in the (2r+1)-square around the rounded point has grey below 128,
// which tolerates a pixel of rounding or anti-aliasing. Neighbours that fall off the image are
// skipped, not clamped.
bool darkNear(const QImage& img, double x, double y, int r = 1)
{
    const int cx = int(std::lround(x)), cy = int(std::lround(y));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int px = cx + dx, py = cy + dy;
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && qGray(img.pixel(px, py)) < 128)
                return true;
        }
    return false;
}

// Drawing units to pixels for extents 0..100 x 0..50 at 201 pixels: 2 per unit.
QPointF px(double x, double y)
{
    // Drawing y grows upward and image rows grow downward, hence the flip: (20,10) maps to pixel
    // (40,80).
    return QPointF(x * 2.0, (50.0 - y) * 2.0);
}

QByteArray sampleDrawing()
{
    DxfText d;
    d.header(0, 0, 100, 50);
    d.begin("BLOCKS");
    // Block C: a short upright line. Block B: a flat line and C inside it.
    d.g(0, "BLOCK").g(8, "0").g(2, "C").g(70, 0).g(10, 0.0).g(20, 0.0).g(30, 0.0).g(3, "C");
    d.line(0, 0, 0, 5);
    d.g(0, "ENDBLK").g(8, "0");
    // Block B's base point is (1,0), so its line from (1,0) to (6,0) starts exactly at the point
    // where B is inserted.
    d.g(0, "BLOCK").g(8, "0").g(2, "B").g(70, 0).g(10, 1.0).g(20, 0.0).g(30, 0.0).g(3, "B");
    d.line(1, 0, 6, 0);
    // C is inserted inside B at B's own base point, so C's line passes through both inserts'
    // transforms.
    d.g(0, "INSERT").g(8, "0").g(2, "C").g(10, 1.0).g(20, 0.0);
    d.g(0, "ENDBLK").g(8, "0");
    d.end();
    d.begin("ENTITIES");
    d.line(10, 10, 30, 10);
    d.g(0, "CIRCLE").g(8, "0").g(10, 50.0).g(20, 25.0).g(40, 10.0);
    // The angles 0 to 180 run counterclockwise and give the upper half, so the spot below the
    // centre must stay light.
    d.g(0, "ARC").g(8, "0").g(10, 80.0).g(20, 25.0).g(40, 8.0).g(50, 0.0).g(51, 180.0);
    // A half circle below the chord from (10,40) to (30,40).
    d.g(0, "LWPOLYLINE").g(8, "0").g(90, 2).g(70, 0).g(10, 10.0).g(20, 40.0).g(42, 1.0).g(10, 30.0).g(20, 40.0);
    // Old-style closed square with vertices.
    d.g(0, "POLYLINE").g(8, "0").g(66, 1).g(70, 1).g(10, 0.0).g(20, 0.0);
    // Four vertices with the closed flag (70 = 1), and the first point is not repeated. The edge
    // from (60,15) back to (60,5) exists only if the flag is honoured, and the spot at (60,10)
    // checks it.
    for (auto [x, y] : {std::pair{60.0, 5.0}, {70.0, 5.0}, {70.0, 15.0}, {60.0, 15.0}})
        d.g(0, "VERTEX").g(8, "0").g(10, x).g(20, y);
    d.g(0, "SEQEND").g(8, "0");
    // B at (85,5), twice the size, turned a quarter.
    d.g(0, "INSERT").g(8, "0").g(2, "B").g(10, 85.0).g(20, 5.0).g(41, 2.0).g(42, 2.0).g(50, 90.0);
    // The corners follow DXF order, with the third and fourth swapped relative to the outline. The
    // spot at the centre checks that the square is filled.
    d.g(0, "SOLID").g(8, "0").g(10, 40.0).g(20, 40.0).g(11, 45.0).g(21, 40.0).g(12, 40.0).g(22, 45.0).g(13, 45.0).g(23, 45.0);
    d.g(0, "POINT").g(8, "0").g(10, 95.0).g(20, 45.0);
    // The major-axis end (6,0) is relative to the centre, and ratio 0.5 gives a minor semi-axis of
    // 3, so the curve passes (36,25) and (30,28). Parameters from 0 to about 2π make it a full
    // ellipse.
    d.g(0, "ELLIPSE").g(8, "0").g(100, "AcDbEntity").g(100, "AcDbEllipse").g(10, 30.0).g(20, 25.0).g(11, 6.0).g(21, 0.0)
        .g(40, 0.5).g(41, 0.0).g(42, 6.283185307);
    // Degree 2 (71), 6 knots (72), 3 control points (73) and no fit points (74). Knots 0,0,0,1,1,1
    // make it one quadratic Bézier from (50,42) to (60,42); at its middle it reaches 0.25·42 +
    // 0.5·48 + 0.25·42 = 45, below the control point at 48.
    d.g(0, "SPLINE").g(8, "0").g(100, "AcDbEntity").g(100, "AcDbSpline").g(70, 8).g(71, 2).g(72, 6).g(73, 3).g(74, 0);
    for (double k : {0, 0, 0, 1, 1, 1})
        d.g(40, k);
    for (auto [x, y] : {std::pair{50.0, 42.0}, {55.0, 48.0}, {60.0, 42.0}})
        d.g(10, x).g(20, y).g(30, 0.0);
    // Text of height 5 at (5,20). It is checked below by counting dark pixels in a box, not by
    // spots.
    d.g(0, "TEXT").g(8, "0").g(10, 5.0).g(20, 20.0).g(40, 5.0).g(1, "MM");
    d.g(0, "HATCH").g(8, "0").g(2, "SOLID").g(91, 1); // not drawn, not fatal
    d.g(0, "LINE").g(8, "Hidden").g(10, 0.0).g(20, 48.0).g(11, 100.0).g(21, 48.0);
    d.end();
    QString t = d.text;
    // The layer "Hidden" is switched off (negative colour).
    const QString tables = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nHidden\n70\n0\n62\n-7\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n";
    // The table is spliced in before BLOCKS because DxfText can only append. The search string is
    // the exact text that begin("BLOCKS") writes.
    t.insert(t.indexOf("0\nSECTION\n2\nBLOCKS"), tables);
    return (t + "0\nEOF\n").toLatin1();
}

TEST(Dxf, EntitiesAreDrawnWhereTheyBelong)
{
    Drawing drawing;
    QString error;
    ASSERT_TRUE(Dxf::parseDxf(sampleDrawing(), &drawing, &error)) << error.toStdString();
    const QRectF ext = drawing.extents();
    // These extents come from the header's $EXTMIN/$EXTMAX, not from the entities.
    EXPECT_EQ(ext, QRectF(0, 0, 100, 50));
    // The height follows the aspect ratio: 201 × 50/100 = 100.5, expected as 101 rows.
    const QSize size = Dxf::rasterSize(ext, 201);
    ASSERT_EQ(size, QSize(201, 101));
    // The last argument, false, asks for colour output; greyscale output is tested separately.
    const QImage img = Dxf::render(drawing, size, ext, false);
    ASSERT_EQ(img.size(), size);

    struct Spot {
        const char* what;
        double x, y;
        bool dark;
    };
    // Most dark spots are paired with a nearby spot that must stay light, so a misplaced or
    // oversized entity fails one of the pair.
    const Spot spots[] = {
        {"line middle", 20, 10, true},
        {"below the line", 20, 13, false},
        {"circle right", 60, 25, true},
        {"circle top", 50, 35, true},
        {"circle centre", 50, 25, false},
        {"arc top", 80, 33, true},
        {"arc's missing bottom", 80, 17, false},
        {"bulge bottom", 20, 30, true},
        {"above the bulge chord", 20, 45, false},
        {"closing edge of the square", 60, 10, true},
        {"inside the square", 65, 10, false},
        {"block line turned upright", 85, 12, true},
        {"where the unturned block line would be", 92, 5.5, false},
        {"nested block line", 79, 5, true},
        {"solid inside", 42.5, 42.5, true},
        {"point", 95, 45, true},
        {"ellipse end of major axis", 36, 25, true},
        {"ellipse end of minor axis", 30, 28, true},
        {"ellipse centre", 30, 25, false},
        {"spline middle", 55, 45, true},
        {"spline's middle control point", 55, 48, false},
        {"line on a switched-off layer", 50, 48, false},
    };
    for (const Spot& s : spots) {
        const QPointF p = px(s.x, s.y);
        EXPECT_EQ(darkNear(img, p.x(), p.y()), s.dark) << s.what;
    }
    // The text: dark pixels inside its box, near the insertion point.
    int dark = 0;
    // Rows 50 to 60 and columns 10 to 30 cover the 10x5-unit area above and to the right of the
    // text's insertion point.
    for (int y = int(px(0, 25).y()); y <= int(px(0, 20).y()); ++y)
        for (int x = int(px(5, 0).x()); x <= int(px(15, 0).x()); ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    // More than 10 dark pixels shows only that glyphs were drawn, not which glyphs.
    EXPECT_GT(dark, 10);
}

TEST(Dxf, GreyscaleGivesAGreyPicture)
{
    Drawing drawing;
    QString error;
    ASSERT_TRUE(Dxf::parseDxf(sampleDrawing(), &drawing, &error));
    // Passing true selects greyscale, expected as an 8-bit grey picture in which the line still
    // shows dark.
    const QImage grey = Dxf::render(drawing, QSize(201, 101), drawing.extents(), true);
    EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
    const QPointF p = px(20, 10);
    EXPECT_TRUE(darkNear(grey, p.x(), p.y()));
}

TEST(Dxf, SizeFollowsTheExtents)
{
    struct Case {
        QRectF extents;
        int width;
        QSize expected;
    };
    // Worked example: (-20,5,10,40) at width 100 is 10 pixels per unit, so its height is 400;
    // 300x100 at width 1000 gives 333.3, expected as 333.
    const Case cases[] = {
        {QRectF(0, 0, 100, 50), 3000, QSize(3000, 1500)},
        {QRectF(-20, 5, 10, 40), 100, QSize(100, 400)},
        {QRectF(0, 0, 300, 100), 1000, QSize(1000, 333)},
        {QRectF(0, 0, 100, 50), 5, QSize(10, 5)},       // the 10-pixel minimum
        {QRectF(0, 0, 100, 0), 500, QSize(500, 1)},     // a flat drawing keeps one row
        {QRectF(0, 0, 0, 80), 500, QSize(500, 500)},    // an upright line alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dxf::rasterSize(c.extents, c.width), c.expected) << c.width;
}

TEST(Dxf, ExtentsFromTheHeaderOrElseFromTheEntities)
{
    Drawing d;
    QString error;
    DxfText withHeader;
    // The header box wins even though the only line lies well inside it: (-10,-10) to (200,100)
    // gives a width of 210 and a height of 110.
    withHeader.header(-10, -10, 200, 100).begin("ENTITIES").line(0, 0, 50, 20).end();
    ASSERT_TRUE(Dxf::parseDxf(withHeader.bytes(), &d, &error));
    EXPECT_EQ(d.extents(), QRectF(-10, -10, 210, 110));

    DxfText without;
    // Without a header the box is the union of the entities. The line spans 0..50 by 0..20 and the
    // circle spans 55..65 by 5..15, so right is 65 and bottom is 20.
    without.begin("ENTITIES").line(0, 0, 50, 20).g(0, "CIRCLE").g(8, "0").g(10, 60.0).g(20, 10.0).g(40, 5.0).end();
    ASSERT_TRUE(Dxf::parseDxf(without.bytes(), &d, &error));
    const QRectF e = d.extents();
    EXPECT_NEAR(e.left(), 0, 1e-9);
    EXPECT_NEAR(e.top(), 0, 1e-9);
    EXPECT_NEAR(e.right(), 65, 1e-6);
    EXPECT_NEAR(e.bottom(), 20, 1e-6);

    // Unset header extents (the 1e20 placeholders) are ignored.
    DxfText placeholder;
    // A minimum of 1e20 and a maximum of -1e20 form an inverted box. The expected result is the
    // line's own box.
    placeholder.header(1e20, 1e20, -1e20, -1e20).begin("ENTITIES").line(0, 0, 50, 20).end();
    ASSERT_TRUE(Dxf::parseDxf(placeholder.bytes(), &d, &error));
    EXPECT_EQ(d.extents(), QRectF(0, 0, 50, 20));
}

// Damaged and hostile files end in a message or a picture, never a crash or a hang.
TEST(Dxf, BrokenDrawingsAreHandled)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool parses;
    };
    DxfText bigCount;
    // A count of two billion with a single vertex present is expected to parse and render without
    // trouble.
    bigCount.begin("ENTITIES").g(0, "LWPOLYLINE").g(8, "0").g(90, 2000000000).g(42, 1.0).g(10, 1.0).g(20, 2.0).end();
    DxfText bulgeFirst;
    bulgeFirst.begin("ENTITIES").g(0, "LWPOLYLINE").g(8, "0").g(42, 0.5).g(10, 1.0).g(20, 2.0).g(10, 3.0).g(20, 2.0).end();
    DxfText splineCounts;
    // The counts are negative (72), far too large (73) and inconsistent with the groups that
    // follow, and the degree disagrees with the knot and point data.
    splineCounts.begin("ENTITIES").g(0, "SPLINE").g(8, "0").g(71, 3).g(72, -5).g(73, 99999).g(74, 7).g(41, 2.0).g(40, 1.0)
        .g(10, 1.0).g(20, 1.0).g(10, 5.0).g(20, 5.0).end();
    DxfText selfInsert;
    // Block A contains an INSERT of itself with 1000 columns and 1000 rows (codes 70 and 71) at
    // spacing 1 (44, 45), and the entity section inserts A once. A picture is still expected.
    selfInsert.begin("BLOCKS").g(0, "BLOCK").g(8, "0").g(2, "A").g(10, 0.0).g(20, 0.0).line(0, 0, 1, 1)
        .g(0, "INSERT").g(8, "0").g(2, "A").g(10, 1.0).g(20, 0.0).g(70, 1000).g(71, 1000).g(44, 1.0).g(45, 1.0)
        .g(0, "ENDBLK").end().begin("ENTITIES").g(0, "INSERT").g(8, "0").g(2, "A").g(10, 0.0).g(20, 0.0).end();
    DxfText notNumbers;
    // Unparsable coordinates, "nan" and an "inf" radius come before a valid line, and parsing must
    // still succeed.
    notNumbers.begin("ENTITIES").g(0, "CIRCLE").g(8, "0").g(10, "abc").g(20, "nan").g(40, "inf").line(0, 0, 10, 10).end();
    DxfText longLine;
    longLine.begin("ENTITIES").g(0, "TEXT").g(8, "0").g(10, 0.0).g(20, 0.0).g(40, 1.0).g(1, QString(5000, 'W'))
        .line(0, 0, 10, 10).end();
    const QByteArray good = sampleDrawing();
    // The first four cases are not text DXF and must fail with a message. The rest are damaged but
    // readable and must give a non-null picture.
    const Case cases[] = {
        {"empty", QByteArray(), false},
        {"prose", QByteArray("Dear reader,\nthis is a letter.\n"), false},
        {"binary", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(100, '\x01'), false},
        {"code is not a number", QByteArray("0\nSECTION\n2\nENTITIES\nxx\nLINE\n"), false},
        {"cut in the middle", good.left(good.size() / 2), true},
        {"huge vertex count", bigCount.bytes(), true},
        {"bulge before the first vertex", bulgeFirst.bytes(), true},
        {"spline counts that lie", splineCounts.bytes(), true},
        {"block inserting itself in a big array", selfInsert.bytes(), true},
        {"numbers that are not numbers", notNumbers.bytes(), true},
        {"a value longer than a line buffer", longLine.bytes(), true},
    };
    for (const Case& c : cases) {
        Drawing d;
        QString error;
        const bool ok = Dxf::parseDxf(c.bytes, &d, &error);
        EXPECT_EQ(ok, c.parses) << c.what;
        if (!ok) {
            EXPECT_FALSE(error.isEmpty()) << c.what;
            continue;
        }
        const QRectF ext = d.extents();
        // Each drawing is rendered 100 pixels wide using its own extents, whatever those turned
        // out to be.
        const QImage img = Dxf::render(d, Dxf::rasterSize(ext, 100), ext, false);
        EXPECT_FALSE(img.isNull()) << c.what;
    }
}

TEST(Dxf, ReaderReportsProgressAndErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.dxf");
    const QByteArray bytes = sampleDrawing();
    ASSERT_TRUE(TestEnv::writeFile(path, bytes));
    std::vector<std::pair<qint64, qint64>> calls;
    ReadOptions o;
    o.dxfWidth = 201;
    o.progress = [&](qint64 total, qint64 done) { calls.emplace_back(total, done); };
    // The file goes through the standard registry, which is expected to choose the reader named
    // "dxf" and to use o.dxfWidth as the picture width.
    const ReadResult r = PictureReaderRegistry::standard().read(path, o);
    ASSERT_EQ(r.kind, ReadResult::Picture) << r.errorMessage.toStdString();
    EXPECT_EQ(r.reader, "dxf");
    EXPECT_EQ(r.image.size(), QSize(201, 101));
    ASSERT_GE(calls.size(), 2u);
    // Progress is reported against the file's byte count, starts at 0 and ends at the full size,
    // and done never decreases in between.
    EXPECT_EQ(calls.front(), std::make_pair(qint64(bytes.size()), qint64(0)));
    EXPECT_EQ(calls.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_GE(calls[i].second, calls[i - 1].second);

    const QString bad = dir.filePath("bad.dxf");
    ASSERT_TRUE(TestEnv::writeFile(bad, "not a drawing\n"));
    const ReadResult e = PictureReaderRegistry::standard().read(bad, o);
    EXPECT_EQ(e.kind, ReadResult::Error);
    // The message must begin with a fixed first line that quotes only the file name, not the full
    // path.
    EXPECT_TRUE(e.errorMessage.startsWith("Mosarq cannot open \"bad.dxf\".\n")) << e.errorMessage.toStdString();

    // A width whose height cannot be held is refused, not attempted.
    const QString tall = dir.filePath("tall.dxf");
    DxfText t;
    t.begin("ENTITIES").line(0, 0, 0.001, 1000).end();
    ASSERT_TRUE(TestEnv::writeFile(tall, t.bytes()));
    o.dxfWidth = 90000;
    const ReadResult big = PictureReaderRegistry::standard().read(tall, o);
    EXPECT_EQ(big.failure, OpenFailure::Reason::TooLarge);
    EXPECT_EQ(big.pictureSize.width(), 90000);
}

TEST(RasterizeRules, KeysAndTheMinimum)
{
    struct Key {
        int key;
        const char* text;
        bool accepted;
    };
    // Only digits and Backspace are accepted, so the field holds a non-negative whole number.
    // Letters, minus, period and space are refused.
    const Key keys[] = {
        {Qt::Key_0, "0", true}, {Qt::Key_7, "7", true}, {Qt::Key_Backspace, "\b", true},
        {Qt::Key_A, "a", false}, {Qt::Key_Minus, "-", false}, {Qt::Key_Period, ".", false}, {Qt::Key_Space, " ", false},
    };
    for (const Key& k : keys)
        EXPECT_EQ(RasterizeRules::acceptsKey(k.key, k.text), k.accepted) << k.text;

    struct Fix {
        const char* typed;
        const char* after;
    };
    // On focus loss, values under 10 become "10", including the empty text and the leading-zero
    // "009". Values of 10 and above stay as typed.
    const Fix fixes[] = {{"5", "10"}, {"9", "10"}, {"0", "10"}, {"", "10"}, {"009", "10"},
                         {"10", "10"}, {"11", "11"}, {"3000", "3000"}, {"99999", "99999"}};
    for (const Fix& f : fixes)
        EXPECT_EQ(RasterizeRules::fixOnFocusLoss(f.typed), QString(f.after)) << f.typed;
}

TEST(RasterizeRules, SettingsAreReadAndWritten)
{
    QFile::remove(Settings::filePath()); // a private home per test run
    Settings::reload();
    // With nothing stored, load() gives 3000 by 3000 in colour, with cancelled set.
    const Dxf::RasterizeResult fresh = RasterizeRules::load();
    EXPECT_EQ(fresh.widthText, "3000");
    EXPECT_EQ(fresh.heightText, "3000");
    EXPECT_FALSE(fresh.greyscale);
    EXPECT_TRUE(fresh.cancelled);

    // accept applies the same minimum, so "5" is stored as "10". It stores the height text as
    // given and writes greyscale as "1".
    const Dxf::RasterizeResult ok = RasterizeRules::accept("5", "1200", true);
    EXPECT_FALSE(ok.cancelled);
    EXPECT_EQ(ok.width(), 10);
    EXPECT_EQ(Settings::read("Settings", "VectorWidth"), "10");
    EXPECT_EQ(Settings::read("Settings", "VectorHeight"), "1200");
    EXPECT_EQ(Settings::read("Settings", "VectorGreyscale"), "1");
    // A fresh load returns what accept wrote.
    const Dxf::RasterizeResult again = RasterizeRules::load();
    EXPECT_EQ(again.widthText, "10");
    EXPECT_TRUE(again.greyscale);
}
} // namespace
