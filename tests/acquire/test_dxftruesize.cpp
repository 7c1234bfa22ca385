// DXF drawings at their own size: the header's units ($INSUNITS, or
// $MEASUREMENT in older files) and the extents give the physical size, so
// a 1:1 drawing tiles to exactly the pages of a picture of that size.
#include "TestEnv.h"
#include "formats/PictureReaderRegistry.h"
#include "formats/dxf/DxfDrawing.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A frame w x h drawing units big, with the header variables given
// ("$INSUNITS" -> 4 ...).
QByteArray frameDxf(double w, double h, const std::vector<std::pair<const char*, int>>& header)
{
    // The HEADER section is written even when no variables are given, so the "no header" case
    // still has a header, only an empty one; each pair becomes a group 9 variable name followed by
    // its group 70 integer value.
    QByteArray s = "0\nSECTION\n2\nHEADER\n";
    for (const auto& [name, value] : header)
        s += QByteArray("9\n") + name + "\n70\n" + QByteArray::number(value) + "\n";
    s += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // Five corners, the last one back at the origin, so the four LINE entities on layer 0 close
    // the frame and the extents run exactly from 0 to w and from 0 to h.
    const double xs[] = {0, w, w, 0, 0}, ys[] = {0, 0, h, h, 0};
    for (int i = 0; i < 4; ++i)
        s += "0\nLINE\n8\n0\n10\n" + QByteArray::number(xs[i]) + "\n20\n" + QByteArray::number(ys[i]) + "\n11\n" +
             QByteArray::number(xs[i + 1]) + "\n21\n" + QByteArray::number(ys[i + 1]) + "\n";
    s += "0\nENDSEC\n0\nEOF\n";
    return s;
}

QString tile()
{
    return TestEnv::binDir() + QStringLiteral("/mosarq-tile");
}
} // namespace

TEST(DxfUnits, HeaderGivesThePhysicalSize)
{
    // One row of the units table: the header to write and the millimetres one drawing unit should
    // come to.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> header;
        double mmPerUnit;  // 0: unitless
    };
    // The order of the header does not matter: $INSUNITS wins over $MEASUREMENT even when it comes
    // second. A $INSUNITS of 0 falls back to $MEASUREMENT, and a code that is not in the table
    // gives no size at all.
    const Case cases[] = {
        {"inches", {{"$INSUNITS", 1}}, 25.4},
        {"millimetres", {{"$INSUNITS", 4}}, 1},
        {"centimetres", {{"$INSUNITS", 5}}, 10},
        {"metres", {{"$INSUNITS", 6}}, 1000},
        {"unitless", {{"$INSUNITS", 0}}, 0},
        {"no header", {}, 0},
        {"older file, metric", {{"$MEASUREMENT", 1}}, 1},
        {"older file, English", {{"$MEASUREMENT", 0}}, 25.4},
        {"units before measurement", {{"$MEASUREMENT", 0}, {"$INSUNITS", 4}}, 1},
        {"unitless, metric", {{"$INSUNITS", 0}, {"$MEASUREMENT", 1}}, 1},
        {"unknown code", {{"$INSUNITS", 99}}, 0},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes to the same path, so each one overwrites the file the case before it
        // left.
        const QString path = dir.filePath(QStringLiteral("frame.dxf"));
        ASSERT_TRUE(TestEnv::writeFile(path, frameDxf(400, 100, c.header)));
        ReadOptions options;
        // The pixel width is fixed at 800 whatever the units. A 400-unit frame therefore
        // rasterises at 2 px per unit in every case, and only physicalSizeMm should change.
        options.dxfWidth = 800;
        const ReadResult r = PictureReaderRegistry::standard().read(path, options);
        ASSERT_EQ(r.kind, ReadResult::Picture) << qPrintable(r.errorMessage);
        EXPECT_EQ(r.image.width(), 800);
        // With no units there is no physical size, and the result must be empty rather than a
        // guessed size.
        if (c.mmPerUnit == 0) {
            EXPECT_TRUE(r.physicalSizeMm.isEmpty());
        } else {
            // The tolerance is relative. In inches, for example, 400 x 25.4 = 10160 mm is expected
            // to within 0.01016 mm.
            EXPECT_NEAR(r.physicalSizeMm.width(), 400 * c.mmPerUnit, 1e-6 * 400 * c.mmPerUnit);
            EXPECT_NEAR(r.physicalSizeMm.height(), 100 * c.mmPerUnit, 1e-6 * 100 * c.mmPerUnit);
        }
    }
    // The rest of the table, by the codes the format defines.
    EXPECT_DOUBLE_EQ(Dxf::millimetresPerInsUnit(2), 304.8);
    // Code 10 comes to 914.4 mm and code 14 to 100 mm, so the table covers units beyond the four
    // the files above use.
    EXPECT_DOUBLE_EQ(Dxf::millimetresPerInsUnit(10), 914.4);
    EXPECT_DOUBLE_EQ(Dxf::millimetresPerInsUnit(14), 100);
    // Code 21 is a hair above 304.8, so it is checked with a tolerance and not as an exact double.
    EXPECT_NEAR(Dxf::millimetresPerInsUnit(21), 304.8006096, 1e-7);
    // A negative code gives 0, the same answer as a unitless drawing.
    EXPECT_DOUBLE_EQ(Dxf::millimetresPerInsUnit(-1), 0);
}

// A drawing 400 mm wide in millimetres tiles with --true-size to exactly
// the pages of a 400 mm picture of its proportion.
TEST(DxfUnits, TrueSizeTilesLikeThePictureOfThatSize)
{
    QTemporaryDir dir;
    const QString dxf = dir.filePath(QStringLiteral("rib.dxf"));
    // A 400 x 300 mm frame in millimetres, 4:3.
    ASSERT_TRUE(TestEnv::writeFile(dxf, frameDxf(400, 300, {{"$INSUNITS", 4}})));
    const QString png = dir.filePath(QStringLiteral("rib.png"));
    // The PNG is 800 x 600, the same 4:3 proportion. At 400 mm wide it is 400 x 300 mm, the same
    // paper size as the drawing.
    QImage same(800, 600, QImage::Format_Grayscale8);
    same.fill(255);
    ASSERT_TRUE(same.save(png));
    // The picture run below repeats the paper and margins but not --dxf-width, because that option
    // is only for drawings.
    const QStringList common{QStringLiteral("--paper"), QStringLiteral("A4"), QStringLiteral("--margins"),
                             QStringLiteral("5mm"), QStringLiteral("--dxf-width"), QStringLiteral("800")};
    // --true-size takes the 400 x 300 mm from the header instead of a --width.
    const TestEnv::RunResult drawing = TestEnv::run(
        tile(), QStringList{dxf, QStringLiteral("--true-size"), QStringLiteral("--pdf"), dir.filePath("a.pdf")} + common);
    ASSERT_EQ(drawing.exitCode, 0) << qPrintable(drawing.err);
    const TestEnv::RunResult picture = TestEnv::run(
        tile(), {png, QStringLiteral("--width"), QStringLiteral("400mm"), QStringLiteral("--pdf"), dir.filePath("b.pdf"),
                 QStringLiteral("--paper"), QStringLiteral("A4"), QStringLiteral("--margins"), QStringLiteral("5mm")});
    ASSERT_EQ(picture.exitCode, 0) << qPrintable(picture.err);
    // A4 less 5 mm margins leaves 200 x 287 mm. 400 / 200 gives 2 columns, and 300 mm is more than
    // 287, so 2 rows.
    EXPECT_TRUE(drawing.out.startsWith(QLatin1String("4 pages (2 columns x 2 rows)"))) << qPrintable(drawing.out);
    // The whole report has to match, not only the page count.
    EXPECT_EQ(drawing.out, picture.out);

    // Without units there is no true size to give; and one size at a time.
    const QString unitless = dir.filePath(QStringLiteral("plain.dxf"));
    // No header variables at all, so the drawing has no units.
    ASSERT_TRUE(TestEnv::writeFile(unitless, frameDxf(400, 300, {})));
    const TestEnv::RunResult none = TestEnv::run(
        tile(), QStringList{unitless, QStringLiteral("--true-size"), QStringLiteral("--pdf"), dir.filePath("c.pdf")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QLatin1String("does not say which units"))) << qPrintable(none.err);
    // --true-size and --width both set a size, and giving the two together is refused.
    const TestEnv::RunResult both = TestEnv::run(
        tile(), {dxf, QStringLiteral("--true-size"), QStringLiteral("--width"), QStringLiteral("1in"),
                 QStringLiteral("--pdf"), dir.filePath("d.pdf")});
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_TRUE(both.err.contains(QLatin1String("not both"))) << qPrintable(both.err);
}
