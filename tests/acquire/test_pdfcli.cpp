// mosarq-tile with a PDF: the page asked for, at its own size unless a
// width is given, drawn at the resolution asked for; bad choices refused.
#include "PdfFixture.h"
#include "TestEnv.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString tile()
{
    return TestEnv::binDir() + QStringLiteral("/mosarq-tile");
}

// Sizes are given in millimetres and stored in points. Each page carries the grid content, so it
// draws something.
PdfFixture::Page mmPage(double wMm, double hMm)
{
    PdfFixture::Page p;
    p.widthPt = wMm * PdfFixture::PtPerMm;
    p.heightPt = hMm * PdfFixture::PtPerMm;
    p.content = PdfFixture::gridContent(wMm, hMm);
    return p;
}

// Asks pdfinfo for the page count. The result is -1 when its output has no "Pages:" line, for
// example when the tool fails.
int pdfPages(const QString& pdf)
{
    const TestEnv::RunResult r = TestEnv::run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(r.out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Every test gets a fresh three-page plan: A4 portrait, 594 x 420 mm, and 100 x 50 mm.
class PdfCli : public testing::Test {
protected:
    void SetUp() override
    {
        m_plan = m_dir.filePath(QStringLiteral("plan.pdf"));
        // An ASSERT failing in SetUp stops the test before its body runs.
        ASSERT_TRUE(PdfFixture::write(m_plan, PdfFixture::build({mmPage(210, 297), mmPage(594, 420), mmPage(100, 50)})));
    }
    QTemporaryDir m_dir;
    QString m_plan;
};
} // namespace

// On A4 with 5 mm margins a page is 200 x 287 mm: page 2 (594 x 420 mm)
// needs 3 x 2 pages at its own size, 2 x 1 at half its width.
TEST_F(PdfCli, PageAtItsOwnSize)
{
    struct Case {
        QStringList extra;
        const char* layout;
    };
    // 594 / 200 is just under 3, so 3 columns, and 420 / 287 gives 2 rows. At 297 mm the page is
    // 297 x 210 mm, so 2 columns by 1 row. For 16.5 in, 419.1 / 200 gives 3 columns and 592.7 /
    // 287 gives 3 rows. With no --page, page 1 is tiled at 210 x 297 mm, just over 200 x 287, so 2
    // x 2.
    const Case cases[] = {
        {{QStringLiteral("--page"), QStringLiteral("2"), QStringLiteral("--dpi"), QStringLiteral("150")},
         "6 pages (3 columns x 2 rows)"},
        {{QStringLiteral("--page"), QStringLiteral("2"), QStringLiteral("--width"), QStringLiteral("297mm")},
         "2 pages (2 columns x 1 rows)"},
        // Page 1 at 16.5 in (419.1 x 592.7 mm), and as it is (210 x 297 mm).
        {{QStringLiteral("--width"), QStringLiteral("16.5in")}, "9 pages (3 columns x 3 rows)"},
        {{}, "4 pages (2 columns x 2 rows)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.extra.join(QLatin1Char(' '))));
        const QString out = m_dir.filePath(QStringLiteral("out.pdf"));
        // Removing the output first keeps a file left by the case before from passing the page
        // count check.
        QFile::remove(out);
        const TestEnv::RunResult r = TestEnv::run(
            tile(), QStringList{m_plan, QStringLiteral("--pdf"), out, QStringLiteral("--paper"), QStringLiteral("A4"),
                                QStringLiteral("--margins"), QStringLiteral("5mm")} + c.extra);
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
        EXPECT_TRUE(r.out.startsWith(QLatin1String(c.layout))) << qPrintable(r.out);
        // The first word of the report is the page count, and it must equal the pages actually
        // written.
        const int pages = r.out.section(QLatin1Char(' '), 0, 0).toInt();
        EXPECT_EQ(pdfPages(out), pages);
    }
}

TEST_F(PdfCli, Info)
{
    const TestEnv::RunResult r = TestEnv::run(
        tile(), {QStringLiteral("--info"), m_plan, QStringLiteral("--page"), QStringLiteral("2"), QStringLiteral("--dpi"),
                 QStringLiteral("100")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // 594 mm at 100 dpi is 2338.6 px, rounded to 2339; 420 mm is 1653.5 px, rounded to 1654.
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("pdf 2339x1654 page 2 of 3, 594.0 x 420.0 mm at 100 dpi"));
}

TEST_F(PdfCli, RefusedChoices)
{
    const QString locked = m_dir.filePath(QStringLiteral("locked.pdf"));
    // A one-page PDF that needs a password, used by the last two cases.
    ASSERT_TRUE(PdfFixture::write(locked, PdfFixture::buildLocked({mmPage(210, 297)})));
    const QString png = m_dir.filePath(QStringLiteral("plan.png"));
    QImage(10, 10, QImage::Format_RGB32).save(png);
    const QString out = m_dir.filePath(QStringLiteral("x.pdf"));
    struct Case {
        QStringList args;
        const char* says;
    };
    // The cases are: a page past the last of 3; page 0; a resolution above the allowed range;
    // PDF-only options given for a PNG, refused even with a width; a PNG with no width, which has
    // no size of its own; and a locked file, refused both when tiling and with --info.
    const Case cases[] = {
        {{m_plan, QStringLiteral("--page"), QStringLiteral("9"), QStringLiteral("--pdf"), out}, "there is no page 9"},
        {{m_plan, QStringLiteral("--page"), QStringLiteral("0"), QStringLiteral("--pdf"), out}, "bad --page \"0\""},
        {{m_plan, QStringLiteral("--dpi"), QStringLiteral("5000"), QStringLiteral("--pdf"), out}, "bad --dpi \"5000\""},
        {{png, QStringLiteral("--page"), QStringLiteral("2"), QStringLiteral("--width"), QStringLiteral("10mm"),
          QStringLiteral("--pdf"), out},
         "--page and --dpi are for PDF files"},
        {{png, QStringLiteral("--pdf"), out}, "--width is needed"},
        {{locked, QStringLiteral("--pdf"), out}, "protected by a password"},
        {{QStringLiteral("--info"), locked}, "protected by a password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(QLatin1Char(' '))));
        const TestEnv::RunResult r = TestEnv::run(tile(), c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << qPrintable(r.err);
        // Checked after every case, so no refusal may leave a PDF behind.
        EXPECT_FALSE(QFile::exists(out));
    }
}
