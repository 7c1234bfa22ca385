/*
 * Checks how tiled pages are painted and printed. A recording paint engine stores each line, path
 * bound, text item and image in device pixels, so crop marks, page numbers and picture pieces can
 * be compared with TileLayout's own figures. A PagePainter subclass checks that a piece of the
 * picture and the whole picture placed around it land in the same spot. The TileRenderer tests run
 * print, saveTiles and preview on QPrinter and QPdfWriter, count the output pages with pdfinfo and
 * read page-number positions with pdftotext. CancelAt drives cancellation through TileProgress,
 * and source() builds the white pictures measured in millimetres.
 */
#include "output/PagePainter.h"
#include "output/QPainterPagePainter.h"
#include "output/TileRenderer.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextItem>
#include <gtest/gtest.h>

namespace {
// A paint device that records what is drawn on it, in device pixels.
class RecordingEngine : public QPaintEngine {
public:
    // One drawn line, already mapped into device pixels, with the pen width in force when it was
    // drawn.
    struct Stroke {
        QLineF line;
        double penWidth;
    };
    // Only the bounding box of a drawn path is kept, which is enough to check the size and corner
    // of each crop-mark quarter circle.
    struct PathStroke {
        QRectF bounds;
        double penWidth;
    };
    // The ascent is kept so the top of the glyphs can be worked out as baseline.y minus ascent.
    struct Text {
        QPointF baseline;
        QString text;
        double ascent;
    };
    // The image's own pixel size is kept, so the test can tell whether only one page's piece of
    // the picture was handed over.
    struct Image {
        QRectF target;
        QSize imageSize;
    };
    QVector<Stroke> lines;
    QVector<PathStroke> paths;
    QVector<Text> texts;
    QVector<Image> images;

    // Because every feature is claimed, QPainter passes coordinates untransformed and reports the
    // transform through updateState, so every record is mapped by m_transform here.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Only the pen and the transform are tracked. Brush, font and clip changes are ignored because
    // nothing recorded depends on them.
    void updateState(const QPaintEngineState& s) override
    {
        if (s.state() & QPaintEngine::DirtyPen)
            m_pen = s.pen();
        if (s.state() & QPaintEngine::DirtyTransform)
            m_transform = s.transform();
    }
    void drawLines(const QLineF* l, int n) override
    {
        for (int i = 0; i < n; ++i)
            lines.append({m_transform.map(l[i]), m_pen.widthF()});
    }
    // At 1200 dpi a quarter circle of radius 270 twips gives a box about 270 × 1200 / 1440 = 225
    // px square.
    void drawPath(const QPainterPath& path) override
    {
        paths.append({m_transform.map(path).boundingRect(), m_pen.widthF()});
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        texts.append({m_transform.map(p), item.text(), item.ascent()});
    }
    // Images and pixmaps go into the same list, so the single-image check holds whichever call the
    // page painter uses.
    void drawImage(const QRectF& r, const QImage& img, const QRectF&, Qt::ImageConversionFlags) override
    {
        images.append({m_transform.mapRect(r), img.size()});
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF&) override
    {
        images.append({m_transform.mapRect(r), pm.size()});
    }
    // Polygons are dropped, and none of the checks count them.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    QPen m_pen;
    QTransform m_transform;
};

// A paint device whose engine is the recorder. Its canvas is 20000 px square at the chosen dpi,
// large enough for a 200 × 250 mm page at 1200 dpi, which is 9449 × 11811 px.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int dpi) : m_dpi(dpi) {}
    // The engine is mutable, so this const accessor can hand QPainter the same engine object the
    // test reads back.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& engine() { return m_engine; }

protected:
    // Millimetre sizes follow from pixels and dpi. At 1200 dpi, 20000 × 25.4 / 1200 = 423.3, which
    // truncates to 423 mm.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 20000;
        case PdmHeight: return 20000;
        case PdmWidthMM: return int(20000 * 25.4 / m_dpi);
        case PdmHeightMM: return int(20000 * 25.4 / m_dpi);
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return m_dpi;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int m_dpi;
    mutable RecordingEngine m_engine;
};

// Runs pdfinfo, waits up to 30 s and reads the "Pages:" line. It returns -1 if the tool gives no
// such line, so any expected page count then fails.
int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// A white picture with its scale in millimetres. Its content never matters to the page counts,
// only its size and scale.
TileSource source(float w, float h, QSize px = QSize(400, 300))
{
    TileSource s;
    s.picture = QImage(px, QImage::Format_RGB32);
    s.picture.fill(Qt::white);
    s.scaleWidth = w;
    s.scaleHeight = h;
    s.unit = Unit::Millimetre;
    return s;
}

// Cancels when the progress reaches a given page.
class CancelAt : public TileProgress {
public:
    explicit CancelAt(int page) : m_page(page) {}
    // Every value is stored so the number of progress steps can be checked. The cancel flag is
    // raised only when the value equals the page, so CancelAt(-1) never cancels.
    void setValue(int v) override
    {
        values.append(v);
        if (v == m_page)
            m_cancelled = true;
    }
    void processEvents() override {}
    // With CancelAt(3) the tests expect pages 1 to 3 to be produced, so the page whose value
    // raises the flag is still kept.
    bool cancelled() const override { return m_cancelled; }
    QVector<int> values;

private:
    int m_page;
    bool m_cancelled = false;
};
} // namespace

// The page routine hands each page its own pixels only, and a painter that
// holds the whole picture once (the PDF writer's shared JPEG) places it so
// that those pixels land exactly where the piece would: 5 x 3 pages of an
// awkward width, in both units.
TEST(PagePainter, PieceAndWholePictureAgree)
{
    // Keeps only the last picture piece drawn and counts the mark and number calls. The identity
    // transform leaves all figures in layout units.
    struct Recorder : PagePainter {
        Recorder() : PagePainter(QTransform()) {}
        QRect source;
        QRectF target, whole;
        int lines = 0, arcs = 0, numbers = 0;
        void drawPicturePiece(const QRect& s, const QRectF& t, const QRectF& w) override
        {
            source = s;
            target = t;
            whole = w;
        }
        void drawCropMarkLine(const QLineF&, int) override { ++lines; }
        void drawCropMarkArc(const TileLayout::Arc&, int) override { ++arcs; }
        void drawPageNumber(const QString&, const QPointF&) override { ++numbers; }
    };
    // Odd pixel sizes keep pixel edges from lining up with page edges, so rounding of the source
    // rectangle gets exercised.
    const QSize px(1999, 1003);
    for (const Unit unit : {Unit::Millimetre, Unit::Inch}) {
        // k turns the millimetre figures into inches, so both units describe the same physical
        // sizes.
        const float k = unit == Unit::Inch ? float(1 / 25.4) : 1.0f;
        // 1000.7 / 202.94 gives 4.93, so 5 columns, and 502 / 189.3 gives 2.65, so 3 rows, which
        // is the 15 pages asserted below.
        const TileLayout layout(1000.7f * k, 502.0f * k, unit, 202.94f * k, 189.3f * k);
        ASSERT_EQ(layout.pageCount(), 15);
        for (int page = 1; page <= layout.pageCount(); ++page) {
            SCOPED_TRACE(testing::Message() << (unit == Unit::Inch ? "in" : "mm") << " page " << page);
            Recorder r;
            PageMarks marks;
            // Odd pages get crop marks and even pages none, so both counts are checked: 8 lines
            // and 4 arcs, or nothing.
            marks.cropMarks = page % 2 == 1;
            paintPage(r, layout, page, px, marks);
            EXPECT_EQ(r.lines, marks.cropMarks ? 8 : 0);
            EXPECT_EQ(r.arcs, marks.cropMarks ? 4 : 0);
            EXPECT_EQ(r.numbers, 0);
            // At most the region's pixels and one more on each side.
            const double pxPerUnit = px.width() / double(layout.width());
            EXPECT_LE(r.source.width(), layout.printableWidth() * pxPerUnit + 2);
            EXPECT_TRUE(QRect(QPoint(0, 0), px).contains(r.source));
            // Scale of the whole-picture rectangle in units per source pixel. The four checks
            // below show that the source rectangle, placed within that whole rectangle, coincides
            // with the target rectangle.
            const double unitsPerPixelX = r.whole.width() / px.width();
            const double unitsPerPixelY = r.whole.height() / px.height();
            EXPECT_NEAR(r.whole.left() + r.source.left() * unitsPerPixelX, r.target.left(), 1e-4);
            EXPECT_NEAR(r.whole.top() + r.source.top() * unitsPerPixelY, r.target.top(), 1e-4);
            EXPECT_NEAR(r.source.width() * unitsPerPixelX, r.target.width(), 1e-4);
            EXPECT_NEAR(r.source.height() * unitsPerPixelY, r.target.height(), 1e-4);
        }
    }
}

// Crop marks and the page number on a recorded device at 1200 dpi.
TEST(QPainterPagePainter, CropMarksAndPageNumber)
{
    // At 1200 dpi, 1200 / 1440 = 0.833 device pixels per twip.
    const double dpi = 1200, px = dpi / 1440;  // pixels per twip
    const double pxPerMm = dpi / 25.4;
    // 600 × 400 mm on 200 × 250 mm pages gives 3 columns and 2 rows, since 400 / 250 rounds up to
    // 2.
    const TileLayout layout(600.0f, 400.0f, Unit::Millimetre, 200.0f, 250.0f);
    // Printable size in twips: 200 mm is 7874.0 and 250 mm is 9842.5.
    const double wt = 200 * 1440 / 25.4, ht = 250 * 1440 / 25.4;
    struct Case {
        bool marks, numbers;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "marks " << c.marks << " numbers " << c.numbers);
        RecordingDevice dev{int(dpi)};
        TileOptions o;
        o.cropMarks = c.marks;
        o.pageNumbers = c.numbers;
        // One pixel per millimetre, so page 5's piece is at most 200 × 150 px, since only 150 rows
        // remain for the second row. That is where the 201 and 151 limits below come from.
        QImage picture(600, 400, QImage::Format_Grayscale8);
        picture.fill(200);
        {
            // The inner scope destroys the painter, which ends painting, before the engine's
            // records are read.
            QPainter p(&dev);
            QPainterPagePainter page(p, picture, layout, dpi, dpi, QPointF(), QPainterPagePainter::Output::Device);
            paintPage(page, layout, 5, picture.size(), o);
        }
        const RecordingEngine& e = dev.engine();
        ASSERT_EQ(e.lines.size(), c.marks ? 8 : 0);
        ASSERT_EQ(e.paths.size(), c.marks ? 4 : 0);
        if (c.marks) {
            // Each recorded line is compared with the layout's own crop-mark line, scaled from mm
            // to pixels at 1200 / 25.4 = 47.24 px per mm.
            const QVector<QLineF> want = layout.cropMarkLines();
            for (int i = 0; i < 8; ++i) {
                // Pen widths are device pixels: 5 for the straight strokes here and 3 for the arcs
                // below.
                EXPECT_EQ(e.lines[i].penWidth, 5);
                EXPECT_NEAR(e.lines[i].line.x1(), want[i].x1() * pxPerMm, 0.01);
                EXPECT_NEAR(e.lines[i].line.y1(), want[i].y1() * pxPerMm, 0.01);
                EXPECT_NEAR(e.lines[i].line.x2(), want[i].x2() * pxPerMm, 0.01);
                EXPECT_NEAR(e.lines[i].line.y2(), want[i].y2() * pxPerMm, 0.01);
            }
            // Bottom-right stroke ends 360 twips in from the corner, 5 inside the edge.
            EXPECT_NEAR(e.lines[7].line.x1(), (wt - 5) * px, 0.01);
            EXPECT_NEAR(e.lines[7].line.y2(), (ht - 360) * px, 0.01);
            // Quarter circles of radius 270 twips, each inside its corner.
            const QPointF corners[] = {{0, 0}, {(wt - 1) * px, 0}, {0, (ht - 1) * px}, {(wt - 1) * px, (ht - 1) * px}};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(e.paths[i].penWidth, 3);
                const QRectF b = e.paths[i].bounds;
                EXPECT_NEAR(b.width(), 270 * px, 1.0);
                EXPECT_NEAR(b.height(), 270 * px, 1.0);
                // For each arc, this picks the bounding-box corner away from its page corner, then
                // checks that point lies within the page, allowing half a pixel.
                const QPointF far(std::abs(b.left() - corners[i].x()) < 1 ? b.right() : b.left(),
                                  std::abs(b.top() - corners[i].y()) < 1 ? b.bottom() : b.top());
                EXPECT_GE(far.x(), -0.5);
                EXPECT_LE(far.x(), wt * px + 0.5);
                EXPECT_GE(far.y(), -0.5);
                EXPECT_LE(far.y(), ht * px + 0.5);
            }
        }
        ASSERT_EQ(e.texts.size(), c.numbers ? 1 : 0);
        if (c.numbers) {
            EXPECT_EQ(e.texts[0].text, QStringLiteral("5"));
            // Starts at the middle of the printable width, its top on the top edge.
            EXPECT_NEAR(e.texts[0].baseline.x(), 100 / 25.4 * dpi, 0.5);
            EXPECT_NEAR(e.texts[0].baseline.y() - e.texts[0].ascent, 0, 0.5);
        }
        // Only this page's part of the picture: page 5 is row 1, column 1.
        ASSERT_EQ(e.images.size(), 1);
        EXPECT_LE(e.images[0].imageSize.width(), 201);
        EXPECT_LE(e.images[0].imageSize.height(), 151);
        // The piece's target starts at the device origin, because the device is the printable area
        // and the piece fills it from its corner.
        EXPECT_NEAR(e.images[0].target.left(), 0, 1);
        EXPECT_NEAR(e.images[0].target.top(), 0, 1);
    }
}

// Cancel after page 3 of 10 ends the job as a three-page document, and the
// printer's settings are as they were before the job.
TEST(TileRenderer, CancelAfterPageThree)
{
    QTemporaryDir dir;
    // On A4 portrait with 5 mm margins the printable area is 200 × 287 mm. 1000 / 200 gives 5
    // columns and 400 / 287 gives 2 rows, so 10 pages.
    const TileSource src = source(1000.0f, 400.0f);
    for (const bool writerDevice : {false, true}) {
        SCOPED_TRACE(writerDevice ? "PDF writer" : "printer");
        const QString pdf = dir.filePath(writerDevice ? "w.pdf" : "p.pdf");
        CancelAt progress(3);
        TileResult r;
        if (writerDevice) {
            QPdfWriter w(pdf);
            w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                        QPageLayout::Millimeter));
            r = TileRenderer::print(src, &w, 0, 0, TileOptions(), &progress);
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                              QPageLayout::Millimeter));
            // Copy count and colour mode are set before the job, so the checks below can show that
            // printing leaves them as they were.
            printer.setCopyCount(2);
            printer.setColorMode(QPrinter::GrayScale);
            // The layout and duplex mode are saved before printing, to compare with afterwards.
            const QPageLayout before = printer.pageLayout();
            const QPrinter::DuplexMode duplex = printer.duplex();
            r = TileRenderer::print(src, &printer, 0, 0, TileOptions(), &progress);
            EXPECT_EQ(printer.copyCount(), 2);
            EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);
            EXPECT_EQ(printer.duplex(), duplex);
            EXPECT_TRUE(printer.pageLayout().pageSize().isEquivalentTo(before.pageSize()));
            EXPECT_EQ(printer.pageLayout().orientation(), before.orientation());
        }
        EXPECT_EQ(r.pageCount, 10);
        EXPECT_EQ(r.pagesProduced, (QVector<int>{1, 2, 3}));
        EXPECT_EQ(pdfPages(pdf), 3);
    }
}

// Ranges: pages 5-12 of 8 print 5 to 8; first > last prints none while
// the progress still runs through every page; zero width prints nothing.
TEST(TileRenderer, RangesAndEmptyJobs)
{
    QTemporaryDir dir;
    struct Case {
        float w;
        int first, last;
        QVector<int> produced;
        int progressSteps;
    } cases[] = {
        {2200.0f, 5, 12, {5, 6, 7, 8}, 8},  // 8 columns of 287 mm, one row
        {2200.0f, 6, 3, {}, 8},
        {2200.0f, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 8},
        {0.0f, 0, 0, {}, 0},
    };
    // n gives each case its own output file name.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " " << c.first << "-" << c.last);
        const QString pdf = dir.filePath(QStringLiteral("r%1.pdf").arg(++n));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5),
                                          QPageLayout::Millimeter));
        // A page of -1 never matches a progress value, so these jobs are never cancelled.
        CancelAt progress(-1);
        TileSource src = source(c.w, 180.0f);
        const TileResult r = TileRenderer::print(src, &printer, c.first, c.last, TileOptions(), &progress);
        EXPECT_EQ(r.pagesProduced, c.produced);
        // The zero-width case makes one step only, the initial 0.
        EXPECT_EQ(progress.values.size(), c.progressSteps + 1);  // 0, then 1..N
        // An empty job must not leave a PDF file behind.
        if (c.produced.isEmpty())
            EXPECT_FALSE(QFile::exists(pdf)) << "no empty document";
        else
            EXPECT_EQ(pdfPages(pdf), c.produced.size());
    }
}

// Save mode: numbered tiles at screen resolution, BMP directly and other
// formats by their extension.
TEST(TileRenderer, SaveTilesNamesAndSize)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                      QPageLayout::Millimeter));
    // 4 columns x 3 rows = 12 pages of 200 x 287 mm.
    TileSource src = source(700.0f, 700.0f, QSize(700, 700));
    TileOptions o;
    // 1440 / 15 gives 96 pixels per inch, so a tile is 200 / 25.4 × 96 = 755.9, or 756 px wide,
    // and 287 mm gives 1085 px high.
    o.screenTwipsPerPixelX = 15;
    o.screenTwipsPerPixelY = 15;
    const QString bmp = dir.filePath(QStringLiteral("wing.bmp"));
    const TileResult r = TileRenderer::saveTiles(src, printer, bmp, 0, 0, o);
    ASSERT_EQ(r.pageCount, 12);
    // Each tile is named after the base name with a two-digit page number before the extension:
    // wing01.bmp to wing12.bmp.
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("wing%1.bmp").arg(i, 2, 10, QLatin1Char('0'))))) << i;
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("wing13.bmp"))));
    const QImage tile(dir.filePath(QStringLiteral("wing01.bmp")));
    EXPECT_EQ(tile.width(), qRound(200.0 / 25.4 * 96));
    EXPECT_EQ(tile.height(), qRound(287.0 / 25.4 * 96));

    const QString png = dir.filePath(QStringLiteral("part.png"));
    // Only pages 5 to 12 are written this time, so part04.png must be absent.
    const TileResult r2 = TileRenderer::saveTiles(src, printer, png, 5, 12, o);
    EXPECT_EQ(r2.pagesProduced, (QVector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("part04.png"))));
    // The PNG format is checked by reading the file's content, not its name.
    EXPECT_EQ(QImageReader(dir.filePath(QStringLiteral("part07.png"))).format(), QByteArray("png"));
}

// Preview: page 4 of 3 columns x 2 rows shows the picture from (0, PH).
TEST(TileRenderer, PreviewShowsThePagesRegion)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                      QPageLayout::Millimeter));
    // 600 x 574 mm: 3 x 2 pages of 200 x 287; each page's region its own colour.
    TileSource src = source(600.0f, 574.0f, QSize(600, 574));
    // Each page region is filled with its own colour, and the painter is ended before the picture
    // is used for the preview.
    QPainter p(&src.picture);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 3; ++k)
            p.fillRect(QRect(k * 200, j * 287, 200, 287), colours[j * 3 + k]);
    p.end();
    TileOptions o;
    o.screenTwipsPerPixelX = 15;
    o.screenTwipsPerPixelY = 15;
    // Both the centre pixel and the pixel at (2, 2) must show the page's own colour. Page p maps
    // to colour index p − 1, which equals j × 3 + k for row j and column k.
    for (int page = 1; page <= 6; ++page) {
        const TileResult r = TileRenderer::preview(src, printer, page, o);
        EXPECT_EQ(r.pageCount, 6);
        ASSERT_FALSE(r.previewImage.isNull());
        const QImage& img = r.previewImage;
        EXPECT_EQ(QColor(img.pixel(img.width() / 2, img.height() / 2)), colours[page - 1]) << page;
        EXPECT_EQ(QColor(img.pixel(2, 2)), colours[page - 1]) << page;
    }
}

// Page numbers on real PDF output, both writers: each page's number starts
// at the middle of the printable area's top edge (read back by pdftotext).
TEST(TileRenderer, PageNumbersOnPaper)
{
    QTemporaryDir dir;
    const TileSource src = source(580.0f, 560.0f);  // 3 x 2 pages of 197 x 286 mm
    // Margins are 8 mm left, 6 top, 5 right and 5 bottom, so the left and top edges of the
    // printable area differ.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(8, 6, 5, 5), QPageLayout::Millimeter);
    TileOptions o;
    o.pageNumbers = true;
    o.cropMarks = true;
    for (const bool painterPath : {false, true}) {
        SCOPED_TRACE(painterPath ? "painter" : "own writer");
        const QString pdf = dir.filePath(painterPath ? "w.pdf" : "p.pdf");
        TileResult r;
        if (painterPath) {
            QPdfWriter w(pdf);
            w.setPageLayout(a4);
            r = TileRenderer::print(src, &w, 0, 0, o);
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageLayout(a4);
            r = TileRenderer::print(src, &printer, 0, 0, o);
        }
        ASSERT_EQ(r.pageCount, 6);
        QProcess p;
        // pdftotext -bbox prints each word with its box in points, measured from the top-left of
        // the page.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        // Only words made of digits match, and their xMin, yMin and text are captured.
        const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">(\d+)</word>)re"));
        // (8 + 98.5) / 25.4 × 72 gives about 301.9 pt.
        const double midX = (8 + r.layout.printableWidth() / 2) / 25.4 * 72;  // points
        // There are 20 twips in a point, so a 6 mm top margin (340.2 twips) is about 17.0 pt.
        const double top = r.layout.marginYTwips() / 20;
        QVector<int> numbers;
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            numbers.append(m.captured(3).toInt());
            EXPECT_NEAR(m.captured(1).toDouble(), midX, 1.0) << "page " << qPrintable(m.captured(3));
            // The text box may reach a little above the digits' tops.
            EXPECT_NEAR(m.captured(2).toDouble(), top, 3.0) << "page " << qPrintable(m.captured(3));
        }
        // The numbers come back in page order, one per page.
        EXPECT_EQ(numbers, (QVector<int>{1, 2, 3, 4, 5, 6}));
    }
}
