/*
 * Streams a PDF straight to disk. open writes the header, reserves the Pages object and writes the
 * font; addPage hands a PdfPagePainter, a friend that can reach the private writers, to paintPage;
 * finish writes the Pages tree, catalog, info, cross-reference table and trailer. write tracks the
 * byte position m_pos, so beginObject can record each object's offset in m_offsets for that table.
 * Picture parts go through encodePiece, which picks a row builder by pixel format, then either
 * PNG-predicts and deflates the rows or encodes them as CCITT Group 4. Once a write fails, later
 * writes are skipped and every public step reports false.
 */
#include "output/PdfTileWriter.h"

#include "output/CcittG4.h"
#include "output/PdfPagePainter.h"

#include <QDateTime>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <cstdlib>

namespace {
// Each QChar is one UTF-16 unit, so characters beyond the basic plane come out as their surrogate
// pair. OR'ing in 0x10000 and dropping the first digit pads each unit to four hex digits: 'é'
// (0xE9) gives "100e9", then "00E9".
QByteArray pdfString(const QString& text)
{
    // UTF-16BE with a byte order mark, as hex: safe for any title.
    QByteArray out = "<FEFF";
    for (QChar c : text)
        out += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    out += '>';
    return out;
}

// zlib stream of the bytes (qCompress puts a 4-byte length before it).
QByteArray deflate(const QByteArray& raw)
{
    QByteArray z = qCompress(raw, 6);
    // Dropping qCompress's big-endian length prefix leaves the zlib header and data that
    // FlateDecode reads.
    return z.mid(4);
}

// The PNG Paeth predictor, from left a, above b and upper-left c, picks whichever is nearest to a
// + b - c; ties go to a, then to b. With a = 10, b = 20 and c = 15, p = 15 and the distances are
// 5, 5 and 0, so c wins.
inline int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    if (pb <= pc)
        return b;
    return c;
}

// Rows filtered the way PNG encoders do: per row, the filter whose output
// has the smallest sum of absolute values.
QByteArray predictRows(const QVector<const uchar*>& rows, int rowBytes, int bpp)
{
    QByteArray out;
    // One filter-type byte comes before each row, so the output holds rows.size() × (rowBytes + 1)
    // bytes.
    out.resize(qsizetype(rows.size()) * (rowBytes + 1));
    uchar* dst = reinterpret_cast<uchar*>(out.data());
    // The first row is predicted against a row of zeros, as PNG defines the row above the first.
    QByteArray zeros(rowBytes, '\0');
    const uchar* prev = reinterpret_cast<const uchar*>(zeros.constData());
    for (const uchar* cur : rows) {
        // Indexed by PNG filter type: 0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth.
        long sums[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < rowBytes; ++i) {
            const int x = cur[i];
            const int a = i >= bpp ? cur[i - bpp] : 0;
            const int b = prev[i];
            const int c = i >= bpp ? prev[i - bpp] : 0;
            // Residuals are taken mod 256 and read as signed, so a byte difference of 255 counts
            // as 1, not 255. For example, x = 10 with a = 12 gives -2, which adds 2 to sums[1].
            sums[0] += std::abs(int(static_cast<signed char>(x)));
            sums[1] += std::abs(int(static_cast<signed char>(x - a)));
            sums[2] += std::abs(int(static_cast<signed char>(x - b)));
            sums[3] += std::abs(int(static_cast<signed char>(x - ((a + b) >> 1))));
            sums[4] += std::abs(int(static_cast<signed char>(x - paeth(a, b, c))));
        }
        int best = 0;
        // Only a strictly smaller sum replaces the current best, so ties go to the lower filter
        // number.
        for (int f = 1; f < 5; ++f)
            if (sums[f] < sums[best])
                best = f;
        *dst++ = uchar(best);
        for (int i = 0; i < rowBytes; ++i) {
            const int x = cur[i];
            const int a = i >= bpp ? cur[i - bpp] : 0;
            const int b = prev[i];
            const int c = i >= bpp ? prev[i - bpp] : 0;
            // Negative results wrap mod 256 when stored; the reader adds the prediction back mod
            // 256.
            int v = x;
            switch (best) {
            case 1: v = x - a; break;
            case 2: v = x - b; break;
            case 3: v = x - ((a + b) >> 1); break;
            case 4: v = x - paeth(a, b, c); break;
            default: break;
            }
            *dst++ = uchar(v);
        }
        // The predictors always look at the unfiltered previous row, so prev points at the source
        // row, not at the output.
        prev = cur;
    }
    return out;
}

bool isGreyTable(const QVector<QRgb>& table)
{
    for (QRgb c : table)
        if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
            return false;
    // An empty table counts as not grey.
    return !table.isEmpty();
}

QByteArray indexedSpace(const QVector<QRgb>& table)
{
    QByteArray hex;
    for (QRgb c : table) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02X%02X%02X", qRed(c), qGreen(c), qBlue(c));
        hex += buf;
    }
    // The Indexed high value is the last index: two entries give hival 1 and a 12-digit hex string
    // of RGB triples.
    return "[/Indexed /DeviceRGB " + QByteArray::number(table.size() - 1) + " <" + hex + ">]";
}
// Lossless stream of a picture part: the colour space, bits per component
// and the Flate data with predictors, or Group 4 data.
struct ImageStream {
    QByteArray colorSpace;  // e.g. "/DeviceGray" or an indexed array
    // Left empty when the default mapping applies.
    QByteArray decode;      // optional /Decode array
    // Set to 1, 8 or 16 by the row builders below.
    int bitsPerComponent = 8;
    // Samples per pixel, passed as /Colors to the Flate predictor.
    int colors = 1;
    int width = 0, height = 0;
    QByteArray data;
    bool ccitt = false;  // Group 4 instead of Flate
};

// The rows of a picture part as the image stream takes them: pointers into
// the picture, or into scratch where rows had to be shifted or converted.
struct PieceRows {
    // One pointer per row of the part. Each points either into the source image, which must
    // outlive the encoding, or into scratch.
    QVector<const uchar*> rows;
    QByteArray scratch;
    int rowBytes = 0;
    int bytesPerPixel = 1;  // for the predictors

    uchar* scratchRow(int y) { return reinterpret_cast<uchar*>(scratch.data()) + qsizetype(y) * rowBytes; }
    void allocate(int bytesPerRow, int height)
    {
        rowBytes = bytesPerRow;
        scratch.resize(qsizetype(rowBytes) * height);
    }
    // Call only once scratch is fully sized: a later resize could move the data these pointers
    // point at.
    void useScratch(int height)
    {
        for (int y = 0; y < height; ++y)
            rows.append(reinterpret_cast<const uchar*>(scratch.constData()) + qsizetype(y) * rowBytes);
    }
};

// 1-bit: grey when the two colours are, otherwise a two-colour palette.
// Bits beyond the width in the last byte are never shown.
void monoRows(const QImage& img, const QRect& r, ImageStream* s, PieceRows* p)
{
    const QVector<QRgb> table = img.colorTable();
    s->bitsPerComponent = 1;
    if (table.size() == 2 && isGreyTable(table)) {
        s->colorSpace = "/DeviceGray";
        // Without /Decode a reader maps bit 0 to black and bit 1 to white. Otherwise the array
        // maps them to the two entries' grey levels, so a white-then-black table gives "[1 0]".
        if (qGray(table[0]) != 0 || qGray(table[1]) != 255)
            s->decode = "[" + PdfTileWriter::number(qGray(table[0]) / 255.0) + " "
                + PdfTileWriter::number(qGray(table[1]) / 255.0) + "]";
    } else {
        QVector<QRgb> t = table;
        // A palette of fewer than two entries is padded with white, so both bit values have a
        // colour.
        while (t.size() < 2)
            t.append(qRgb(255, 255, 255));
        s->colorSpace = indexedSpace(t.mid(0, 2));
    }
    // Format_Mono packs the most significant bit first. A part starting at x = 8k therefore begins
    // on a byte boundary, and its rows can be used in place.
    const int shift = r.x() % 8;
    if (shift == 0) {
        p->rowBytes = (r.width() + 7) / 8;
        for (int y = r.top(); y <= r.bottom(); ++y)
            p->rows.append(img.constScanLine(y) + r.x() / 8);
        return;
    }
    // A part starting inside a byte: each row shifted to start on one.
    p->allocate((r.width() + 7) / 8, r.height());
    // Bytes past the end of the scan line are read as zero.
    const int avail = img.bytesPerLine() - r.x() / 8;
    for (int y = 0; y < r.height(); ++y) {
        const uchar* src = img.constScanLine(r.y() + y) + r.x() / 8;
        uchar* dst = p->scratchRow(y);
        for (int b = 0; b < p->rowBytes; ++b) {
            const int hi = b < avail ? src[b] : 0;
            const int lo = b + 1 < avail ? src[b + 1] : 0;
            // With shift = 3, each output byte takes the low five bits of src[b], moved up, plus
            // the top three bits of src[b + 1]. uchar drops the bits shifted past eight.
            dst[b] = uchar((hi << shift) | (lo >> (8 - shift)));
        }
    }
    p->useScratch(r.height());
}

// 8-bit grey, or a palette unless it is the plain grey ramp.
void eightBitRows(const QImage& img, const QRect& r, ImageStream* s, PieceRows* p)
{
    const QVector<QRgb> table = img.colorTable();
    bool plainGrey = img.format() == QImage::Format_Grayscale8;
    // A palette in which every entry i is grey level i, of any length up to 256, is written as
    // plain DeviceGray. Any other entry makes it indexed.
    if (!plainGrey && isGreyTable(table)) {
        plainGrey = true;
        for (int i = 0; i < table.size(); ++i)
            if (qGray(table[i]) != i)
                plainGrey = false;
    }
    // An image with no table gets a one-entry black palette, so the Indexed space still has hival
    // 0 and a colour.
    s->colorSpace = plainGrey ? QByteArray("/DeviceGray")
                              : indexedSpace(table.isEmpty() ? QVector<QRgb>{qRgb(0, 0, 0)} : table);
    p->rowBytes = r.width();
    for (int y = r.top(); y <= r.bottom(); ++y)
        p->rows.append(img.constScanLine(y) + r.x());
}

// 16-bit grey, most significant byte first as PDF has it.
void sixteenBitRows(const QImage& img, const QRect& r, ImageStream* s, PieceRows* p)
{
    s->bitsPerComponent = 16;
    s->colorSpace = "/DeviceGray";
    // Two bytes per sample, so Sub and Paeth compare each byte with the same byte of the pixel to
    // the left.
    p->bytesPerPixel = 2;
    p->allocate(r.width() * 2, r.height());
    for (int y = 0; y < r.height(); ++y) {
        // Samples are read in host order as quint16 and written high byte first.
        const auto* src = reinterpret_cast<const quint16*>(img.constScanLine(r.y() + y)) + r.x();
        uchar* dst = p->scratchRow(y);
        for (int x = 0; x < r.width(); ++x) {
            dst[2 * x] = uchar(src[x] >> 8);
            dst[2 * x + 1] = uchar(src[x] & 0xFF);
        }
    }
    p->useScratch(r.height());
}

// Colour: 8-bit RGB; transparency is shown over white paper.
void colourRows(const QImage& img, const QRect& r, ImageStream* s, PieceRows* p)
{
    // Works on a local copy, so its rows are copied into scratch rather than pointed at.
    QImage part = img.copy(r);
    if (part.hasAlphaChannel()) {
        // Alpha is composited onto a white RGB888 image.
        QImage flat(part.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, part);
        painter.end();
        part = flat;
    } else if (part.format() != QImage::Format_RGB888) {
        part = part.convertToFormat(QImage::Format_RGB888);
    }
    s->colorSpace = "/DeviceRGB";
    s->colors = 3;
    p->bytesPerPixel = 3;
    p->allocate(r.width() * 3, r.height());
    for (int y = 0; y < r.height(); ++y)
        memcpy(p->scratchRow(y), part.constScanLine(y), size_t(p->rowBytes));
    p->useScratch(r.height());
}

// Builds one lossless image stream for the part of picture inside source. A part wholly outside
// the picture returns width 0 and no data.
ImageStream encodePiece(const QImage& picture, const QRect& source, PdfTileWriter::OneBit oneBit)
{
    using OneBit = PdfTileWriter::OneBit;
    ImageStream s;
    // The local copy keeps the pixel data alive for the row pointers until encoding ends.
    QImage img = picture;
    if (img.format() == QImage::Format_MonoLSB)
        img = img.convertToFormat(QImage::Format_Mono);
    const QRect r = source.intersected(img.rect());
    if (r.isEmpty())
        return s;
    s.width = r.width();
    s.height = r.height();
    PieceRows p;
    p.rows.reserve(r.height());
    switch (img.format()) {
    case QImage::Format_Mono:
        monoRows(img, r, &s, &p);
        break;
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8:
        eightBitRows(img, r, &s, &p);
        break;
    case QImage::Format_Grayscale16:
        sixteenBitRows(img, r, &s, &p);
        break;
    // Every other format becomes 8-bit RGB.
    default:
        colourRows(img, r, &s, &p);
        break;
    }
    // Flate data is made unless Group 4 is forced; in Smaller mode it is the size to beat.
    if (s.bitsPerComponent != 1 || oneBit != OneBit::Group4)
        s.data = deflate(predictRows(p.rows, p.rowBytes, p.bytesPerPixel));
    if (s.bitsPerComponent == 1 && oneBit != OneBit::Flate) {
        // Scanned line drawings: Group 4 is often well below Flate's size.
        QByteArray g4 = CcittG4::encode(p.rows, r.width());
        // In Smaller mode, Group 4 wins only when it is strictly smaller.
        if (oneBit == OneBit::Group4 || g4.size() < s.data.size()) {
            s.data = std::move(g4);
            s.ccitt = true;
        }
    }
    return s;
}
} // namespace

PdfTileWriter::~PdfTileWriter()
{
    // Finishes an unfinished document, so the file still ends in a trailer.
    if (m_open)
        finish();
}

bool PdfTileWriter::open(const QString& path, const QString& title)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_file.errorString();
        return false;
    }
    m_title = title;
    m_open = true;
    m_failed = false;
    m_pos = 0;
    // Object 0 is the xref's free entry, so real objects start at 1.
    m_offsets = {0};
    m_pageIds.clear();
    write("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
    // The number is reserved now so each page can name its parent. The object itself is written by
    // finish, once all kids are known.
    m_pagesId = newObject();
    // Written at once; every page's resources refer to it as /F1.
    m_fontId = newObject();
    beginObject(m_fontId);
    write("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>\nendobj\n");
    return !m_failed;
}

void PdfTileWriter::setPicture(const QImage& picture)
{
    m_picture = picture;
    if (m_picture.format() == QImage::Format_MonoLSB)
        m_picture = m_picture.convertToFormat(QImage::Format_Mono);
}

int PdfTileWriter::newObject()
{
    // The offset stays 0 until beginObject records the real one.
    m_offsets.append(0);
    return m_offsets.size() - 1;
}

void PdfTileWriter::beginObject(int id)
{
    // The offset is taken before the "N 0 obj" line, so the xref points at its start.
    m_offsets[id] = m_pos;
    write(QByteArray::number(id) + " 0 obj\n");
}

void PdfTileWriter::write(const QByteArray& bytes)
{
    if (m_failed)
        return;
    if (m_file.write(bytes) != bytes.size()) {
        m_failed = true;
        m_error = m_file.errorString();
    }
    m_pos += bytes.size();
}

int PdfTileWriter::writeStream(const QByteArray& dict, const QByteArray& data)
{
    const int id = newObject();
    beginObject(id);
    // /Length is exactly data's size; the newline before endstream is not counted.
    write("<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n");
    write(data);
    write("\nendstream\nendobj\n");
    return id;
}

// Walks the marker segments after the FF D8 start marker. Each segment length is big-endian and
// includes its own two bytes, so the next marker sits at i + 2 + len.
bool PdfTileWriter::jpegInfo(const QByteArray& jpeg, int* width, int* height, int* components)
{
    const auto* p = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return false;
    qsizetype i = 2;
    while (i + 4 <= n) {
        if (p[i] != 0xFF)
            return false;
        const uchar marker = p[i + 1];
        // Fill bytes 0xFF before a marker are skipped one at a time.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        const int len = (p[i + 2] << 8) | p[i + 3];
        // Baseline, extended and progressive Huffman frames only.
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            // A frame header holds the precision at i+4, then height, width and component count.
            // For example, bytes 01 E0 02 80 at i+5 give height 480 and width 640.
            if (i + 2 + len > n || len < 8)
                return false;
            *height = (p[i + 5] << 8) | p[i + 6];
            *width = (p[i + 7] << 8) | p[i + 8];
            *components = p[i + 9];
            return *width > 0 && *height > 0 && (*components == 1 || *components == 3);
        }
        // Other frame markers are refused, while C4, C8 and CC pass as ordinary segments. Reaching
        // scan data or the end marker without a frame is also a refusal.
        if ((marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            || marker == 0xD9 || marker == 0xDA)
            return false;
        i += 2 + len;
    }
    return false;
}

bool PdfTileWriter::setSharedJpeg(const QByteArray& jpeg)
{
    int w = 0, h = 0, comps = 0;
    // Nothing is written before open, or for data that jpegInfo refuses.
    if (!m_open || !jpegInfo(jpeg, &w, &h, &comps))
        return false;
    const QByteArray dict = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(w)
        + " /Height " + QByteArray::number(h) + " /ColorSpace "
        + (comps == 1 ? "/DeviceGray" : "/DeviceRGB") + " /BitsPerComponent 8 /Filter /DCTDecode";
    // The bytes go in unchanged under DCTDecode; no pixels are decoded here.
    m_sharedImageId = writeStream(dict, jpeg);
    m_sharedSize = QSize(w, h);
    return !m_failed;
}

QByteArray PdfTileWriter::number(double v)
{
    // Anything that would print as 0.00000 or -0.00000 becomes "0".
    if (std::fabs(v) < 5e-6)
        return "0";
    QByteArray s = QByteArray::number(v, 'f', 5);
    // 0.5 prints as "0.50000" and loses its zeros to become "0.5"; 12.0 becomes "12." and then
    // "12".
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s;
}

QSize PdfTileWriter::pictureSize() const
{
    // A nonzero id means a JPEG was embedded, and its size replaces the picture's.
    return m_sharedImageId ? m_sharedSize : m_picture.size();
}

int PdfTileWriter::writeImagePiece(const QRect& source)
{
    const ImageStream img = encodePiece(m_picture, source, m_oneBit);
    QByteArray dict = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(img.width) + " /Height "
        + QByteArray::number(img.height) + " /ColorSpace " + img.colorSpace + " /BitsPerComponent "
        + QByteArray::number(img.bitsPerComponent);
    if (!img.decode.isEmpty())
        dict += " /Decode " + img.decode;
    // /K -1 selects pure two-dimensional Group 4 coding. For Flate, Predictor 15 tells the reader
    // that each row starts with its own PNG filter byte, and /Colors with /BitsPerComponent gives
    // the bytes per pixel those filters step over.
    if (img.ccitt)
        dict += " /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns " + QByteArray::number(img.width)
            + " /Rows " + QByteArray::number(img.height) + " >>";
    else
        dict += " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " + QByteArray::number(img.colors)
            + " /BitsPerComponent " + QByteArray::number(img.bitsPerComponent) + " /Columns "
            + QByteArray::number(img.width) + " >>";
    return writeStream(dict, img.data);
}

void PdfTileWriter::writePage(const QSizeF& paper, const QByteArray& content, int imageId)
{
    // The content stream is written first, so the page object can point at its number.
    const int contentId = writeStream("/Filter /FlateDecode", deflate(content));
    const int pageId = newObject();
    beginObject(pageId);
    QByteArray resources = "<< /Font << /F1 " + QByteArray::number(m_fontId) + " 0 R >>";
    // The image is listed as /Im0 only when the page shows one.
    if (imageId)
        resources += " /XObject << /Im0 " + QByteArray::number(imageId) + " 0 R >>";
    resources += " >>";
    write("<< /Type /Page /Parent " + QByteArray::number(m_pagesId) + " 0 R /MediaBox [0 0 "
          + number(paper.width()) + " " + number(paper.height()) + "] /Resources "
          + resources + " /Contents " + QByteArray::number(contentId) + " 0 R >>\nendobj\n");
    m_pageIds.append(pageId);
}

bool PdfTileWriter::addPage(const TileLayout& layout, int page, const PageMarks& marks)
{
    // Nothing is added before open, after finish or after a write error.
    if (!m_open || m_failed)
        return false;
    PdfPagePainter painter(*this, layout);
    paintPage(painter, layout, page, pictureSize(), marks);
    painter.finish();
    return !m_failed;
}

bool PdfTileWriter::finish()
{
    // Repeated calls just report the earlier result.
    if (!m_open)
        return !m_failed;
    // Cleared first, so the destructor does not finish again.
    m_open = false;
    QByteArray kids;
    for (int id : m_pageIds)
        kids += QByteArray::number(id) + " 0 R ";
    beginObject(m_pagesId);
    write("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(m_pageIds.size())
          + " >>\nendobj\n");
    const int catalogId = newObject();
    beginObject(catalogId);
    write("<< /Type /Catalog /Pages " + QByteArray::number(m_pagesId) + " 0 R >>\nendobj\n");
    m_infoId = newObject();
    beginObject(m_infoId);
    write("<< /Producer (Mosarq)" + (m_title.isEmpty() ? QByteArray() : " /Title " + pdfString(m_title))
          + " /CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
          + "Z) >>\nendobj\n");
    // The cross-reference table starts here, and startxref gives this offset.
    const qint64 xref = m_pos;
    // Entry 0 is the free-list head with generation 65535; every entry is exactly 20 bytes.
    QByteArray table = "xref\n0 " + QByteArray::number(m_offsets.size()) + "\n0000000000 65535 f \n";
    for (int i = 1; i < m_offsets.size(); ++i) {
        char buf[32];
        // An offset of 15 gives "0000000015 00000 n \n".
        std::snprintf(buf, sizeof buf, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
        table += buf;
    }
    write(table);
    write("trailer\n<< /Size " + QByteArray::number(m_offsets.size()) + " /Root "
          + QByteArray::number(catalogId) + " 0 R /Info " + QByteArray::number(m_infoId)
          + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    // A failed flush is recorded only when there is no earlier error, so the first message is
    // kept.
    if (!m_file.flush() && !m_failed) {
        m_failed = true;
        m_error = m_file.errorString();
    }
    m_file.close();
    // Releases the picture's data.
    m_picture = QImage();
    return !m_failed;
}
