// mosarq-tile end to end: the page count it prints, the PDF's pages and
// the depth and encoding of the pictures in it.
#include "TestEnv.h"
#include "core/Settings.h"
#include "core/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Path of the built mosarq-tile program. Every test here runs it as a separate process and checks
// only its exit status, its output and the files it writes.
QString tile()
{
    return TestEnv::binDir() + QStringLiteral("/mosarq-tile");
}

// A plan: lines and text on white, 2000 x 1400 pixels.
QImage plan(QImage::Format format)
{
    // The picture is always drawn in RGB32, whatever format is asked for. Only the conversion at
    // the end gives the requested depth, so every case carries the same lines, ellipse and text.
    QImage img(2000, 1400, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 3));
    // The loop draws 21 lines, from x = 0 to 1940 in steps of 97. Each runs from the top edge to
    // the mirrored point on the bottom edge, so the strokes spread across the whole picture.
    for (int x = 0; x < 2000; x += 97)
        p.drawLine(x, 0, 2000 - x, 1400);
    p.setPen(QPen(QColor(200, 30, 30), 5));
    p.drawEllipse(QRect(300, 300, 900, 700));
    p.drawText(QPointF(100, 100), QStringLiteral("WING RIB 3"));
    p.end();
    // For the 1-bit case, ThresholdDither turns each pixel plainly black or white with no dither
    // pattern, so the picture stays made of solid lines.
    return format == QImage::Format_Mono ? img.convertToFormat(format, Qt::ThresholdDither) : img.convertToFormat(format);
}

// One row of the pdfimages table: the page the picture sits on, its colour space, its bits per
// component and its encoding.
struct PdfImage {
    int page;
    QString color;
    int bpc;
    QString enc;
};

QVector<PdfImage> listImages(const QString& pdf)
{
    // Runs pdfimages -list and parses its fixed-column text output rather than the PDF itself.
    const TestEnv::RunResult r = TestEnv::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVector<PdfImage> out;
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    // The loop starts at 2 to skip the header line and the rule under it.
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList f = lines[i].simplified().split(QLatin1Char(' '));
        // Lines too short to be table rows are skipped, such as the empty string after the final
        // newline.
        if (f.size() < 10)
            continue;
        // The fields are taken by column: 0 is the page, 5 the colour space, 7 the bits per
        // component and 8 the encoding.
        out.append({f[0].toInt(), f[5], f[7].toInt(), f[8]});
    }
    return out;
}

int pdfPages(const QString& pdf)
{
    const TestEnv::RunResult r = TestEnv::run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(r.out);
    // Gives -1 when pdfinfo prints no "Pages:" line, for example when no PDF was written. The
    // count check then fails with a visible value.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
} // namespace

// Pictures go into the PDF losslessly and in their own depth.
TEST(TileCommand, PdfKeepsDepthLossless)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QImage::Format format;
        const char* color;
        int bpc;
    } cases[] = {
        {"plan1.png", QImage::Format_Mono, "gray", 1},
        {"plang.png", QImage::Format_Grayscale8, "gray", 8},
        {"planc.png", QImage::Format_RGB888, "rgb", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own input file, but all cases share plan.pdf and overwrite it in
        // turn.
        const QString in = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(plan(c.format).save(in));
        const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
        // A 2000 x 1400 picture at 1000 mm wide is 1000 x 700 mm. No paper is given, so the
        // program's default page size applies.
        const TestEnv::RunResult r =
            TestEnv::run(tile(), {in, QStringLiteral("--width"), QStringLiteral("1000mm"), QStringLiteral("--pdf"), pdf,
                                  QStringLiteral("--crop-marks")});
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
        // A4 with 5 mm margins: 200 x 287 mm per page; 1000 x 700 mm.
        EXPECT_TRUE(r.out.contains(QStringLiteral("15 pages (5 columns x 3 rows)"))) << qPrintable(r.out);
        // The PDF must hold as many pages as the printed count: 1000 / 200 = 5 columns, and 700 /
        // 287 ≈ 2.44 rounds up to 3 rows (574 < 700 ≤ 861), so 15 pages.
        EXPECT_EQ(pdfPages(pdf), 15);
        const QVector<PdfImage> images = listImages(pdf);
        // Exactly one picture per page: each page embeds its own cut of the plan.
        ASSERT_EQ(images.size(), 15);
        for (const PdfImage& im : images) {
            // The colour space follows the input: "gray" for both the 1-bit and 8-bit files, "rgb"
            // only for RGB888.
            EXPECT_EQ(im.color, QString::fromLatin1(c.color)) << "page " << im.page;
            EXPECT_EQ(im.bpc, c.bpc) << "page " << im.page;
            // Lossless: Flate ("image") or, for 1-bit parts, Group 4; never JPEG.
            EXPECT_TRUE(im.enc == QLatin1String("image") || (c.bpc == 1 && im.enc == QLatin1String("ccitt")))
                << "page " << im.page << ": " << qPrintable(im.enc);
        }
        // Every page carries only its own part, so the file stays small.
        EXPECT_LT(QFileInfo(pdf).size(), 3 * QFileInfo(in).size() + 20000);
    }
}

// A JPEG source goes into the PDF once, unchanged, whatever the page count.
TEST(TileCommand, JpegPassesThroughOnce)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("photo.jpg"));
    // Quality 85 gives a real JPEG with lossy data, so a re-encode could not produce the same
    // bytes.
    ASSERT_TRUE(plan(QImage::Format_RGB32).save(in, "JPEG", 85));
    const QString pdf = dir.filePath(QStringLiteral("photo.pdf"));
    // 40 inches wide on Letter in landscape. Page numbers are added so each page also carries
    // drawn content besides the picture.
    const TestEnv::RunResult r = TestEnv::run(
        tile(), {in, QStringLiteral("--width"), QStringLiteral("40in"), QStringLiteral("--pdf"), pdf,
                 QStringLiteral("--paper"), QStringLiteral("Letter"), QStringLiteral("--landscape"),
                 QStringLiteral("--page-numbers")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const int pages = pdfPages(pdf);
    // More than four pages are required so the size check below can tell one shared JPEG from a
    // copy per page.
    EXPECT_GT(pages, 4);
    // pdfimages lists a shared picture once for every page that draws it, so the row count must
    // equal the page count.
    const QVector<PdfImage> images = listImages(pdf);
    ASSERT_EQ(images.size(), pages);  // listed once per page that shows it
    for (const PdfImage& im : images)
        EXPECT_EQ(im.enc, QStringLiteral("jpeg"));
    // With pages > 4, embedding the JPEG once per page would make the file several times the
    // input. The limit of 1.2 times the input size leaves room only for one copy plus page
    // overhead. It uses integer arithmetic: size * 12 / 10.
    EXPECT_LT(QFileInfo(pdf).size(), QFileInfo(in).size() * 12 / 10);
}

// Tiles, a page range and the printed count for a paper given in mm.
TEST(TileCommand, TilesAndRange)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("plan.png"));
    ASSERT_TRUE(plan(QImage::Format_Mono).save(in));
    const QString out = dir.filePath(QStringLiteral("wing.bmp"));
    // The tiles are written next to this base name with a two-digit page number, as in wing05.bmp.
    const TestEnv::RunResult r = TestEnv::run(
        tile(), {in, QStringLiteral("--width"), QStringLiteral("1000mm"), QStringLiteral("--tiles"), out,
                 QStringLiteral("--paper"), QStringLiteral("310x220mm"), QStringLiteral("--margins"),
                 QStringLiteral("5mm"), QStringLiteral("--pages"), QStringLiteral("5-12")});
    // 1000 mm / 300 mm ≈ 3.33 rounds up to 4 columns, and 700 mm / 210 mm ≈ 3.33 rounds up to 4
    // rows.
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // 300 x 210 mm printable: 4 columns x 4 rows.
    EXPECT_TRUE(r.out.contains(QStringLiteral("16 pages (4 columns x 4 rows)"))) << qPrintable(r.out);
    // Sorted by name. Only pages 5 to 12 of the 16 may exist, and the bare wing.bmp must not be
    // written.
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("wing*.bmp")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"wing05.bmp", "wing06.bmp", "wing07.bmp", "wing08.bmp", "wing09.bmp",
                                  "wing10.bmp", "wing11.bmp", "wing12.bmp"}));
}

// Bad arguments and unreadable input: a clear message and status 1.
TEST(TileCommand, BadArgumentsAndInput)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("plan.png"));
    ASSERT_TRUE(plan(QImage::Format_Mono).save(in));
    // broken.png holds only the first 120 bytes of a valid PNG, so the file opens but its pixels
    // cannot be decoded.
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    {
        QFile f(in), g(broken);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(f.read(120));
    }
    // Half a JPEG: it must be refused, not passed into the PDF as it is.
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    const QString halfJpeg = dir.filePath(QStringLiteral("half.jpg"));
    ASSERT_TRUE(plan(QImage::Format_RGB32).save(jpeg, "JPEG", 85));
    {
        QFile f(jpeg), g(halfJpeg);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        // The half file keeps the JPEG header but lacks the rest of the compressed data.
        g.write(f.read(f.size() / 2));
    }
    const QString pdf = dir.filePath(QStringLiteral("o.pdf"));
    // Short name for the option, used throughout the table below.
    const QString w = QStringLiteral("--width");
    // Each case pairs an argument list with text that must appear in the error output.
    struct Case {
        QStringList args;
        const char* message;
    } cases[] = {
        {{in, "--pdf", pdf}, "--width"},
        {{in, w, "1000", "--pdf", pdf}, "--width"},
        {{in, w, "1000cm", "--pdf", pdf}, "--width"},
        {{in, w, "1000mm"}, "exactly one"},
        {{in, w, "1000mm", "--pdf", pdf, "--tiles", dir.filePath("t.bmp")}, "exactly one"},
        {{in, w, "1000mm", "--pdf", pdf, "--paper", "B5"}, "--paper"},
        {{in, w, "1000mm", "--pdf", pdf, "--pages", "7-3"}, "--pages"},
        {{in, w, "1000mm", "--pdf", pdf, "--pages", "x"}, "--pages"},
        {{in, w, "1000mm", "--pdf", pdf, "--pages", "99"}, "pages"},
        {{in, w, "1000mm", "--pdf", pdf, "--margins", "200mm"}, "--margins"},
        {{in, w, "1000mm", "--pdf", pdf, "--bogus"}, "unknown option"},
        {{in, w, "1000mm", "--pdf"}, "needs a value"},
        {{in, w, "1000mm", "--pdf", pdf, "--dxf-width", "0"}, "--dxf-width"},
        {{in, in, w, "1000mm", "--pdf", pdf}, "more than one input file"},
        {{in, "--scale-from-record", "--pdf", pdf}, "no record"},
        {{dir.filePath("missing.png"), w, "1000mm", "--pdf", pdf}, "cannot open"},
        {{broken, w, "1000mm", "--pdf", pdf}, "cannot read"},
        {{halfJpeg, w, "1000mm", "--pdf", pdf}, "cannot read"},
        {{in, w, "1000mm", "--printer", "NoSuchQueue"}, "no printer"},
    };
    // Examples from the table: "1000" has no unit and "1000cm" has an unsupported unit. "exactly
    // one" covers both no destination and two destinations. "99" lies beyond the 15 pages. 200 mm
    // margins on each side are wider than the 210 mm A4 page.
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(QLatin1Char(' '))));
        const TestEnv::RunResult r = TestEnv::run(tile(), c.args);
        // Every failure must end with status 1, not 0 or a crash.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.message))) << qPrintable(r.err);
    }
    // This is checked once after all cases: no refused run, including those that got as far as
    // reading the input, may leave o.pdf behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

// --help lists every option; --version is the program's version.
TEST(TileCommand, HelpAndVersion)
{
    const TestEnv::RunResult help = TestEnv::run(tile(), {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // Every option accepted on the command line must be named in the help text.
    for (const char* option : {"--width", "--pdf", "--printer", "--tiles", "--paper", "--landscape", "--margins",
                               "--pages", "--crop-marks", "--page-numbers", "--dxf-width", "--info", "--greyscale"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    const TestEnv::RunResult version = TestEnv::run(tile(), {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // Trimming drops the final newline, so the output must be exactly the program name, a space
    // and Version::Text.
    EXPECT_EQ(version.out.trimmed(),
              QStringLiteral("mosarq-tile %1").arg(Version::Text));
}

// A drawing is rasterized 3000 pixels wide unless --dxf-width says
// otherwise, whatever width the window last used.
TEST(TileCommand, DxfWidthIgnoresTheWindowsSettings)
{
    QTemporaryDir dir;
    const QString dxf = dir.filePath(QStringLiteral("box.dxf"));
    // The drawing holds a single LINE from (0,0) to (200,50), a 4:1 ratio. So 3000 pixels wide
    // gives 750 high, and 400 wide gives 100.
    ASSERT_TRUE(TestEnv::writeFile(
        dxf, "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n200\n21\n50\n0\nENDSEC\n0\nEOF\n"));
    // The window's stored vector width is set to 500. Neither expected size uses it, which proves
    // the command ignores it.
    Settings::write(QStringLiteral("Settings"), QStringLiteral("VectorWidth"), QStringLiteral("500"));
    struct Case {
        QStringList args;
        const char* out;
    } cases[] = {
        {{"--info", dxf}, "dxf 3000x750"},
        {{"--info", dxf, "--dxf-width", "400"}, "dxf 400x100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(QLatin1Char(' '))));
        const TestEnv::RunResult r = TestEnv::run(tile(), c.args);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
        // With --info the program prints only the kind and pixel size, such as "dxf 3000x750".
        EXPECT_EQ(r.out.trimmed(), QLatin1String(c.out));
    }
    // Tiles of the drawing: 3000 pixels over 200 mm, at 96 pixels per inch on screen.
    const QString out = dir.filePath(QStringLiteral("box.png"));
    const TestEnv::RunResult r =
        TestEnv::run(tile(), {dxf, QStringLiteral("--width"), QStringLiteral("200mm"), QStringLiteral("--tiles"), out});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // The first tile takes the base name plus "01".
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("box01.png"))));
    // Clears the stored width again so later tests reading Settings do not see 500.
    Settings::write(QStringLiteral("Settings"), QStringLiteral("VectorWidth"), QString());
}
