#include "formats/PictureReader.h"
#include "core/Settings.h"
#include "formats/dxf/DxfReader.h"
#include "TestEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using DxfReader::Drawing;
using DxfReader::RasterizeRules;

namespace {
// Builds a text DXF drawing group by group.
class Dxf {
public:
    Dxf& G(int code, const QString& value)
    {
        text += QString::number(code) + "\n" + value + "\n";
        return *this;
    }
    Dxf& G(int code, double value) { return G(code, QString::number(value, 'g', 12)); }
    Dxf& Header(double x0, double y0, double x1, double y1)
    {
        return G(0, "SECTION").G(2, "HEADER").G(9, "$EXTMIN").G(10, x0).G(20, y0).G(30, 0.0)
            .G(9, "$EXTMAX").G(10, x1).G(20, y1).G(30, 0.0).G(0, "ENDSEC");
    }
    Dxf& Begin(const char* section) { return G(0, "SECTION").G(2, section); }
    Dxf& End() { return G(0, "ENDSEC"); }
    Dxf& Line(double x1, double y1, double x2, double y2)
    {
        return G(0, "LINE").G(8, "0").G(10, x1).G(20, y1).G(11, x2).G(21, y2);
    }
    QByteArray Bytes() const { return (text + "0\nEOF\n").toLatin1(); }
    QString text;
};

bool DarkNear(const QImage& img, double x, double y, int r = 1)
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
QPointF Px(double x, double y)
{
    return QPointF(x * 2.0, (50.0 - y) * 2.0);
}

QByteArray SampleDrawing()
{
    Dxf d;
    d.Header(0, 0, 100, 50);
    d.Begin("BLOCKS");
    // Block C: a short upright line. Block B: a flat line and C inside it.
    d.G(0, "BLOCK").G(8, "0").G(2, "C").G(70, 0).G(10, 0.0).G(20, 0.0).G(30, 0.0).G(3, "C");
    d.Line(0, 0, 0, 5);
    d.G(0, "ENDBLK").G(8, "0");
    d.G(0, "BLOCK").G(8, "0").G(2, "B").G(70, 0).G(10, 1.0).G(20, 0.0).G(30, 0.0).G(3, "B");
    d.Line(1, 0, 6, 0);
    d.G(0, "INSERT").G(8, "0").G(2, "C").G(10, 1.0).G(20, 0.0);
    d.G(0, "ENDBLK").G(8, "0");
    d.End();
    d.Begin("ENTITIES");
    d.Line(10, 10, 30, 10);
    d.G(0, "CIRCLE").G(8, "0").G(10, 50.0).G(20, 25.0).G(40, 10.0);
    d.G(0, "ARC").G(8, "0").G(10, 80.0).G(20, 25.0).G(40, 8.0).G(50, 0.0).G(51, 180.0);
    // A half circle below the chord from (10,40) to (30,40).
    d.G(0, "LWPOLYLINE").G(8, "0").G(90, 2).G(70, 0).G(10, 10.0).G(20, 40.0).G(42, 1.0).G(10, 30.0).G(20, 40.0);
    // Old-style closed square with vertices.
    d.G(0, "POLYLINE").G(8, "0").G(66, 1).G(70, 1).G(10, 0.0).G(20, 0.0);
    for (auto [x, y] : {std::pair{60.0, 5.0}, {70.0, 5.0}, {70.0, 15.0}, {60.0, 15.0}})
        d.G(0, "VERTEX").G(8, "0").G(10, x).G(20, y);
    d.G(0, "SEQEND").G(8, "0");
    // B at (85,5), twice the size, turned a quarter.
    d.G(0, "INSERT").G(8, "0").G(2, "B").G(10, 85.0).G(20, 5.0).G(41, 2.0).G(42, 2.0).G(50, 90.0);
    d.G(0, "SOLID").G(8, "0").G(10, 40.0).G(20, 40.0).G(11, 45.0).G(21, 40.0).G(12, 40.0).G(22, 45.0).G(13, 45.0).G(23, 45.0);
    d.G(0, "POINT").G(8, "0").G(10, 95.0).G(20, 45.0);
    d.G(0, "ELLIPSE").G(8, "0").G(100, "AcDbEntity").G(100, "AcDbEllipse").G(10, 30.0).G(20, 25.0).G(11, 6.0).G(21, 0.0)
        .G(40, 0.5).G(41, 0.0).G(42, 6.283185307);
    d.G(0, "SPLINE").G(8, "0").G(100, "AcDbEntity").G(100, "AcDbSpline").G(70, 8).G(71, 2).G(72, 6).G(73, 3).G(74, 0);
    for (double k : {0, 0, 0, 1, 1, 1})
        d.G(40, k);
    for (auto [x, y] : {std::pair{50.0, 42.0}, {55.0, 48.0}, {60.0, 42.0}})
        d.G(10, x).G(20, y).G(30, 0.0);
    d.G(0, "TEXT").G(8, "0").G(10, 5.0).G(20, 20.0).G(40, 5.0).G(1, "MM");
    d.G(0, "HATCH").G(8, "0").G(2, "SOLID").G(91, 1); // not drawn, not fatal
    d.G(0, "LINE").G(8, "Hidden").G(10, 0.0).G(20, 48.0).G(11, 100.0).G(21, 48.0);
    d.End();
    QString t = d.text;
    // The layer "Hidden" is switched off (negative colour).
    const QString tables = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nHidden\n70\n0\n62\n-7\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n";
    t.insert(t.indexOf("0\nSECTION\n2\nBLOCKS"), tables);
    return (t + "0\nEOF\n").toLatin1();
}

TEST(Dxf, EntitiesAreDrawnWhereTheyBelong)
{
    Drawing drawing;
    QString error;
    ASSERT_TRUE(DxfReader::ParseDxf(SampleDrawing(), &drawing, &error)) << error.toStdString();
    const QRectF ext = drawing.Extents();
    EXPECT_EQ(ext, QRectF(0, 0, 100, 50));
    const QSize size = DxfReader::RasterSize(ext, 201);
    ASSERT_EQ(size, QSize(201, 101));
    const QImage img = DxfReader::Render(drawing, size, ext, false);
    ASSERT_EQ(img.size(), size);

    struct Spot {
        const char* what;
        double x, y;
        bool dark;
    };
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
        const QPointF p = Px(s.x, s.y);
        EXPECT_EQ(DarkNear(img, p.x(), p.y()), s.dark) << s.what;
    }
    // The text: dark pixels inside its box, near the insertion point.
    int dark = 0;
    for (int y = int(Px(0, 25).y()); y <= int(Px(0, 20).y()); ++y)
        for (int x = int(Px(5, 0).x()); x <= int(Px(15, 0).x()); ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);
}

TEST(Dxf, GreyscaleGivesAGreyPicture)
{
    Drawing drawing;
    QString error;
    ASSERT_TRUE(DxfReader::ParseDxf(SampleDrawing(), &drawing, &error));
    const QImage grey = DxfReader::Render(drawing, QSize(201, 101), drawing.Extents(), true);
    EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
    const QPointF p = Px(20, 10);
    EXPECT_TRUE(DarkNear(grey, p.x(), p.y()));
}

TEST(Dxf, SizeFollowsTheExtents)
{
    struct Case {
        QRectF extents;
        int width;
        QSize expected;
    };
    const Case cases[] = {
        {QRectF(0, 0, 100, 50), 3000, QSize(3000, 1500)},
        {QRectF(-20, 5, 10, 40), 100, QSize(100, 400)},
        {QRectF(0, 0, 300, 100), 1000, QSize(1000, 333)},
        {QRectF(0, 0, 100, 50), 5, QSize(10, 5)},       // the 10-pixel minimum
        {QRectF(0, 0, 100, 0), 500, QSize(500, 1)},     // a flat drawing keeps one row
        {QRectF(0, 0, 0, 80), 500, QSize(500, 500)},    // an upright line alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(DxfReader::RasterSize(c.extents, c.width), c.expected) << c.width;
}

TEST(Dxf, ExtentsFromTheHeaderOrElseFromTheEntities)
{
    Drawing d;
    QString error;
    Dxf withHeader;
    withHeader.Header(-10, -10, 200, 100).Begin("ENTITIES").Line(0, 0, 50, 20).End();
    ASSERT_TRUE(DxfReader::ParseDxf(withHeader.Bytes(), &d, &error));
    EXPECT_EQ(d.Extents(), QRectF(-10, -10, 210, 110));

    Dxf without;
    without.Begin("ENTITIES").Line(0, 0, 50, 20).G(0, "CIRCLE").G(8, "0").G(10, 60.0).G(20, 10.0).G(40, 5.0).End();
    ASSERT_TRUE(DxfReader::ParseDxf(without.Bytes(), &d, &error));
    const QRectF e = d.Extents();
    EXPECT_NEAR(e.left(), 0, 1e-9);
    EXPECT_NEAR(e.top(), 0, 1e-9);
    EXPECT_NEAR(e.right(), 65, 1e-6);
    EXPECT_NEAR(e.bottom(), 20, 1e-6);

    // Unset header extents (the 1e20 placeholders) are ignored.
    Dxf placeholder;
    placeholder.Header(1e20, 1e20, -1e20, -1e20).Begin("ENTITIES").Line(0, 0, 50, 20).End();
    ASSERT_TRUE(DxfReader::ParseDxf(placeholder.Bytes(), &d, &error));
    EXPECT_EQ(d.Extents(), QRectF(0, 0, 50, 20));
}

// Damaged and hostile files end in a message or a picture, never a crash or a hang.
TEST(Dxf, BrokenDrawingsAreHandled)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool parses;
    };
    Dxf bigCount;
    bigCount.Begin("ENTITIES").G(0, "LWPOLYLINE").G(8, "0").G(90, 2000000000).G(42, 1.0).G(10, 1.0).G(20, 2.0).End();
    Dxf bulgeFirst;
    bulgeFirst.Begin("ENTITIES").G(0, "LWPOLYLINE").G(8, "0").G(42, 0.5).G(10, 1.0).G(20, 2.0).G(10, 3.0).G(20, 2.0).End();
    Dxf splineCounts;
    splineCounts.Begin("ENTITIES").G(0, "SPLINE").G(8, "0").G(71, 3).G(72, -5).G(73, 99999).G(74, 7).G(41, 2.0).G(40, 1.0)
        .G(10, 1.0).G(20, 1.0).G(10, 5.0).G(20, 5.0).End();
    Dxf selfInsert;
    selfInsert.Begin("BLOCKS").G(0, "BLOCK").G(8, "0").G(2, "A").G(10, 0.0).G(20, 0.0).Line(0, 0, 1, 1)
        .G(0, "INSERT").G(8, "0").G(2, "A").G(10, 1.0).G(20, 0.0).G(70, 1000).G(71, 1000).G(44, 1.0).G(45, 1.0)
        .G(0, "ENDBLK").End().Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "A").G(10, 0.0).G(20, 0.0).End();
    Dxf notNumbers;
    notNumbers.Begin("ENTITIES").G(0, "CIRCLE").G(8, "0").G(10, "abc").G(20, "nan").G(40, "inf").Line(0, 0, 10, 10).End();
    Dxf longLine;
    longLine.Begin("ENTITIES").G(0, "TEXT").G(8, "0").G(10, 0.0).G(20, 0.0).G(40, 1.0).G(1, QString(5000, 'W'))
        .Line(0, 0, 10, 10).End();
    const QByteArray good = SampleDrawing();
    const Case cases[] = {
        {"empty", QByteArray(), false},
        {"prose", QByteArray("Dear reader,\nthis is a letter.\n"), false},
        {"binary", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(100, '\x01'), false},
        {"code is not a number", QByteArray("0\nSECTION\n2\nENTITIES\nxx\nLINE\n"), false},
        {"cut in the middle", good.left(good.size() / 2), true},
        {"huge vertex count", bigCount.Bytes(), true},
        {"bulge before the first vertex", bulgeFirst.Bytes(), true},
        {"spline counts that lie", splineCounts.Bytes(), true},
        {"block inserting itself in a big array", selfInsert.Bytes(), true},
        {"numbers that are not numbers", notNumbers.Bytes(), true},
        {"a value longer than a line buffer", longLine.Bytes(), true},
    };
    for (const Case& c : cases) {
        Drawing d;
        QString error;
        const bool ok = DxfReader::ParseDxf(c.bytes, &d, &error);
        EXPECT_EQ(ok, c.parses) << c.what;
        if (!ok) {
            EXPECT_FALSE(error.isEmpty()) << c.what;
            continue;
        }
        const QRectF ext = d.Extents();
        const QImage img = DxfReader::Render(d, DxfReader::RasterSize(ext, 100), ext, false);
        EXPECT_FALSE(img.isNull()) << c.what;
    }
}

TEST(Dxf, ReaderReportsProgressAndErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.dxf");
    const QByteArray bytes = SampleDrawing();
    ASSERT_TRUE(TestEnv::WriteFile(path, bytes));
    std::vector<std::pair<qint64, qint64>> calls;
    PictureReader::Options o;
    o.dxfWidth = 201;
    o.progress = [&](qint64 total, qint64 done) { calls.emplace_back(total, done); };
    const PictureReader::Result r = PictureReader::Read(path, o);
    ASSERT_EQ(r.kind, PictureReader::Result::Picture) << r.errorMessage.toStdString();
    EXPECT_EQ(r.reader, "dxf");
    EXPECT_EQ(r.image.size(), QSize(201, 101));
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(), std::make_pair(qint64(bytes.size()), qint64(0)));
    EXPECT_EQ(calls.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_GE(calls[i].second, calls[i - 1].second);

    const QString bad = dir.filePath("bad.dxf");
    ASSERT_TRUE(TestEnv::WriteFile(bad, "not a drawing\n"));
    o.title = "bad.dxf";
    const PictureReader::Result e = PictureReader::Read(bad, o);
    EXPECT_EQ(e.kind, PictureReader::Result::Error);
    EXPECT_TRUE(e.errorMessage.startsWith("Mosarq cannot open \"bad.dxf\".\n")) << e.errorMessage.toStdString();

    // A width whose height cannot be held is refused, not attempted.
    const QString tall = dir.filePath("tall.dxf");
    Dxf t;
    t.Begin("ENTITIES").Line(0, 0, 0.001, 1000).End();
    ASSERT_TRUE(TestEnv::WriteFile(tall, t.Bytes()));
    o.dxfWidth = 90000;
    const PictureReader::Result big = PictureReader::Read(tall, o);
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
    const Key keys[] = {
        {Qt::Key_0, "0", true}, {Qt::Key_7, "7", true}, {Qt::Key_Backspace, "\b", true},
        {Qt::Key_A, "a", false}, {Qt::Key_Minus, "-", false}, {Qt::Key_Period, ".", false}, {Qt::Key_Space, " ", false},
    };
    for (const Key& k : keys)
        EXPECT_EQ(RasterizeRules::AcceptsKey(k.key, k.text), k.accepted) << k.text;

    struct Fix {
        const char* typed;
        const char* after;
    };
    const Fix fixes[] = {{"5", "10"}, {"9", "10"}, {"0", "10"}, {"", "10"}, {"009", "10"},
                         {"10", "10"}, {"11", "11"}, {"3000", "3000"}, {"99999", "99999"}};
    for (const Fix& f : fixes)
        EXPECT_EQ(RasterizeRules::FixOnFocusLoss(f.typed), QString(f.after)) << f.typed;
}

TEST(RasterizeRules, SettingsAreReadAndWritten)
{
    QFile::remove(Settings::FilePath()); // a private home per test run
    Settings::Reload();
    const DxfReader::RasterizeResult fresh = RasterizeRules::Load();
    EXPECT_EQ(fresh.widthText, "3000");
    EXPECT_EQ(fresh.heightText, "3000");
    EXPECT_FALSE(fresh.greyscale);
    EXPECT_TRUE(fresh.cancelled);

    const DxfReader::RasterizeResult ok = RasterizeRules::Accept("5", "1200", true);
    EXPECT_FALSE(ok.cancelled);
    EXPECT_EQ(ok.Width(), 10);
    EXPECT_EQ(Settings::Read("Settings", "VectorWidth"), "10");
    EXPECT_EQ(Settings::Read("Settings", "VectorHeight"), "1200");
    EXPECT_EQ(Settings::Read("Settings", "VectorGreyscale"), "1");
    const DxfReader::RasterizeResult again = RasterizeRules::Load();
    EXPECT_EQ(again.widthText, "10");
    EXPECT_TRUE(again.greyscale);
}
} // namespace
