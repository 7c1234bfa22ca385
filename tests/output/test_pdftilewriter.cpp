// The tiled PDF writer's pictures, read back by Poppler (pdfimages): every
// depth and encoding gives back exactly the pixels that went in.
#include "TestEnv.h"
#include "output/PdfTileWriter.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Draws uniform random grey bytes from a fixed seed, then converts them to the requested format;
// the same seed always gives the same pixels, so the Group 4 and Flate noise cases encode
// identical pictures.
QImage noise(int w, int h, QImage::Format f, quint32 seed)
{
    QImage img(w, h, QImage::Format_Grayscale8);
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.scanLine(y)[x] = uchar(rng.bounded(256));
    // For a 1-bit target, threshold dithering makes each pixel black or white on its own value,
    // with no error spreading to neighbours, which gives the encoder the least regular input.
    return img.convertToFormat(f, Qt::ThresholdDither);
}

// Long runs, lines of every slope and text: the runs and modes of a plan.
QImage drawing(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 60; ++i)
        p.drawLine(QPoint((i * 97) % w, 0), QPoint((i * 211) % w, h - 1));
    // A solid bar 7 pixels high gives long black runs across a third of the width.
    p.fillRect(QRect(w / 3, h / 3, w / 3, 7), Qt::black);
    p.drawText(QPoint(20, h / 2), QStringLiteral("RIB 7 - 3 mm BALSA"));
    p.end();
    return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// pdfimages writes each embedded image as a numbered PNG under the prefix "i". The files are
// sorted by name so the images come back in pdfimages' numbering order. Each file is loaded before
// the temporary directory is deleted on return.
QVector<QImage> extract(const QString& pdf)
{
    QTemporaryDir dir;
    TestEnv::run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("i"))});
    QVector<QImage> out;
    for (const QString& f : QDir(dir.path()).entryList({QStringLiteral("i-*.png")}, QDir::Files, QDir::Name))
        out.append(QImage(dir.filePath(f)));
    return out;
}

// Going through RGB32 first resolves any colour table. A 1-bit picture whose 0 bits are white then
// compares equal to one whose 0 bits are black, as long as they look the same.
QImage grey(const QImage& img)
{
    return img.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Grayscale8);
}
} // namespace

TEST(PdfTileWriter, PicturesComeBackExactly)
{
    QImage inverted = drawing(900, 300);
    // Swapping the table alone would invert how the picture looks; flipping every bit next
    // restores the look.
    inverted.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    inverted.invertPixels();  // same look, 0 bits white
    // Indexed noise gets a table whose entries are not grey, so this case can only pass if the
    // palette itself reaches the PDF; it is compared in colour.
    QImage palette = noise(333, 120, QImage::Format_Grayscale8, 3).convertToFormat(QImage::Format_Indexed8);
    palette.setColorTable([] {
        QVector<QRgb> t;
        for (int i = 0; i < 256; ++i)
            t.append(qRgb(i, 255 - i, (i * 7) % 256));
        return t;
    }());
    // The odd widths (1001, 6003, 333, 517, 250) make rows end partway through a byte. An empty
    // encoding skips the listing check, and colour selects an RGB comparison instead of a grey
    // one.
    struct Case {
        const char* name;
        QImage picture;
        PdfTileWriter::OneBit oneBit;
        const char* encoding;  // what pdfimages lists
        bool colour;
    } cases[] = {
        {"1-bit noise, Group 4", noise(1001, 200, QImage::Format_Mono, 1), PdfTileWriter::OneBit::Group4, "ccitt", false},
        {"1-bit noise, Flate", noise(1001, 200, QImage::Format_Mono, 1), PdfTileWriter::OneBit::Flate, "image", false},
        {"1-bit drawing, Group 4", drawing(6003, 400), PdfTileWriter::OneBit::Group4, "ccitt", false},
        {"1-bit drawing, smaller", drawing(6003, 400), PdfTileWriter::OneBit::Smaller, "", false},
        {"1-bit white is 0", inverted, PdfTileWriter::OneBit::Group4, "ccitt", false},
        {"1-bit white is 0, Flate", inverted, PdfTileWriter::OneBit::Flate, "image", false},
        {"1-bit all black", [] { QImage i(300, 40, QImage::Format_Mono); i.fill(0); i.setColorTable({qRgb(0,0,0), qRgb(255,255,255)}); return i; }(), PdfTileWriter::OneBit::Group4, "ccitt", false},
        {"grey", noise(517, 90, QImage::Format_Grayscale8, 2), PdfTileWriter::OneBit::Smaller, "image", false},
        {"palette", palette, PdfTileWriter::OneBit::Smaller, "image", true},
        {"rgb", noise(250, 80, QImage::Format_Grayscale8, 4).convertToFormat(QImage::Format_RGB888), PdfTileWriter::OneBit::Smaller, "image", true},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage& pic = c.picture;
        // Two columns: the second page's part starts inside a byte of a 1-bit row.
        const float w = 2.0f, h = float(2.0 * pic.height() / pic.width());
        // A printable width of 1 inch splits the 2-inch picture into 2 columns. A printable height
        // of h + 0.01 keeps the quotient below 1, so there is exactly one row.
        const TileLayout layout(w, h, Unit::Inch, 1.0f, h + 0.01f, 0, 0, 1440 * 1.5, 1440 * (h + 1));
        // Every case writes the same file name, replacing the previous case's PDF.
        const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
        PdfTileWriter writer;
        ASSERT_TRUE(writer.open(pdf));
        writer.setPicture(pic);
        writer.setOneBitEncoding(c.oneBit);
        ASSERT_TRUE(writer.addPage(layout, 1, {true, true}));
        ASSERT_TRUE(writer.addPage(layout, 2, {}));
        ASSERT_TRUE(writer.finish());
        const QVector<QImage> images = extract(pdf);
        // Each of the two pages must embed exactly one picture.
        ASSERT_EQ(images.size(), 2);
        for (int page = 1; page <= 2; ++page) {
            // The expected pixels are the layout's own source rectangle for the page, so the
            // writer must embed exactly that piece.
            const QRect src = layout.pagePiece(page, pic.size()).source;
            const QImage want = grey(pic.copy(src));
            const QImage got = images[page - 1];
            ASSERT_EQ(got.size(), want.size()) << "page " << page;
            if (c.colour) {
                EXPECT_EQ(got.convertToFormat(QImage::Format_RGB32), pic.copy(src).convertToFormat(QImage::Format_RGB32))
                    << "page " << page;
            } else {
                EXPECT_EQ(grey(got), want) << "page " << page;
            }
        }
        // The Smaller mode lists no expected encoding, because either encoding may win.
        if (*c.encoding) {
            const TestEnv::RunResult list = TestEnv::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
            EXPECT_TRUE(list.out.contains(QString::fromLatin1(c.encoding))) << qPrintable(list.out);
        }
    }
}

TEST(PdfTileWriter, JpegInfoAcceptsOnlyWholeFrames)
{
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(img.save(&b, "JPEG"));
    }
    int w = 0, h = 0, c = 0;
    EXPECT_TRUE(PdfTileWriter::jpegInfo(jpeg, &w, &h, &c));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    // A JPEG saved from an RGB picture reports 3 components.
    EXPECT_EQ(c, 3);
    // A stream cut short after 20 bytes must be rejected rather than read past its end.
    EXPECT_FALSE(PdfTileWriter::jpegInfo(jpeg.left(20), &w, &h, &c));
    // A PNG signature is not a JPEG.
    EXPECT_FALSE(PdfTileWriter::jpegInfo(QByteArray("\x89PNG\r\n\x1a\n", 8), &w, &h, &c));
    EXPECT_FALSE(PdfTileWriter::jpegInfo(QByteArray(), &w, &h, &c));
}
