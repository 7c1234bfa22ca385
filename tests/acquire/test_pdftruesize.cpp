// A vector plan drawn at 1:1 prints at 1:1: an A3 page with a 10 mm grid,
// taken from its PDF at 300 dpi and tiled over A4 pages, has every grid
// line within 0.1 mm of its place on every page. Measured on the printed
// PDF, rasterised with pdftoppm.
#include "PdfFixture.h"
#include "TestEnv.h"
#include "acquire/PdfImport.h"
#include "output/TileRenderer.h"

#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The measuring raster is finer than the 300 dpi the plan is imported at, so the 0.1 mm check is
// not limited by the measuring.
constexpr double RasterDpi = 400;
constexpr double GridMm = 10;
// The expected loop below places the grid lines with their centres at 0.1 mm plus every 10 mm.
constexpr double LineCentreMm = 0.1;

// Renders one page of the printed PDF in grey. The image is loaded before the temporary directory
// is removed on return, and it is null if pdftoppm wrote nothing.
QImage rasterise(const QString& pdf, int page)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    TestEnv::run(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(RasterDpi), QStringLiteral("-f"),
                  QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
                  base});
    return QImage(base + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// Centres of the dark lines crossing a row (or a column), in mm from the
// paper's edge, each weighted by its ink.
QVector<double> lineCentres(const QImage& page, bool alongRow, int at)
{
    QVector<double> centres;
    const int n = alongRow ? page.width() : page.height();
    double ink = 0, moment = 0;
    // The loop runs one step past the end and reads white there, so a line touching the far edge
    // still gets closed.
    for (int i = 0; i <= n; ++i) {
        const int v = i < n ? (alongRow ? page.constScanLine(at)[i] : page.constScanLine(i)[at]) : 255;
        // Pixels darker than 200 count as ink, each weighted by 255 - v, so a line's centre is the
        // ink-weighted mean of pixel centres (i + 0.5).
        if (v < 200) {
            ink += 255 - v;
            moment += (255 - v) * (i + 0.5);
        } else if (ink > 0) {
            // Runs with less ink than one fully black pixel are dropped as specks.
            if (ink > 255)  // at least a pixel's worth
                centres.append(moment / ink / RasterDpi * 25.4);
            ink = moment = 0;
        }
    }
    return centres;
}
} // namespace

TEST(PdfTrueSize, A3GridTiledToA4)
{
    const double wMm = 297, hMm = 420;
    PdfFixture::Page a3;
    a3.widthPt = wMm * PdfFixture::PtPerMm;
    a3.heightPt = hMm * PdfFixture::PtPerMm;
    a3.content = PdfFixture::gridContent(wMm, hMm);
    QTemporaryDir dir;
    const QString planPdf = dir.filePath(QStringLiteral("plan.pdf"));
    ASSERT_TRUE(PdfFixture::write(planPdf, PdfFixture::build({a3})));

    // Imported at 300 dpi, with its size given in millimetres.
    const AcquiredPicture plan = PdfImport::importPage(planPdf, 1, 300, Unit::Millimetre);
    ASSERT_TRUE(plan.isValid()) << qPrintable(plan.error);
    EXPECT_NEAR(plan.width, wMm, 1e-3);
    EXPECT_NEAR(plan.height, hMm, 1e-3);

    TileSource source;
    source.picture = plan.picture;
    // The tiled source is scaled to the page's physical size, so the tiles print at 1:1.
    source.scaleWidth = plan.width;
    source.scaleHeight = plan.height;
    source.unit = plan.unit;
    const QString tiles = dir.filePath(QStringLiteral("tiles.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tiles);
    // The margins differ on every side (left 6.35, top 4.2, right 5, bottom 7 mm). That leaves
    // about 198.65 x 285.8 mm, so 297 x 420 mm needs 2 x 2 pages.
    const double mx = 6.35, my = 4.2;
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(mx, my, 5, 7),
                                      QPageLayout::Millimeter));
    const TileResult r = TileRenderer::print(source, &printer, 0, 0, TileOptions());
    ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
    const TileLayout& l = r.layout;
    ASSERT_EQ(l.pageCount(), 4);

    for (int page = 1; page <= l.pageCount(); ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const QImage raster = rasterise(tiles, page);
        ASSERT_FALSE(raster.isNull());
        // Where this page's slice starts in the plan, in millimetres.
        const double ox = l.columnOf(page) * double(l.printableWidth());
        const double oy = l.rowOf(page) * double(l.printableHeight());
        // The last column or row shows only what is left of the plan.
        const double shownW = std::min<double>(l.printableWidth(), wMm - ox);
        const double shownH = std::min<double>(l.printableHeight(), hMm - oy);
        for (bool vertical : {true, false}) {
            SCOPED_TRACE(vertical ? "vertical lines" : "horizontal lines");
            const double origin = vertical ? ox : oy, shown = vertical ? shownW : shownH;
            // The raster measures from the paper's edge, so this axis's margin is added to each
            // expected position.
            const double margin = vertical ? mx : my;
            // Across the middle of a grid cell on this page.
            const double crossOrigin = vertical ? oy : ox, crossMargin = vertical ? my : mx;
            // Picks a row or column half a cell past the first grid line on this page, away from
            // the crossing lines. With an origin of 0 it is floor(0) x 10 + 15 = 15 mm, between
            // the lines at 10.1 and 20.1.
            const double cellMid = std::floor(crossOrigin / GridMm) * GridMm + 1.5 * GridMm - crossOrigin;
            // Turns the paper position, margin included, into a raster row or column index.
            const int at = int(std::lround((crossMargin + cellMid) / 25.4 * RasterDpi));
            QVector<double> found = lineCentres(raster, vertical, at);
            // Drops centres in the margins, or within 0.3 mm of the printed area's edges, where a
            // line may be cut at the tile's border.
            found.erase(std::remove_if(found.begin(), found.end(),
                                       [&](double c) { return c < margin + 0.3 || c > margin + shown - 0.3; }),
                        found.end());
            QVector<double> expected;
            // Maps each plan grid line onto this page, with the same 0.3 mm exclusion as the found
            // lines.
            for (double pos = LineCentreMm; pos < (vertical ? wMm : hMm); pos += GridMm)
                if (pos - origin > 0.3 && pos - origin < shown - 0.3)
                    expected.append(margin + pos - origin);
            // The counts must match first, so a missing or extra line fails instead of shifting
            // the pairs.
            ASSERT_EQ(found.size(), expected.size());
            for (int i = 0; i < found.size(); ++i)
                EXPECT_NEAR(found[i], expected[i], 0.1) << "line " << i;
        }
    }
}
