// Printed grid lines land where they belong on the paper: the printable
// area's corner plus the position in the picture minus the page's origin.
// Measured on real output: the PDF is rasterised with pdftoppm.
#include "TestEnv.h"
#include "output/TileRenderer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {
constexpr int PxPerMm = 10;
constexpr double GridMm = 10.0;
constexpr double LineCentreMm = 0.1;  // lines are 2 px wide from each 10 mm mark
constexpr double RasterDpi = 400.0;
constexpr double ToleranceMm = 0.1;

// A grid of 2-pixel lines every 10 mm, 10 pixels per millimetre.
QImage GridPicture(double widthMm, double heightMm, QImage::Format format)
{
    QImage img(int(widthMm * PxPerMm), int(heightMm * PxPerMm), QImage::Format_Grayscale8);
    img.fill(255);
    for (int y = 0; y < img.height(); ++y) {
        uchar* row = img.scanLine(y);
        const bool hline = (y % (int(GridMm) * PxPerMm)) < 2;
        for (int x = 0; x < img.width(); ++x)
            if (hline || (x % (int(GridMm) * PxPerMm)) < 2)
                row[x] = 0;
    }
    return format == QImage::Format_Grayscale8 ? img : img.convertToFormat(format, Qt::ThresholdDither);
}

QImage Rasterise(const QString& pdf, int page)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(RasterDpi), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
             pdf, base});
    p.waitForFinished(120000);
    return QImage(base + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

int PdfPageCount(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Centres (mm from the paper's edge) of the dark runs along one row or column.
QVector<double> DarkRuns(const QImage& page, bool alongRow, int at)
{
    QVector<double> centres;
    const int n = alongRow ? page.width() : page.height();
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        const bool dark = i < n && (alongRow ? page.constScanLine(at)[i] : page.constScanLine(i)[at]) < 128;
        if (dark && start < 0)
            start = i;
        if (!dark && start >= 0) {
            centres.append((start + i) / 2.0 / RasterDpi * 25.4);
            start = -1;
        }
    }
    return centres;
}

// Checks one page: every grid line that falls well inside the printable
// area is found within the tolerance, and nothing else is printed there.
void CheckPage(const QImage& raster, const TileLayout& l, int page)
{
    ASSERT_FALSE(raster.isNull());
    const double mx = l.MarginXTwips() / 1440 * 25.4, my = l.MarginYTwips() / 1440 * 25.4;
    const double toMm = l.IsMm() ? 1.0 : 25.4;
    const double pw = l.PrintableWidth() * toMm, ph = l.PrintableHeight() * toMm;
    const double ox = l.ColumnOf(page) * double(l.PrintableWidth()) * toMm;
    const double oy = l.RowOf(page) * double(l.PrintableHeight()) * toMm;
    const double w = l.Width() * toMm, h = l.Height() * toMm;
    const double shownW = std::min(pw, w - ox), shownH = std::min(ph, h - oy);

    for (int axis = 0; axis < 2; ++axis) {
        const bool vertical = axis == 0;  // vertical lines, found along a row
        const double origin = vertical ? ox : oy;
        const double shown = vertical ? shownW : shownH;
        const double margin = vertical ? mx : my;
        // Scan through the middle of a grid cell on this page.
        const double crossOrigin = vertical ? oy : ox;
        const double crossMargin = vertical ? my : mx;
        const double cellMid = std::floor(crossOrigin / GridMm) * GridMm + GridMm * 1.5 - crossOrigin;
        const int at = int(std::lround((crossMargin + cellMid) / 25.4 * RasterDpi));
        QVector<double> found = DarkRuns(raster, vertical, at);
        QVector<double> expected;
        for (double pos = LineCentreMm; pos < (vertical ? w : h); pos += GridMm) {
            const double onPage = pos - origin;
            if (onPage > 0.3 && onPage < shown - 0.3)
                expected.append(margin + onPage);
        }
        if (expected.isEmpty())
            continue;  // a narrow strip of the picture's last row or column
        // Lines cut by the printable edge are left out of the comparison.
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](double c) { return c < margin + 0.3 || c > margin + shown - 0.3; }),
                    found.end());
        ASSERT_EQ(found.size(), expected.size()) << (vertical ? "vertical" : "horizontal") << " lines, page " << page;
        for (int i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], expected[i], ToleranceMm)
                << (vertical ? "vertical" : "horizontal") << " line " << i << " on page " << page;
        // Beyond the picture the page stays blank.
        if (shown < (vertical ? pw : ph) - 1) {
            const QVector<double> all = DarkRuns(raster, vertical, at);
            for (double c : all)
                EXPECT_LE(c, margin + shown + 0.2) << "ink beyond the picture on page " << page;
        }
    }
}

struct PaperCase {
    const char* name;
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
};
const PaperCase Papers[] = {
    {"A4 portrait", QPageSize::A4, QPageLayout::Portrait},
    {"A4 landscape", QPageSize::A4, QPageLayout::Landscape},
    {"Letter portrait", QPageSize::Letter, QPageLayout::Portrait},
    {"Letter landscape", QPageSize::Letter, QPageLayout::Landscape},
};

// A print queue feeds a landscape page onto portrait paper: turn the
// sheet back the way that puts page 1's first grid corner at the
// printable area's corner.
int TurnAngle(const QImage& raster, const TileLayout& l)
{
    const bool landscape = l.PaperWidthTwips() > l.PaperHeightTwips();
    if ((raster.width() > raster.height()) == landscape)
        return 0;
    const double mx = l.MarginXTwips() / 1440 * RasterDpi, my = l.MarginYTwips() / 1440 * RasterDpi;
    const int cx = int(mx + LineCentreMm / 25.4 * RasterDpi), cy = int(my + LineCentreMm / 25.4 * RasterDpi);
    for (int angle : {90, 270}) {
        const QImage turned = raster.transformed(QTransform().rotate(angle));
        if (turned.valid(cx, cy) && qGray(turned.pixel(cx, cy)) < 128)
            return angle;
    }
    return 90;
}

void CheckPdf(const QString& pdf, const TileLayout& l)
{
    ASSERT_EQ(PdfPageCount(pdf), l.PageCount());
    int angle = 0;
    for (int page = 1; page <= l.PageCount(); ++page) {
        SCOPED_TRACE(page);
        QImage raster = Rasterise(pdf, page);
        if (page == 1)
            angle = TurnAngle(raster, l);
        if (angle)
            raster = raster.transformed(QTransform().rotate(angle));
        CheckPage(raster, l, page);
    }
}
} // namespace

// PDF files through the printer object (the program's own PDF writer), a
// 1-bit grid, every paper and orientation, millimetres.
TEST(TrueSize, PdfFileEveryPaper)
{
    TileSource src;
    src.picture = GridPicture(300, 300, QImage::Format_Mono);
    src.scaleWidth = 300.0f;
    src.scaleHeight = 300.0f;
    src.unit = QStringLiteral("mm");
    QTemporaryDir dir;
    for (const PaperCase& c : Papers) {
        SCOPED_TRACE(c.name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = dir.filePath(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')) + ".pdf");
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(c.size), c.orientation, QMarginsF(6.35, 4.2, 5, 7), QPageLayout::Millimeter));
        const TileResult r = RenderTiles(src, &printer, QString(), 0, 0, false, TileOptions());
        EXPECT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
        ASSERT_GE(r.layout.Columns(), 2);
        ASSERT_GE(r.layout.Rows(), 2);
        CheckPdf(pdf, r.layout);
    }
}

// Any paged device goes through the painter: grey and 1-bit grids in
// inches on a PDF writer whose margins are not round numbers.
TEST(TrueSize, PainterPathInInches)
{
    for (const QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Mono}) {
        SCOPED_TRACE(format);
        TileSource src;
        src.picture = GridPicture(300, 220, format);
        src.scaleWidth = float(300 / 25.4);
        src.scaleHeight = float(220 / 25.4);
        src.unit = QStringLiteral("in");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("writer.pdf"));
        TileLayout layout;
        {
            QPdfWriter writer(pdf);
            writer.setResolution(1200);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                             QMarginsF(7.3, 5.1, 6, 6), QPageLayout::Millimeter));
            const TileResult r = RenderTiles(src, &writer, QString(), 0, 0, false, TileOptions());
            ASSERT_EQ(r.pagesProduced.size(), r.pageCount);
            ASSERT_EQ(r.layout.Columns(), 2);
            ASSERT_EQ(r.layout.Rows(), 2);
            layout = r.layout;
        }
        CheckPdf(pdf, layout);
    }
}

// Through the CUPS PDF queue that scripts/setup-cups.sh starts.
TEST(TrueSize, CupsPdfQueue)
{
    const QString queue = qEnvironmentVariable("MOSARQ_CUPS_QUEUE", QStringLiteral("MosarqPDF"));
    const QString outDir = qEnvironmentVariable("MOSARQ_CUPS_PDF_DIR", QStringLiteral("/var/spool/cups-pdf/") + queue);
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    if (!lpstat.waitForFinished(10000) || !lpstat.readAllStandardOutput().contains("is running"))
        GTEST_SKIP() << "no CUPS server answers (scripts/setup-cups.sh starts one)";
    if (QPrinterInfo::printerInfo(queue).isNull())
        GTEST_SKIP() << "the CUPS server has no queue " << qPrintable(queue) << " (scripts/setup-cups.sh makes it)";

    TileSource src;
    src.picture = GridPicture(300, 300, QImage::Format_Mono);
    src.scaleWidth = 300.0f;
    src.scaleHeight = 300.0f;
    src.unit = QStringLiteral("mm");
    const PaperCase cases[] = {Papers[0], Papers[3]};
    for (const PaperCase& c : cases) {
        SCOPED_TRACE(c.name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        printer.setPageSize(QPageSize(c.size));
        printer.setPageOrientation(c.orientation);
        const QString title = QStringLiteral("mosarqtruesize%1x%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QDateTime::currentMSecsSinceEpoch());
        printer.setDocName(title);
        const TileResult r = RenderTiles(src, &printer, QString(), 0, 0, false, TileOptions());
        ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
        ASSERT_FALSE(r.printJob.isEmpty());
        // Wait for the queue to write the file and finish the job.
        QString found;
        for (int i = 0; i < 600 && found.isEmpty(); ++i) {
            QProcess jobs;
            jobs.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
            jobs.waitForFinished(10000);
            const bool pending = jobs.readAllStandardOutput().contains(r.printJob.toLatin1() + ' ');
            if (!pending) {
                const QStringList files = QDir(outDir).entryList({title + QStringLiteral("*.pdf")}, QDir::Files);
                if (!files.isEmpty())
                    found = QDir(outDir).filePath(files.first());
            }
            if (found.isEmpty())
                QThread::msleep(100);
        }
        ASSERT_FALSE(found.isEmpty()) << "no PDF from job " << qPrintable(r.printJob) << " in " << qPrintable(outDir);
        CheckPdf(found, r.layout);
        QFile::remove(found);
    }
}
