// A placed section prints at true size: a NACA 2412 placed at 300 mm chord
// on a document, printed to PDF through the tiling and rasterised, is
// 300 mm wide and as thick at 30 % chord as the generator's table says,
// each within 0.1 mm.
#include "airfoil/AirfoilWindow.h"
#include "app/DocumentController.h"
#include "app/FileOpener.h"
#include "app/MainWindow.h"
#include "view/widgets/ScaleController.h"
#include "view/widgets/ViewController.h"
#include "core/Settings.h"
#include "output/TileRenderer.h"

#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr double RasterDpi = 600;
constexpr double PxPerMm = RasterDpi / 25.4;

// y of a surface at chord position x, by linear interpolation along its rows.
double surfaceAt(const AirfoilTable& t, double x)
{
    for (int i = 1; i < t.size(); ++i) {
        const double x0 = t[i - 1].x.toDouble(), x1 = t[i].x.toDouble();
        if ((x0 - x) * (x1 - x) <= 0 && x0 != x1) {
            const double y0 = t[i - 1].y.toDouble(), y1 = t[i].y.toDouble();
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
    }
    return NAN;
}

QImage rasterise(const QString& pdf)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess p;
    // The top-left 320 x 80 mm of the page: the section sits at the
    // printable area's corner, 5 mm in.
    const QString width = QString::number(std::lround(320 * PxPerMm));
    const QString height = QString::number(std::lround(80 * PxPerMm));
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(RasterDpi), QStringLiteral("-x"),
             QStringLiteral("0"), QStringLiteral("-y"), QStringLiteral("0"), QStringLiteral("-W"), width,
             QStringLiteral("-H"), height, QStringLiteral("-singlefile"), pdf, base});
    p.waitForFinished(120000);
    return QImage(base + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

double inkAt(const QImage& page, int x, int y)
{
    return 1.0 - page.constScanLine(y)[x] / 255.0;
}
}

TEST(AirfoilTrueSize, PlacedSectionPrintsAtItsChord)
{
    // Placed by OK on a document of the main window, in millimetres.
    QFile::remove(Settings::filePath());
    Settings::reload();
    Settings::write(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure"), QStringLiteral("mm"));
    MainWindow main{QString()};
    main.show();
    main.showAirfoilWindow();
    AirfoilWindow* window = main.airfoilWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->generateSection(QStringLiteral("NACA4"), QStringLiteral("2412")));
    const Airfoil a = window->airfoil();
    window->chordBox()->setText(QStringLiteral("300"));
    window->placeAirfoil();
    ASSERT_EQ(main.documents().list().count(), 1);

    TileSource source;
    source.picture = main.view()->picture();
    source.scaleWidth = main.view()->scale().physicalWidth();
    source.scaleHeight = main.view()->scale().physicalHeight();
    source.unit = main.view()->scale().unit();
    ASSERT_EQ(source.scaleWidth, 300.0f);
    ASSERT_EQ(source.unit, Unit::Millimetre);

    // One A3 landscape page holds the whole section.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("naca2412.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5),
                                          QPageLayout::Millimeter));
        const TileResult r = TileRenderer::print(source, &printer, 0, 0, TileOptions());
        ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
        ASSERT_EQ(r.pageCount, 1);
    }
    const QImage page = rasterise(pdf);
    ASSERT_FALSE(page.isNull());
    // Nothing at the crop's edges: the whole section is inside it.
    for (int y = 0; y < page.height(); ++y)
        ASSERT_LT(inkAt(page, page.width() - 1, y), 0.02);
    for (int x = 0; x < page.width(); ++x)
        ASSERT_LT(inkAt(page, x, page.height() - 1), 0.02);

    // The darkest ink of each column; the outline's ends are where it
    // starts and stops, an edge column counting by its share of ink.
    std::vector<double> columnInk(size_t(page.width()), 0.0);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            columnInk[size_t(x)] = std::max(columnInk[size_t(x)], inkAt(page, x, y));
    int first = 0, last = page.width() - 1;
    while (first < page.width() && columnInk[size_t(first)] < 0.02)
        ++first;
    while (last > first && columnInk[size_t(last)] < 0.02)
        --last;
    ASSERT_LT(first, last);
    const double left = first + 1 - columnInk[size_t(first)];
    const double right = last + columnInk[size_t(last)];
    EXPECT_NEAR((right - left) / PxPerMm, 300.0, 0.1);

    // Down the page at 30 % chord: two lines, their centres as far apart as
    // the table's upper and lower surface.
    const int column = int(std::lround(left + 0.3 * 300 * PxPerMm));
    std::vector<double> centres;
    double sum = 0, weighted = 0;
    for (int y = 0; y <= page.height(); ++y) {
        const double ink = y < page.height() ? inkAt(page, column, y) : 0;
        if (ink > 0.02) {
            sum += ink;
            weighted += ink * (y + 0.5);
        } else if (sum > 0) {
            centres.push_back(weighted / sum);
            sum = weighted = 0;
        }
    }
    ASSERT_EQ(centres.size(), 2u);
    const double thickness = (surfaceAt(a.upper, 0.3) - surfaceAt(a.lower, 0.3)) * 300;
    EXPECT_NEAR((centres[1] - centres[0]) / PxPerMm, thickness, 0.1);
    EXPECT_NEAR(thickness, 35.9, 0.3);  // about 12 % of the chord
}
