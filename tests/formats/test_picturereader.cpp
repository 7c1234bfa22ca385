/*
 * Exercises the picture readers through PictureReaderRegistry::standard(). It checks which reader
 * a file name picks and that raster, metafile, text and plan files open upright and in their
 * colours. Missing, empty, cut-off, damaged, unknown and oversized files must come back as a
 * non-picture kind with a Reason and one plain-words message. Test inputs are encoded by Qt, saved
 * by ImageCodec by extension, or assembled byte by byte as metafile, PNG and BMP headers, then
 * written into the fixture's temporary folder. MemoryBudget's arithmetic is checked directly, and
 * mosarq-tile's --info output is checked when that binary exists.
 */
#include "formats/ImageCodec.h"
#include "formats/MemoryBudget.h"
#include "formats/PictureReaderRegistry.h"
#include "formats/readers/PlanFileReader.h"
#include "TestEnv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

using OpenFailure::Reason;

namespace {
// Goes through the standard registry, so each test also exercises the registry's choice of reader
// by file name.
ReadResult readFile(const QString& path)
{
    return PictureReaderRegistry::standard().read(path);
}

// Red on the left half, blue on the right, a black mark at the top left:
// a flipped or mirrored picture is caught.
QImage sample(int w = 40, int h = 24)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, x < w / 2 ? qRgb(220, 30, 30) : qRgb(30, 30, 220));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

// Checks the size and three spots: the black mark at (1,1), the red half at (10,20) and the blue
// half at (35,20). Each channel may be off by up to 39, so lossy JPEG and palette output still
// pass, but a flip moves the mark and a mirror swaps the halves.
void expectLooksLikeSample(const QImage& img, const std::string& what)
{
    ASSERT_FALSE(img.isNull()) << what;
    ASSERT_EQ(img.size(), QSize(40, 24)) << what;
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 && std::abs(qBlue(a) - qBlue(b)) < 40;
    };
    EXPECT_TRUE(near(img.pixel(1, 1), qRgb(0, 0, 0))) << what;
    EXPECT_TRUE(near(img.pixel(10, 20), qRgb(220, 30, 30))) << what;
    EXPECT_TRUE(near(img.pixel(35, 20), qRgb(30, 30, 220))) << what;
}

// A failed save records a test failure but still returns whatever bytes were written, possibly
// none.
QByteArray encode(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, format)) << format;
    return bytes;
}

// Gives an empty array when the file cannot be opened; it is used to pick up files that ImageCodec
// wrote to disk.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// These helpers write little-endian values, lowest byte first, so putLe32 turns 0x12345678 into 78
// 56 34 12.
void putLe16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void putLe32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A placeable metafile one inch square, framed, with its left half painted black.
QByteArray sampleWmf()
{
    // The 22-byte placeable header holds a 32-bit key, a zero handle, the box 0,0 to 1000,1000,
    // the units per inch, a reserved zero and then a checksum.
    QByteArray head;
    putLe32(head, 0x9AC6CDD7);
    putLe16(head, 0);
    for (quint16 v : {0, 0, 1000, 1000})
        putLe16(head, v);
    putLe16(head, 1000); // units per inch
    putLe32(head, 0);
    // The checksum is the XOR of the ten little-endian 16-bit words before it, that is, bytes 0 to
    // 19.
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= quint16(quint8(head[i]) | quint8(head[i + 1]) << 8);
    putLe16(head, sum);

    QByteArray recs;
    // A record's size counts 16-bit words: two for the size itself, one for the function, plus one
    // per parameter. A four-parameter rectangle is therefore 7 words.
    auto rec = [&](quint16 fn, std::initializer_list<quint16> params) {
        putLe32(recs, quint32(3 + params.size()));
        putLe16(recs, fn);
        for (quint16 p : params)
            putLe16(recs, p);
    };
    rec(0x020B, {0, 0});          // window origin
    rec(0x020C, {1000, 1000});    // window extent
    rec(0x041B, {1000, 1000, 0, 0}); // the frame, white inside: the drawing's extent
    rec(0x02FC, {0, 0, 0, 0});    // solid black brush
    rec(0x012D, {0});             // select it
    // With right at 500 in a 1000-unit window, the black rectangle covers exactly the left half,
    // which is what MetafilesAreDrawnOnWhite samples.
    rec(0x041B, {1000, 500, 0, 0}); // rectangle bottom, right, top, left
    rec(0x0000, {});              // end

    // The 18-byte standard header: type 1 and a header size of 9 words, then the version. Next
    // comes the total size in 16-bit words (the 18 header bytes plus the records), one object (the
    // brush), the largest record of 7 words (a rectangle) and a zero.
    QByteArray std;
    putLe16(std, 1);
    putLe16(std, 9);
    putLe16(std, 0x0300);
    putLe32(std, quint32((18 + recs.size()) / 2));
    putLe16(std, 1);
    putLe32(std, 7);
    putLe16(std, 0);
    return head + std + recs;
}

// An enhanced metafile 100 x 100 pixels with its left half painted black.
QByteArray sampleEmf()
{
    // Each record is a 32-bit type and a byte size of 8 plus 4 per parameter, e.g. 24 bytes for
    // the rectangle. The body is built first because the header needs its length.
    QByteArray body;
    auto rec = [&](quint32 type, std::initializer_list<quint32> params) {
        putLe32(body, type);
        putLe32(body, quint32(8 + 4 * params.size()));
        for (quint32 p : params)
            putLe32(body, p);
    };
    rec(39, {1, 0, 0x000000, 0}); // brush 1: solid black
    rec(37, {1});                 // select it
    rec(43, {0, 0, 49, 99});      // rectangle
    rec(14, {0, 16, 20});         // end
    // The 88-byte header: type 1 and its size, the bounds and frame, a signature and version, and
    // the total bytes. Then come 5 records (the header plus the four in the body), 2 handles,
    // three zeroed description and palette fields, and the reference device size.
    QByteArray head;
    putLe32(head, 1);
    putLe32(head, 88);
    for (quint32 v : {0u, 0u, 99u, 99u})
        putLe32(head, v); // bounds, device pixels
    // 2646 hundredths of a millimetre is 100 pixels at 96 dpi: 100 / 96 × 25.4 ≈ 26.46 mm.
    for (quint32 v : {0u, 0u, 2646u, 2646u})
        putLe32(head, v); // frame, 0.01 mm
    putLe32(head, 0x464D4520);
    putLe32(head, 0x10000);
    putLe32(head, quint32(88 + body.size()));
    putLe32(head, 5);
    putLe16(head, 2);
    putLe16(head, 0);
    putLe32(head, 0);
    putLe32(head, 0);
    putLe32(head, 0);
    // 960 pixels across 254 mm is 96 pixels per 25.4 mm, which agrees with the frame above.
    for (quint32 v : {96u * 10, 96u * 10, 254u, 254u})
        putLe32(head, v); // device pixels and millimetres: 96 dpi
    return head + body;
}

// This is the reflected CRC-32 that PNG chunks carry. It starts from all ones and shifts one bit
// at a time. When the low bit falls out, 0u - (c & 1u) is all ones, so 0xEDB88320 is XORed in. The
// result is inverted at the end.
quint32 crc32(const QByteArray& data)
{
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A PNG whose header claims width x height; only a token of data follows,
// which no decoder can turn into rows. colourType 2 is RGB, 6 RGBA.
QByteArray giantPng(quint32 width, quint32 height, char colourType = 2)
{
    // After the signature, IHDR holds 13 data bytes: big-endian width and height, bit depth,
    // colour type and three zero bytes. Its CRC covers the chunk type and data.
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray ihdr("IHDR");
    for (quint32 v : {width, height}) {
        quint32 be = qToBigEndian(v);
        ihdr.append(reinterpret_cast<const char*>(&be), 4);
    }
    ihdr.append('\x08'); // 8 bits a channel
    ihdr.append(colourType);
    ihdr.append("\x00\x00\x00", 3);
    quint32 len = qToBigEndian<quint32>(13);
    png.append(reinterpret_cast<const char*>(&len), 4);
    png.append(ihdr);
    quint32 crc = qToBigEndian(crc32(ihdr));
    png.append(reinterpret_cast<const char*>(&crc), 4);
    // IDAT carries only two data bytes and IEND none. Each length leaves out the 4-byte type,
    // hence the minus 4, while the CRC includes the type.
    for (const QByteArray& chunk : {QByteArray("IDAT\x78\x9c", 6), QByteArray("IEND")}) {
        quint32 n = qToBigEndian<quint32>(quint32(chunk.size() - 4));
        png.append(reinterpret_cast<const char*>(&n), 4);
        png.append(chunk);
        quint32 c = qToBigEndian(crc32(chunk));
        png.append(reinterpret_cast<const char*>(&c), 4);
    }
    return png;
}

// A BMP whose header claims width x height at 24 bits.
QByteArray giantBmp(qint32 width, qint32 height)
{
    // A 14-byte file header, with sizes left zero and pixel data at offset 54 = 14 + 40, then a
    // 40-byte info header with one plane and 24 bits, ended by six zero words. The 256 filler
    // bytes fall far short of the rows: 200000 x 200000 at 3 bytes would be 120 GB.
    QByteArray b("BM");
    putLe32(b, 0);
    putLe32(b, 0);
    putLe32(b, 54);
    putLe32(b, 40);
    putLe32(b, quint32(width));
    putLe32(b, quint32(height));
    putLe16(b, 1);
    putLe16(b, 24);
    for (int i = 0; i < 6; ++i)
        putLe32(b, 0);
    b.append(QByteArray(256, '\x7F'));
    return b;
}

// Gives each test its own temporary folder. put writes raw bytes, and putFreeImage saves a QImage
// through ImageCodec in the format its extension names. Both return the full path and record a
// failure if the write fails.
class Readers : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    QString put(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(TestEnv::writeFile(path, bytes));
        return path;
    }
    QString putFreeImage(const QString& name, const QImage& img)
    {
        const QString path = m_dir.filePath(name);
        QString error;
        EXPECT_TRUE(ImageCodec::saveByExtension(img, path, &error)) << error.toStdString();
        return path;
    }
};

// The reader is chosen by the name's last four characters, ignoring case, so "a.xtiff" ends in
// "tiff" and "ajpeg" in "jpeg". Names that match nothing, such as .webp, .doc or no extension, go
// to the content reader. Only the DXF reader needs a raster width.
TEST(ReaderTable, LastFourCharactersChooseTheReader)
{
    struct Case {
        const char* path;
        const char* reader;
    };
    const Case cases[] = {
        {"/p/plan.cvm", "plan"},     {"/p/PLAN.CVM", "plan"},      {"/p/a.bmp", "qt"},
        {"/p/a.DIB", "qt"},          {"/p/a.gif", "qt"},           {"/p/a.jpeg", "qt"},
        {"/p/a.Jpg", "qt"},          {"/p/a.wmf", "metafile"},     {"/p/a.emf", "metafile"},
        {"/p/a.ico", "qt"},          {"/p/a.cur", "qt"},           {"/p/a.png", "freeimage"},
        {"/p/a.tif", "freeimage"},   {"/p/a.tiff", "freeimage"},   {"/p/a.wbmp", "freeimage"},
        {"/p/a.xpm", "freeimage"},   {"/p/a.psd", "freeimage"},    {"/p/a.tga", "freeimage"},
        {"/p/a.dxf", "dxf"},         {"/p/a.pdf", "pdf"},          {"/p/a.DAT", "airfoil"},
        {"/p/a.cor", "airfoil"},     {"/p/a.txt", "text"},         {"/p/a.webp", "content"},
        {"/p/a.doc", "content"},     {"/p/noext", "content"},
        // Only the last four characters count.
        {"/p/a.xtiff", "freeimage"}, {"/p/ajpeg", "qt"},
    };
    for (const Case& c : cases) {
        const PictureFileReader* reader = PictureReaderRegistry::standard().readerFor(QString::fromLatin1(c.path));
        ASSERT_NE(reader, nullptr) << c.path;
        EXPECT_EQ(reader->name(), QString::fromLatin1(c.reader)) << c.path;
        EXPECT_EQ(reader->needsRasterWidth(), QByteArray(c.reader) == "dxf") << c.path;
    }
}

// A default-constructed registry holds no readers. readerFor gives null, and read reports
// Unsupported with the standard wording built from the file name alone.
TEST(ReaderTable, ARegistryWithoutAReaderForTheFileRefusesIt)
{
    const PictureReaderRegistry none;
    EXPECT_EQ(none.readerFor("/p/a.png"), nullptr);
    const ReadResult r = none.read("/p/a.png");
    EXPECT_EQ(r.kind, ReadResult::Unsupported);
    EXPECT_EQ(r.errorMessage, "Mosarq cannot open \"a.png\".\nIt is not a picture or drawing in a format Mosarq reads.");
}

// Every raster reader gives the picture back upright and in its colours.
TEST_F(Readers, EachRasterFormatOpens)
{
    const QImage img = sample();
    struct Case {
        QString name;
        QByteArray bytes; // empty: written by FreeImage by extension
        const char* reader;
    };
    const std::vector<Case> cases = {
        {"a.bmp", encode(img, "BMP"), "qt"},
        {"a.dib", encode(img, "BMP"), "qt"},
        {"a.gif", {}, "qt"},
        {"a.jpg", encode(img, "JPEG"), "qt"},
        {"a.jpeg", encode(img, "JPEG"), "qt"},
        {"a.ico", encode(img, "ICO"), "qt"},
        {"a.cur", encode(img, "ICO").replace(0, 4, QByteArray("\0\0\2\0", 4)), "qt"}, // same layout, type 2
        {"a.png", {}, "freeimage"},
        {"a.tif", {}, "freeimage"},
        {"a.tiff", {}, "freeimage"},
        {"a.tga", {}, "freeimage"},
        {"a.ppm", {}, "freeimage"},
        {"a.pcx", encode(img, "PNG"), "freeimage"}, // misnamed: found by its signature
        {"a.xpm", encode(img, "XPM"), "freeimage"},
    };
    for (const Case& c : cases) {
        // r.reader must name the expected reader, so a fall-back to another reader is caught even
        // when the picture looks right.
        const QString path = c.bytes.isEmpty() ? putFreeImage(c.name, img) : put(c.name, c.bytes);
        const ReadResult r = readFile(path);
        EXPECT_EQ(r.kind, ReadResult::Picture) << c.name.toStdString() << ": " << r.errorMessage.toStdString();
        EXPECT_EQ(r.reader, QString::fromLatin1(c.reader)) << c.name.toStdString();
        expectLooksLikeSample(r.image, c.name.toStdString());
    }
}

// The 8-bit grey and 1-bit pictures must come back in those formats, not widened. Pixel (1,1) lies
// in the black mark, so after the threshold it must read as 0.
TEST_F(Readers, GreyAndOneBitPicturesStayNarrow)
{
    QImage grey = sample().convertToFormat(QImage::Format_Grayscale8);
    QImage mono = sample().convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    const ReadResult g = readFile(putFreeImage("g.png", grey));
    const ReadResult m = readFile(putFreeImage("m.tif", mono));
    ASSERT_EQ(g.kind, ReadResult::Picture);
    ASSERT_EQ(m.kind, ReadResult::Picture);
    EXPECT_EQ(g.image.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(m.image.format(), QImage::Format_Mono);
    EXPECT_EQ(g.image.pixel(30, 20), grey.pixel(30, 20));
    EXPECT_EQ(qGray(m.image.pixel(1, 1)), 0);
}

// The readers report themselves as wmf and emf, not as the metafile entry that chose them. Probes
// at one fifth and four fifths of the width on the middle row must read dark and white, and the
// white shows the unpainted half was filled. A width of at least 20 keeps the probes apart.
TEST_F(Readers, MetafilesAreDrawnOnWhite)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reader;
    };
    const Case cases[] = {{"m.wmf", sampleWmf(), "wmf"}, {"m.emf", sampleEmf(), "emf"}};
    for (const Case& c : cases) {
        const ReadResult r = readFile(put(c.name, c.bytes));
        ASSERT_EQ(r.kind, ReadResult::Picture) << c.name << ": " << r.errorMessage.toStdString();
        EXPECT_EQ(r.reader, QString::fromLatin1(c.reader));
        const QImage& img = r.image;
        ASSERT_GE(img.width(), 20) << c.name;
        const int y = img.height() / 2;
        EXPECT_LT(qGray(img.pixel(img.width() / 5, y)), 60) << c.name << " left half black";
        EXPECT_GT(qGray(img.pixel(img.width() * 4 / 5, y)), 200) << c.name << " right half white";
    }
}

// The longer middle line widens the picture, and the trailing CRLF adds no fourth row, so the
// height is exactly three single-line heights. Every pixel must be grey (equal channels), more
// than ten must be dark, and the top-right corner must be pure white.
TEST_F(Readers, TextIsDrawnBlackOnWhiteSizedToTheText)
{
    const ReadResult one = readFile(put("one.txt", "Wing rib"));
    const ReadResult three = readFile(put("three.txt", "Wing rib\r\nWing rib with a longer line\r\nx\r\n"));
    ASSERT_EQ(one.kind, ReadResult::Picture);
    ASSERT_EQ(three.kind, ReadResult::Picture);
    EXPECT_EQ(one.reader, "text");
    EXPECT_GT(three.image.width(), one.image.width());
    EXPECT_EQ(three.image.height(), one.image.height() * 3);
    int dark = 0;
    bool onlyGreys = true;
    for (int y = 0; y < one.image.height(); ++y)
        for (int x = 0; x < one.image.width(); ++x) {
            const QRgb p = one.image.pixel(x, y);
            dark += qGray(p) < 100;
            onlyGreys = onlyGreys && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
        }
    EXPECT_GT(dark, 10);
    EXPECT_TRUE(onlyGreys);
    EXPECT_EQ(one.image.pixel(one.image.width() - 1, 0), qRgb(255, 255, 255));
}

TEST_F(Readers, NonPictureKinds)
{
    // These never read the file: the window hands them on.
    EXPECT_EQ(readFile(m_dir.filePath("doc.pdf")).kind, ReadResult::Pdf);
    // None of these paths is created. naca.COR also shows that the choice by name ignores case
    // here.
    EXPECT_EQ(readFile(m_dir.filePath("naca.dat")).kind, ReadResult::Airfoil);
    EXPECT_EQ(readFile(m_dir.filePath("naca.COR")).kind, ReadResult::Airfoil);
}

TEST_F(Readers, UnknownExtensionsAreSniffedOrRefused)
{
    // A name that matches no reader falls to the content reader, which must recognise the PNG
    // bytes. Plain words in a .doc give Unsupported with UnknownFormat and no image.
    const ReadResult png = readFile(put("scan.unknown", encode(sample(), "PNG")));
    EXPECT_EQ(png.kind, ReadResult::Picture);
    expectLooksLikeSample(png.image, "sniffed png");

    const ReadResult doc = readFile(put("notes.doc", "just some words, not a picture\n"));
    EXPECT_EQ(doc.kind, ReadResult::Unsupported);
    EXPECT_EQ(doc.failure, Reason::UnknownFormat);
    EXPECT_TRUE(doc.image.isNull());
}

// Cut-off and damaged files give a message and no picture, whatever decoder
// would have returned half of one.
TEST_F(Readers, TruncatedAndCorruptFilesGiveAnError)
{
    // At 400 x 300, halving a file keeps the whole header but drops most of the pixel data. The
    // PNG, TIFF and GIF files are saved through ImageCodec and read back from disk to be halved.
    // Each case must yield Error, its Reason and a null image.
    const QImage big = sample(400, 300);
    QString err;
    const QString fullPng = m_dir.filePath("full.png");
    ASSERT_TRUE(ImageCodec::saveByExtension(big, fullPng, &err));
    const QString fullTif = m_dir.filePath("full.tif");
    ASSERT_TRUE(ImageCodec::saveByExtension(big, fullTif, &err));
    const QString fullGif = m_dir.filePath("full.gif");
    ASSERT_TRUE(ImageCodec::saveByExtension(big, fullGif, &err));
    struct Case {
        QString name;
        QByteArray bytes;
        Reason reason;
    };
    // Keeps the first half, e.g. 5000 of 10000 bytes.
    auto half = [](const QByteArray& b) { return b.left(b.size() / 2); };
    const std::vector<Case> cases = {
        {"cut.jpg", half(encode(big, "JPEG")), Reason::Truncated},
        {"cut.gif", half(readAll(fullGif)), Reason::Truncated},
        {"cut.bmp", half(encode(big, "BMP")), Reason::Truncated},
        {"cut.png", half(readAll(fullPng)), Reason::Truncated},
        // TIFF keeps its directory at the end: a cut one just has no pictures.
        {"cut.tif", half(readAll(fullTif)), Reason::Damaged},
        {"noise.png", QByteArray(5000, '\x5A'), Reason::Damaged},
        {"empty.jpg", QByteArray(), Reason::Empty},
        {"fake.bmp", QByteArray("BM this is not a bitmap at all"), Reason::Truncated}, // rows its header claims are missing
    };
    for (const Case& c : cases) {
        const ReadResult r = readFile(put(c.name, c.bytes));
        EXPECT_EQ(r.kind, ReadResult::Error) << c.name.toStdString();
        EXPECT_EQ(r.failure, c.reason) << c.name.toStdString() << ": " << r.errorMessage.toStdString();
        EXPECT_TRUE(r.image.isNull()) << c.name.toStdString();
    }
}

// One wording for every file that does not open: its name, then why.
TEST_F(Readers, FilesThatDoNotOpenSayWhyInPlainWords)
{
    // folder.bmp is a directory and plain.txt a file. This lets the cases name a folder, a file
    // inside a missing folder and a file inside a plain file; the last two read as missing.
    QDir(m_dir.path()).mkdir("folder.bmp");
    put("plain.txt", "words");
    const QString tooLarge = "The picture is 1000000 x 1000000 pixels, too large for the memory of this computer.\n"
                             "Try it at a lower resolution.";
    struct Case {
        QString path; // inside the test folder
        QByteArray bytes; // written unless null
        QString why;
    };
    const std::vector<Case> cases = {
        {"gone.png", {}, "There is no file of that name."},
        {"no folder/gone.png", {}, "There is no file of that name."},
        {"plain.txt/gone.png", {}, "There is no file of that name."},
        {"folder.bmp", {}, "It is a folder, not a file."},
        {"empty.jpg", QByteArray(""), "The file is empty."},
        {"cut.jpg", encode(sample(400, 300), "JPEG").left(3000),
         "The file ends too early: it was probably not copied or downloaded completely."},
        {"noise.png", QByteArray(5000, '\x5A'), "The file is damaged, or it is not the kind of file its name says."},
        {"notes.doc", "just words", "It is not a picture or drawing in a format Mosarq reads."},
        {"giant.png", giantPng(1000000, 1000000), tooLarge},
        {"garbage.cvm", QByteArray(3000, 'q') + "12345678", "The plan file does not hold a picture that can be read."},
        {"binary.dxf", "AutoCAD Binary DXF\r\n\x1a", "Binary DXF drawings cannot be read; save the drawing as a text DXF file."},
        {"nothing.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", "The drawing holds nothing that can be drawn."},
    };
    for (const Case& c : cases) {
        const QString path = m_dir.filePath(c.path);
        // Null bytes mean nothing is written. QByteArray("") is empty but not null, so empty.jpg
        // is created with zero bytes.
        if (!c.bytes.isNull())
            put(c.path, c.bytes);
        const ReadResult r = readFile(path);
        EXPECT_NE(r.kind, ReadResult::Picture) << c.path.toStdString();
        // Each expected message quotes only the file name, so "no folder/gone.png" is reported as
        // "gone.png", followed by a newline and the reason.
        EXPECT_EQ(r.errorMessage, "Mosarq cannot open \"" + QFileInfo(path).fileName() + "\".\n" + c.why)
            << c.path.toStdString();
    }
}

// errno values map to Reasons. The message names only the file, not its directory, and ReadFailed
// appends the system's text in parentheses.
TEST(OpenFailureText, SystemErrorsInPlainWords)
{
    EXPECT_EQ(OpenFailure::fromErrno(ENOENT), Reason::Missing);
    EXPECT_EQ(OpenFailure::fromErrno(EISDIR), Reason::Folder);
    EXPECT_EQ(OpenFailure::fromErrno(EACCES), Reason::NoPermission);
    EXPECT_EQ(OpenFailure::message("/home/me/locked.png", Reason::NoPermission),
              "Mosarq cannot open \"locked.png\".\nYou do not have permission to read it.");
    EXPECT_EQ(OpenFailure::fromErrno(EIO), Reason::ReadFailed);
    EXPECT_EQ(OpenFailure::message("/mnt/usb/plan.png", Reason::ReadFailed, QString::fromLocal8Bit(strerror(EIO))),
              "Mosarq cannot open \"plan.png\".\nThe file could not be read (" + QString::fromLocal8Bit(strerror(EIO)) + ").");
}

// The size in the header alone must be refused as TooLarge: these files hold no rows, so decoding
// would end with another Reason. The .unknown case shows the check also applies when the reader is
// picked by content.
TEST_F(Readers, PicturesTooLargeForMemoryAreRefusedBeforeDecoding)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"giant.png", giantPng(1000000, 1000000)},
        {"giant.bmp", giantBmp(200000, 200000)},
        {"giant.unknown", giantPng(1000000, 1000000)},
    };
    for (const Case& c : cases) {
        const ReadResult r = readFile(put(c.name, c.bytes));
        EXPECT_EQ(r.kind, ReadResult::Error) << c.name;
        EXPECT_EQ(r.failure, Reason::TooLarge) << c.name;
        EXPECT_TRUE(r.errorMessage.contains(" too large for the memory of this computer.")) << c.name;
    }
}

// fitsIn takes width, height, bytes per pixel and the available bytes. It accepts a size when the
// picture plus one copy fits within nine tenths of what is available. For 1000 x 1000 x 4 that is
// 4 MB doubled to 8 MB: 8888889 x 0.9 ≈ 8000000 fits, but 8800000 x 0.9 = 7920000 does not.
TEST(MemoryBudget, PictureAndOneEditedCopyInNineTenthsOfWhatIsFree)
{
    const qint64 GB = qint64(1) << 30;
    struct Case {
        qint64 width, height;
        double bytesPerPixel;
        qint64 available;
        bool fits;
    };
    // The A0 scan is 19866 x 28087 x 3 ≈ 1.67 GB, doubled 3.35 GB, which is under 0.9 x 8 GB.
    // 60000 x 60000 x 4 = 14.4 GB, doubled 28.8 GB, exceeds nine tenths of 22 GB. A
    // 600000000-pixel row at 4 bytes is 2.4 GB, past the int range. Zero and negative sizes are
    // refused.
    const Case cases[] = {
        // A scanned A0 plan at 600 dpi (1.7 GB in colour) on an ordinary machine.
        {19866, 28087, 3, 8 * GB, true},
        // Over Qt's own 256 MB limit, well within memory.
        {17000, 17000, 1, 2 * GB, true},
        {60000, 60000, 4, 16 * GB, false},
        {60000, 60000, 4, 22 * GB, false},
        // 8 MB for the picture and its copy: the edge at nine tenths.
        {1000, 1000, 4, 8888889, true},
        {1000, 1000, 4, 8800000, false},
        // Rows an int cannot index, whatever the memory.
        {600000000, 1, 4, 1024 * GB, false},
        {0, 100, 4, 8 * GB, false},
        {100, -1, 4, 8 * GB, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoryBudget::fitsIn(c.width, c.height, c.bytesPerPixel, c.available), c.fits)
            << c.width << "x" << c.height << " at " << c.bytesPerPixel << " in " << c.available;
}

// The picture that froze the window: its header is refused before any row is
// decoded. The file holds no rows, so an attempt to decode would end as
// "damaged", not as "too large".
TEST_F(Readers, HeaderOfAHugePictureIsRefusedWithoutDecoding)
{
    // The test is skipped where MemoryBudget::fits accepts this size on this machine, because the
    // header would then pass and a decode would be tried.
    if (MemoryBudget::fits(60000, 60000, 4))
        GTEST_SKIP() << "this machine could hold a 60000 x 60000 picture";
    const QString path = put("huge.png", giantPng(60000, 60000, 6));
    QElapsedTimer clock;
    clock.start();
    const ReadResult r = readFile(path);
    EXPECT_LT(clock.elapsed(), 5000); // a guard only
    EXPECT_EQ(r.kind, ReadResult::Error);
    EXPECT_EQ(r.failure, Reason::TooLarge);
    // The size read from the header comes back in pictureSize and in the message.
    EXPECT_EQ(r.pictureSize, QSize(60000, 60000));
    EXPECT_EQ(r.errorMessage, "Mosarq cannot open \"huge.png\".\n"
                              "The picture is 60000 x 60000 pixels, too large for the memory of this computer.\n"
                              "Try it at a lower resolution.");
}

// Qt refuses pictures over 256 MB unless told otherwise; a scan that fits opens.
TEST_F(Readers, ScanOverQtsDefaultLimitOpensWhenItFits)
{
    // 17000 x 17000 at one byte is 289000000 bytes, past Qt's 256 MB limit. The guard asks for 4
    // bytes a pixel.
    const int side = 17000; // 276 MiB in grey
    if (!MemoryBudget::fits(side, side, 4))
        GTEST_SKIP() << "not enough memory on this machine";
    QImage scan(side, side, QImage::Format_Grayscale8);
    scan.fill(255);
    scan.setPixel(0, 0, 0);
    const QString path = m_dir.filePath("scan.jpg");
    ASSERT_TRUE(scan.save(path, "JPEG", 50));
    // Frees the source picture before reading, so the test never holds both at once.
    scan = QImage();
    const ReadResult r = readFile(path);
    ASSERT_EQ(r.kind, ReadResult::Picture) << r.errorMessage.toStdString();
    EXPECT_EQ(r.image.size(), QSize(side, side));
}

// ---------------------------------------------------------------- plan files

QByteArray planOf(const QByteArray& picture, const QByteArray& trailer)
{
    // A plan file holds the picture's bytes in reverse order followed by an 8-byte trailer. For
    // example, "abc" with trailer "12345678" gives "cba12345678".
    QByteArray reversed = picture;
    std::reverse(reversed.begin(), reversed.end());
    return reversed + trailer;
}

// Two different trailers must give the same image, and it must equal a direct decode of the JPEG
// once both are in RGB32. BMP, GIF, ICO and WMF pictures inside a plan also open; the GIF comes
// from ImageCodec via disk.
TEST_F(Readers, PlanFileOpensAsThePictureItHolds)
{
    const QByteArray jpeg = encode(sample(), "JPEG");
    QImage direct;
    ASSERT_TRUE(direct.loadFromData(jpeg, "JPEG"));
    const ReadResult a = readFile(put("a.cvm", planOf(jpeg, "ABCDEFGH")));
    const ReadResult b = readFile(put("b.CVM", planOf(jpeg, QByteArray(8, '\xFF'))));
    ASSERT_EQ(a.kind, ReadResult::Picture) << a.errorMessage.toStdString();
    ASSERT_EQ(b.kind, ReadResult::Picture);
    EXPECT_EQ(a.reader, "plan");
    EXPECT_EQ(a.image.convertToFormat(QImage::Format_RGB32), direct.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(a.image, b.image); // the trailer plays no part

    // The other picture kinds a plan may hold.
    QString err;
    const QString gif = m_dir.filePath("plan.gif");
    ASSERT_TRUE(ImageCodec::saveByExtension(sample(), gif, &err));
    for (const char* fmt : {"BMP", "GIF", "ICO"}) {
        const QByteArray bytes = QByteArray(fmt) == "GIF" ? readAll(gif) : encode(sample(), fmt);
        const ReadResult r = readFile(put(QString("p%1.cvm").arg(fmt), planOf(bytes, "12345678")));
        ASSERT_EQ(r.kind, ReadResult::Picture) << fmt;
        expectLooksLikeSample(r.image, fmt);
    }
    const ReadResult wmf = readFile(put("w.cvm", planOf(sampleWmf(), "12345678")));
    EXPECT_EQ(wmf.kind, ReadResult::Picture);
}

// "trailer.cvm" is exactly the 8-byte trailer and "short.cvm" one byte less; both are too short.
// Zero bytes keep the general empty-file wording. A cut JPEG inside a plan gets the same
// ends-too-early wording as a plain file.
TEST_F(Readers, PlanFileErrors)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"trailer.cvm", QByteArray("12345678"), "The plan file is too short to hold a picture."},
        {"short.cvm", QByteArray("1234567"), "The plan file is too short to hold a picture."},
        {"nothing.cvm", QByteArray(), "The file is empty."},
        {"garbage.cvm", QByteArray(3000, 'q') + "12345678", "The plan file does not hold a picture that can be read."},
        {"cut.cvm", planOf(encode(sample(400, 300), "JPEG").left(2000), "12345678"),
         "The file ends too early: it was probably not copied or downloaded completely."},
    };
    for (const Case& c : cases) {
        const ReadResult r = readFile(put(c.name, c.bytes));
        EXPECT_EQ(r.kind, ReadResult::Error) << c.name;
        EXPECT_TRUE(r.image.isNull()) << c.name;
        EXPECT_EQ(r.errorMessage, QStringLiteral("Mosarq cannot open \"%1\".\n").arg(c.name) + c.message) << c.name;
    }
}

// pictureBytes drops the last 8 bytes and reverses the rest. Exactly 8 bytes gives an empty
// picture with ok true; fewer than 8 sets ok false.
TEST(PlanBytes, TrailerDroppedAndOrderRestored)
{
    bool ok = false;
    EXPECT_EQ(PlanFileReader::pictureBytes("cba12345678", &ok), "abc");
    EXPECT_TRUE(ok);
    EXPECT_EQ(PlanFileReader::pictureBytes("12345678", &ok), "");
    EXPECT_TRUE(ok);
    PlanFileReader::pictureBytes("1234", &ok);
    EXPECT_FALSE(ok);
}

// ---------------------------------------------------------------- mosarq-tile --info

TEST_F(Readers, InfoCommandPrintsReaderAndSize)
{
    // Skipped unless mosarq-tile exists in the build's binary folder. --info prints the reader
    // name and the pixel size.
    const QString tool = TestEnv::binDir() + "/mosarq-tile";
    if (!QFile::exists(tool))
        GTEST_SKIP() << "mosarq-tile not built";
    const QString png = putFreeImage("info.png", sample());
    TestEnv::RunResult r = TestEnv::run(tool, {"--info", png});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "freeimage 40x24");

    // One line from (0,0) to (200,50). At --dxf-width 400 the scale is 2, so the height is 50 x 2
    // = 100.
    const QString dxf = put("box.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n200\n21\n50\n0\nENDSEC\n0\nEOF\n");
    r = TestEnv::run(tool, {"--info", dxf, "--dxf-width", "400", "--greyscale"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "dxf 400x100");

    // A failure exits with 1, leaves stdout empty and puts the standard message on stderr.
    r = TestEnv::run(tool, {"--info", m_dir.filePath("missing.jpg")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("Mosarq cannot open \"missing.jpg\".")) << r.err.toStdString();

    r = TestEnv::run(tool, {"--info", put("x.doc", "words")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("It is not a picture or drawing in a format Mosarq reads.")) << r.err.toStdString();
}
} // namespace
