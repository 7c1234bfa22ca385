// Printed grid lines land where they belong on the paper: the printable
// area's corner plus the position in the picture minus the page's origin.
// Measured on real output: the PDF is rasterised with pdftoppm.
#include "TestEnv.h"
#include "output/TileRenderer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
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
QImage gridPicture(double widthMm, double heightMm, QImage::Format format)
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

QImage rasterise(const QString& pdf, int page)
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

int pdfPageCount(const QString& pdf)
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
QVector<double> darkRuns(const QImage& page, bool alongRow, int at)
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
void checkPage(const QImage& raster, const TileLayout& l, int page)
{
    ASSERT_FALSE(raster.isNull());
    const double mx = l.marginXTwips() / 1440 * 25.4, my = l.marginYTwips() / 1440 * 25.4;
    const double toMm = l.unit() == Unit::Millimetre ? 1.0 : 25.4;
    const double pw = l.printableWidth() * toMm, ph = l.printableHeight() * toMm;
    const double ox = l.columnOf(page) * double(l.printableWidth()) * toMm;
    const double oy = l.rowOf(page) * double(l.printableHeight()) * toMm;
    const double w = l.width() * toMm, h = l.height() * toMm;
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
        QVector<double> found = darkRuns(raster, vertical, at);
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
            const QVector<double> all = darkRuns(raster, vertical, at);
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
int turnAngle(const QImage& raster, const TileLayout& l)
{
    const bool landscape = l.paperWidthTwips() > l.paperHeightTwips();
    if ((raster.width() > raster.height()) == landscape)
        return 0;
    const double mx = l.marginXTwips() / 1440 * RasterDpi, my = l.marginYTwips() / 1440 * RasterDpi;
    const int cx = int(mx + LineCentreMm / 25.4 * RasterDpi), cy = int(my + LineCentreMm / 25.4 * RasterDpi);
    for (int angle : {90, 270}) {
        const QImage turned = raster.transformed(QTransform().rotate(angle));
        if (turned.valid(cx, cy) && qGray(turned.pixel(cx, cy)) < 128)
            return angle;
    }
    return 90;
}

void checkPdf(const QString& pdf, const TileLayout& l)
{
    ASSERT_EQ(pdfPageCount(pdf), l.pageCount());
    int angle = 0;
    for (int page = 1; page <= l.pageCount(); ++page) {
        SCOPED_TRACE(page);
        QImage raster = rasterise(pdf, page);
        if (page == 1)
            angle = turnAngle(raster, l);
        if (angle)
            raster = raster.transformed(QTransform().rotate(angle));
        checkPage(raster, l, page);
    }
}

// The paper of a PDF page as a reader sees it: its MediaBox in mm.
QSizeF paperMm(const QString& pdf, int page)
{
    const TestEnv::RunResult r = TestEnv::run(QStringLiteral("pdfinfo"),
                                              {QStringLiteral("-box"), QStringLiteral("-f"), QString::number(page),
                                               QStringLiteral("-l"), QString::number(page), pdf});
    const auto m = QRegularExpression(QStringLiteral(R"(MediaBox:\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+))")).match(r.out);
    if (!m.hasMatch())
        return QSizeF();
    const double k = 25.4 / 72;
    return QSizeF((m.captured(3).toDouble() - m.captured(1).toDouble()) * k,
                  (m.captured(4).toDouble() - m.captured(2).toDouble()) * k);
}

// Where the ink of page 1 starts and ends, in mm from the paper's top-left
// corner: strips across each edge of a page filled with black, rendered at
// 100 pixels per mm (pdftocairo draws only the strip asked for). Grey
// pixels of an anti-aliased edge count by their share of ink.
struct InkEdges {
    double left = -1, top = -1, right = -1, bottom = -1;
};
InkEdges findInkEdges(const QString& pdf, QSizeF paper)
{
    constexpr int StripPxPerMm = 100;
    constexpr int Reach = 16 * StripPxPerMm;  // margins up to 16 mm
    const int w = int(std::lround(paper.width() * StripPxPerMm)), h = int(std::lround(paper.height() * StripPxPerMm));
    auto strip = [&](int x, int y, int sw, int sh) {
        QTemporaryDir dir;
        TestEnv::run(QStringLiteral("pdftocairo"),
                     {QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-r"),
                      QString::number(StripPxPerMm * 25.4), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                      QStringLiteral("1"), QStringLiteral("-x"), QString::number(x), QStringLiteral("-y"),
                      QString::number(y), QStringLiteral("-W"), QString::number(sw), QStringLiteral("-H"),
                      QString::number(sh), QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("s"))});
        return QImage(dir.filePath(QStringLiteral("s.png"))).convertToFormat(QImage::Format_Grayscale8);
    };
    // Ink along the middle row or column of a strip, in pixels.
    auto ink = [](const QImage& img, bool alongRow) {
        double sum = 0;
        const int n = alongRow ? img.width() : img.height();
        for (int i = 0; i < n; ++i)
            sum += 1.0 - (alongRow ? img.constScanLine(img.height() / 2)[i] : img.constScanLine(i)[img.width() / 2]) / 255.0;
        return sum;
    };
    InkEdges e;
    const QImage left = strip(0, h / 2, Reach, 3), right = strip(w - Reach, h / 2, Reach, 3);
    const QImage top = strip(w / 2, 0, 3, Reach), bottom = strip(w / 2, h - Reach, 3, Reach);
    if (left.isNull() || right.isNull() || top.isNull() || bottom.isNull())
        return e;
    // White up to the edge, then ink (left, top); ink, then white (right, bottom).
    e.left = (Reach - ink(left, true)) / StripPxPerMm;
    e.top = (Reach - ink(top, false)) / StripPxPerMm;
    e.right = (w - Reach + ink(right, true)) / StripPxPerMm;
    e.bottom = (h - Reach + ink(bottom, false)) / StripPxPerMm;
    return e;
}

// A black picture far larger than a page: page 1 is ink over its whole
// printable area, and nothing else is on it.
TileSource blackPlan()
{
    TileSource src;
    src.picture = QImage(100, 100, QImage::Format_Grayscale8);
    src.picture.fill(0);
    src.scaleWidth = 1000.0f;
    src.scaleHeight = 1000.0f;
    src.unit = Unit::Millimetre;
    return src;
}
} // namespace

// The margins asked for are the margins the page gets, to 0.01 mm, and the
// paper is the paper's own size, not whole points (A4 is 595.276 x 841.89
// points, not 595 x 842). Read back from the PDF for every writer: the
// mosarq-tile command and the printer object write through the program's
// PDF writer; Qt's own PDF engine (any other paged device) can only make
// pages whole points big, but it still places the picture at the margins.
TEST(TrueSize, PdfMarginsReadBack)
{
    enum class Writer { Tool, PrinterPdf, QtEngine };
    struct Case {
        Writer writer;
        const char* paper;  // as mosarq-tile takes it
        QPageSize size;
        bool landscape;
        QMarginsF marginsMm;  // left, top, right, bottom
        const char* toolMargins;
    };
    const QMarginsF five(5, 5, 5, 5);
    const Case cases[] = {
        {Writer::Tool, "A4", QPageSize(QPageSize::A4), false, five, "5mm"},
        {Writer::Tool, "A4", QPageSize(QPageSize::A4), true, QMarginsF(12.7, 12.7, 12.7, 12.7), "12.7mm"},
        {Writer::Tool, "Letter", QPageSize(QPageSize::Letter), false, QMarginsF(6.35, 6.35, 6.35, 6.35), "0.25in"},
        {Writer::Tool, "A3", QPageSize(QPageSize::A3), false, QMarginsF(7.5, 7.5, 7.5, 7.5), "7.5mm"},
        {Writer::Tool, "300x200mm", QPageSize(QSizeF(300, 200), QPageSize::Millimeter), false,
         QMarginsF(3.3, 3.3, 3.3, 3.3), "3.3mm"},
        {Writer::PrinterPdf, "A4", QPageSize(QPageSize::A4), false, QMarginsF(6.35, 4.2, 5, 7), nullptr},
        {Writer::PrinterPdf, "Letter", QPageSize(QPageSize::Letter), true, QMarginsF(3, 11.1, 8.8, 5.55), nullptr},
        {Writer::QtEngine, "A4", QPageSize(QPageSize::A4), false, five, nullptr},
        {Writer::QtEngine, "Letter", QPageSize(QPageSize::Letter), true, QMarginsF(3, 11.1, 8.8, 5.55), nullptr},
    };
    QTemporaryDir dir;
    const QString planPng = dir.filePath(QStringLiteral("plan.png"));
    ASSERT_TRUE(blackPlan().picture.save(planPng));
    int n = 0;
    for (const Case& c : cases) {
        const char* writerName[] = {"mosarq-tile", "printer object", "Qt PDF engine"};
        SCOPED_TRACE(testing::Message() << writerName[int(c.writer)] << ", " << c.paper
                                        << (c.landscape ? " landscape" : "") << ", margins " << c.marginsMm.left()
                                        << " " << c.marginsMm.top() << " " << c.marginsMm.right() << " "
                                        << c.marginsMm.bottom() << " mm");
        const QString pdf = dir.filePath(QStringLiteral("m%1.pdf").arg(n++));
        const QPageLayout::Orientation orientation = c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        const QPageLayout page(c.size, orientation, c.marginsMm, QPageLayout::Millimeter);
        if (c.writer == Writer::Tool) {
            QStringList args{planPng, QStringLiteral("--width"), QStringLiteral("1000mm"), QStringLiteral("--paper"),
                             QString::fromLatin1(c.paper), QStringLiteral("--margins"),
                             QString::fromLatin1(c.toolMargins), QStringLiteral("--pages"), QStringLiteral("1"),
                             QStringLiteral("--pdf"), pdf};
            if (c.landscape)
                args << QStringLiteral("--landscape");
            const TestEnv::RunResult r = TestEnv::run(TestEnv::binDir() + QStringLiteral("/mosarq-tile"), args);
            ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
        } else if (c.writer == Writer::PrinterPdf) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageLayout(page);
            const TileResult r = TileRenderer::print(blackPlan(), &printer, 1, 1, TileOptions());
            ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
        } else {
            QPdfWriter writer(pdf);
            writer.setResolution(1200);
            writer.setPageLayout(page);
            const TileResult r = TileRenderer::print(blackPlan(), &writer, 1, 1, TileOptions());
            ASSERT_EQ(r.pagesProduced, QVector<int>{1});
        }
        QSizeF paper = c.size.size(QPageSize::Millimeter);
        if (c.landscape)
            paper.transpose();
        const QSizeF read = paperMm(pdf, 1);
        if (c.writer == Writer::QtEngine) {
            EXPECT_NEAR(read.width(), paper.width(), 0.5 * 25.4 / 72);
            EXPECT_NEAR(read.height(), paper.height(), 0.5 * 25.4 / 72);
        } else {
            EXPECT_NEAR(read.width(), paper.width(), 0.01);
            EXPECT_NEAR(read.height(), paper.height(), 0.01);
        }
        const InkEdges ink = findInkEdges(pdf, read);
        const QMarginsF& m = c.marginsMm;
        EXPECT_NEAR(ink.left, m.left(), 0.01);
        EXPECT_NEAR(ink.top, m.top(), 0.01);
        // The printable area is the paper less the margins asked for.
        EXPECT_NEAR(ink.right - ink.left, paper.width() - m.left() - m.right(), 0.01);
        EXPECT_NEAR(ink.bottom - ink.top, paper.height() - m.top() - m.bottom(), 0.01);
    }
}

// PDF files through the printer object (the program's own PDF writer), a
// 1-bit grid, every paper and orientation, millimetres.
TEST(TrueSize, PdfFileEveryPaper)
{
    TileSource src;
    src.picture = gridPicture(300, 300, QImage::Format_Mono);
    src.scaleWidth = 300.0f;
    src.scaleHeight = 300.0f;
    src.unit = Unit::Millimetre;
    QTemporaryDir dir;
    for (const PaperCase& c : Papers) {
        SCOPED_TRACE(c.name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = dir.filePath(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')) + ".pdf");
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(c.size), c.orientation, QMarginsF(6.35, 4.2, 5, 7), QPageLayout::Millimeter));
        const TileResult r = TileRenderer::print(src, &printer, 0, 0, TileOptions());
        EXPECT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
        ASSERT_GE(r.layout.columns(), 2);
        ASSERT_GE(r.layout.rows(), 2);
        checkPdf(pdf, r.layout);
    }
}

// Any paged device goes through the painter: grey and 1-bit grids in
// inches on a PDF writer whose margins are not round numbers.
TEST(TrueSize, PainterPathInInches)
{
    for (const QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Mono}) {
        SCOPED_TRACE(format);
        TileSource src;
        src.picture = gridPicture(300, 220, format);
        src.scaleWidth = float(300 / 25.4);
        src.scaleHeight = float(220 / 25.4);
        src.unit = Unit::Inch;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("writer.pdf"));
        TileLayout layout;
        {
            QPdfWriter writer(pdf);
            writer.setResolution(1200);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                             QMarginsF(7.3, 5.1, 6, 6), QPageLayout::Millimeter));
            const TileResult r = TileRenderer::print(src, &writer, 0, 0, TileOptions());
            ASSERT_EQ(r.pagesProduced.size(), r.pageCount);
            ASSERT_EQ(r.layout.columns(), 2);
            ASSERT_EQ(r.layout.rows(), 2);
            layout = r.layout;
        }
        checkPdf(pdf, layout);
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
    src.picture = gridPicture(300, 300, QImage::Format_Mono);
    src.scaleWidth = 300.0f;
    src.scaleHeight = 300.0f;
    src.unit = Unit::Millimetre;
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
        const TileResult r = TileRenderer::print(src, &printer, 0, 0, TileOptions());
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
        checkPdf(found, r.layout);
        QFile::remove(found);
    }
}
