// PDF pages through Poppler: counts, sizes, rendering at a resolution with
// the page's own physical size, naming, and files that must be refused.
#include "PdfFixture.h"
#include "acquire/PdfImport.h"
#include "acquire/PdfPages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using PdfFixture::Page;
using PdfFixture::PtPerMm;

namespace {
// Bounding box of the dark pixels, and how many there are.
QRect inkBox(const QImage& image, qint64* count)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QRect box;
    *count = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (row[x] < 128) {
                box |= QRect(x, y, 1, 1);
                ++*count;
            }
    }
    return box;
}

Page mmPage(double wMm, double hMm, const QByteArray& content = {})
{
    Page p;
    p.widthPt = wMm * PtPerMm;
    p.heightPt = hMm * PtPerMm;
    p.content = content;
    return p;
}

class PdfTest : public testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(PdfFixture::write(path, bytes));
        return path;
    }
    QTemporaryDir m_dir;
};
} // namespace

// Each page keeps its own size; a rotated page is seen turned and a crop
// box is what a reader shows.
TEST_F(PdfTest, PageCountAndSizes)
{
    Page rotated = mmPage(210, 297);
    rotated.rotate = 90;
    Page cropped = mmPage(420, 297);
    cropped.cropBox = "[" + PdfFixture::number(10 * PtPerMm) + " 0 " + PdfFixture::number(110 * PtPerMm) + ' ' +
                      PdfFixture::number(50 * PtPerMm) + "]";
    const QString path = write(QStringLiteral("sizes.pdf"),
                               PdfFixture::build({mmPage(210, 297), mmPage(841, 594), Page{612, 792}, rotated, cropped}));
    PdfPages pages;
    ASSERT_TRUE(pages.open(path)) << qPrintable(pages.error());
    ASSERT_EQ(pages.pageCount(), 5);
    struct Case {
        int page;
        double widthMm, heightMm;
    };
    const Case cases[] = {{1, 210, 297}, {2, 841, 594}, {3, 215.9, 279.4}, {4, 297, 210}, {5, 100, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const QSizeF mm = pages.pageSize(c.page, Unit::Millimetre);
        EXPECT_NEAR(mm.width(), c.widthMm, 0.001);
        EXPECT_NEAR(mm.height(), c.heightMm, 0.001);
        const QSizeF in = pages.pageSize(c.page, Unit::Inch);
        EXPECT_NEAR(in.width(), c.widthMm / 25.4, 0.0001);
        EXPECT_NEAR(in.height(), c.heightMm / 25.4, 0.0001);
    }
    EXPECT_TRUE(pages.pageSize(0, Unit::Millimetre).isEmpty());
    EXPECT_TRUE(pages.pageSize(6, Unit::Millimetre).isEmpty());
}

// The rendered pixels span the page exactly, and what is drawn lands where
// it is on paper, at every resolution; a large page drawn in bands is
// whole, with no band missing or out of place.
TEST_F(PdfTest, RenderAtResolution)
{
    const double wMm = 60, hMm = 40;
    Page plain = mmPage(wMm, hMm, PdfFixture::boxContent(hMm, 10, 5, 30, 20));
    Page turned = plain;
    turned.rotate = 90;
    const QString path = write(QStringLiteral("box.pdf"), PdfFixture::build({plain, turned}));
    PdfPages pages;
    ASSERT_TRUE(pages.open(path)) << qPrintable(pages.error());
    for (double dpi : {72.0, 150.0, 300.0, 1200.0}) {
        for (int page : {1, 2}) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi, page " << page);
            QString error;
            const QImage image = pages.render(page, dpi, &error);
            ASSERT_FALSE(image.isNull()) << qPrintable(error);
            const bool isTurned = page == 2;
            const QSize expected(int(std::lround((isTurned ? hMm : wMm) / 25.4 * dpi)),
                                 int(std::lround((isTurned ? wMm : hMm) / 25.4 * dpi)));
            EXPECT_EQ(image.size(), expected);
            EXPECT_EQ(image.size(), pages.pixelSize(page, dpi));
            // Turned a quarter clockwise, the box's top-left corner goes to
            // (page height - its bottom, its left).
            const QRectF boxMm = isTurned ? QRectF(hMm - 25, 10, 20, 30) : QRectF(10, 5, 30, 20);
            const double pxPerMm = dpi / 25.4;
            qint64 dark = 0;
            const QRect ink = inkBox(image, &dark);
            EXPECT_NEAR(ink.left(), boxMm.left() * pxPerMm, 1.0);
            EXPECT_NEAR(ink.top(), boxMm.top() * pxPerMm, 1.0);
            EXPECT_NEAR(ink.right() + 1, boxMm.right() * pxPerMm, 1.0);
            EXPECT_NEAR(ink.bottom() + 1, boxMm.bottom() * pxPerMm, 1.0);
            // Solid inside, white paper around it.
            EXPECT_EQ(dark, qint64(ink.width()) * ink.height());
            EXPECT_EQ(qGray(image.pixel(0, 0)), 255);
        }
    }
    const QImage thumb = pages.thumbnail(1, 120);
    EXPECT_EQ(std::max(thumb.width(), thumb.height()), 120);
}

// A page far too large for memory at the resolution asked is refused with
// the resolution named, and renders at a lower one.
TEST_F(PdfTest, ResolutionTooHigh)
{
    const QString path = write(QStringLiteral("banner.pdf"), PdfFixture::build({mmPage(5000, 1000)}));
    const AcquiredPicture big = PdfImport::importPage(path, 1, 1200, Unit::Millimetre);
    EXPECT_FALSE(big.isValid());
    EXPECT_TRUE(big.error.contains(QLatin1String("resolution is too high"))) << qPrintable(big.error);
    EXPECT_TRUE(big.error.contains(QLatin1String("1200 dpi"))) << qPrintable(big.error);
    const AcquiredPicture small = PdfImport::importPage(path, 1, 20, Unit::Millimetre);
    ASSERT_TRUE(small.isValid()) << qPrintable(small.error);
    EXPECT_NEAR(small.width, 5000, 0.01);
}

TEST(PdfImportNames, FromTitles)
{
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"plan.pdf", "plan-pdf"},
        {"PLAN.PDF", "PLAN-pdf"},
        {"plan.Pdf", "plan.Pdf"},  // only the two spellings a reader shows
        {"wing.v2.pdf", "wing.v2-pdf"},
        {"plan.pdf - Adobe Reader", "plan-pdf"},
        {"Adobe Reader - [manual.PDF]", "[manual-pdf]"},
        {"Acrobat Reader - ribs.pdf", "ribs-pdf"},
        {"notes", "notes"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfImport::documentName(QString::fromUtf8(c.title)), QString::fromUtf8(c.name)) << c.title;
}

// The chosen page, at its own size in the unit asked for, named after the file.
TEST_F(PdfTest, ImportChosenPage)
{
    const QString path = write(QStringLiteral("plan.pdf"),
                               PdfFixture::build({mmPage(210, 297), mmPage(594, 420), mmPage(100, 50)}));
    struct Case {
        int page;
        Unit unit;
        double width, height;
    };
    const Case cases[] = {
        {2, Unit::Millimetre, 594, 420},
        {2, Unit::Inch, 594 / 25.4, 420 / 25.4},
        {3, Unit::Millimetre, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " in " << qPrintable(Units::symbol(c.unit)));
        const AcquiredPicture a = PdfImport::importPage(path, c.page, 100, c.unit);
        ASSERT_TRUE(a.isValid()) << qPrintable(a.error);
        EXPECT_EQ(a.name, QStringLiteral("plan-pdf"));
        EXPECT_EQ(a.unit, c.unit);
        EXPECT_NEAR(a.width, c.width, 1e-3);
        EXPECT_NEAR(a.height, c.height, 1e-3);
        // The picture keeps the page's proportion to the pixel.
        EXPECT_NEAR(a.picture.width() / double(a.picture.height()), c.width / c.height, 2.0 / a.picture.height());
    }
    for (int page : {0, 4}) {
        const AcquiredPicture a = PdfImport::importPage(path, page, 100, Unit::Millimetre);
        EXPECT_FALSE(a.isValid());
        EXPECT_TRUE(a.error.contains(QLatin1String("has 3 page(s); there is no page"))) << qPrintable(a.error);
    }
}

// Files that are not a whole, readable PDF give one clear message naming
// the file, and nothing else.
TEST_F(PdfTest, RefusedFiles)
{
    const QByteArray good = PdfFixture::build({mmPage(210, 297, PdfFixture::gridContent(210, 297))});
    struct Case {
        const char* name;
        QByteArray bytes;  // null: no file at all
        const char* says;
    };
    const Case cases[] = {
        {"missing.pdf", QByteArray(), "There is no file of that name."},
        {"empty.pdf", QByteArray(""), "The file is empty."},
        {"picture.pdf", QByteArray("\x89PNG\r\n\x1a\n0000"), "It is not a PDF file."},
        {"locked.pdf", PdfFixture::buildLocked({mmPage(210, 297)}), "protected by a password"},
        {"half.pdf", good.left(good.size() / 2), "ends too early"},
        {"tail.pdf", good.left(good.size() - 20), "ends too early"},
        {"header.pdf", good.left(9), "ends too early"},
        {"scrambled.pdf", QByteArray("%PDF-1.4\n") + QByteArray(4000, '#') + "\n%%EOF\n", "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(QString::fromLatin1(c.name));
        if (!c.bytes.isNull())
            ASSERT_TRUE(PdfFixture::write(path, c.bytes));
        PdfPages pages;
        EXPECT_FALSE(pages.open(path));
        EXPECT_EQ(pages.pageCount(), 0);
        EXPECT_TRUE(pages.error().startsWith(QStringLiteral("Mosarq cannot open \"%1\".").arg(QLatin1String(c.name))))
            << qPrintable(pages.error());
        EXPECT_TRUE(pages.error().contains(QLatin1String(c.says))) << qPrintable(pages.error());
        const AcquiredPicture a = PdfImport::importPage(path, 1, 300, Unit::Millimetre);
        EXPECT_FALSE(a.isValid());
        EXPECT_EQ(a.error, pages.error());
    }
}
