/*
 * Decodes raster pictures from files or from memory with Qt's image readers and FreeImage. Every
 * path works in the same order. First it checks the size the header names against MemoryBudget,
 * then whether the data looks cut off, and only after both does it decode. A picture that is too
 * large or only partly present is therefore refused with its reason rather than decoded. readFile
 * and readByContent try one decoder and then the other and turn the outcome into a ReadResult;
 * decodeBytes does the same for bytes in memory and adds the WMF and EMF renderers. The checks
 * that take a QIODevice seek back to its start, so the next reader sees all the data.
 */
#include "formats/RasterDecoding.h"

#include "formats/ImageCodec.h"
#include "formats/MemoryBudget.h"
#include "formats/Metafile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace RasterDecoding {

using OpenFailure::Reason;

namespace {
void setQtAllocationLimit()
{
    // The limit is in megabytes. With 3 GiB free it is 3072; below 256 MB free it stays at 256, so
    // small pictures still load.
    const qint64 mb = MemoryBudget::availableMemory() / (1024 * 1024);
    QImageReader::setAllocationLimit(int(std::clamp<qint64>(mb, 256, INT_MAX)));
}

quint32 le32(const QByteArray& b, int at)
{
    // A read past the end gives 0, which the callers treat as no size. The bytes are
    // little-endian: 01 02 00 00 reads as 0x0201, which is 513.
    if (at + 4 > b.size())
        return 0;
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
        | quint32(quint8(b[at + 3])) << 24;
}

quint16 le16(const QByteArray& b, int at)
{
    if (at + 2 > b.size())
        return 0;
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// Some decoders hand back a half-drawn picture for a cut-off file. The
// formats with an end marker or a fixed data size are checked first, so
// that nothing half-made gets through.
bool looksTruncated(QIODevice* dev)
{
    const qint64 size = dev->size();
    // When the device cannot seek, nothing is known, and the data is let through.
    if (!dev->seek(0))
        return false;
    const QByteArray head = dev->read(64);
    // Only the last mebibyte is read, so the check costs at most that much. An end marker further
    // back than that is not seen.
    const qint64 from = std::max<qint64>(0, size - (1 << 20));
    QByteArray tail;
    auto readTail = [&] {
        if (dev->seek(from))
            tail = dev->read(size - from);
    };
    bool cut = false;
    if (head.startsWith("\xFF\xD8\xFF")) {
        readTail(); // the end-of-image marker, padding after it allowed
        cut = tail.lastIndexOf(QByteArray("\xFF\xD9", 2)) < 0;
    } else if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) {
        readTail(); // the trailer byte
        int end = int(tail.size());
        // Zero bytes after the trailer are allowed as padding. A tail made only of zeros counts as
        // cut.
        while (end > 0 && tail[end - 1] == '\0')
            --end;
        cut = end == 0 || tail[end - 1] != ';';
    } else if (head.startsWith("\x89PNG\r\n\x1A\n")) {
        readTail();
        cut = !tail.contains("IEND");
    } else if (head.startsWith("BM") && head.size() >= 30) {
        // Uncompressed rows have a known size.
        const quint32 offset = le32(head, 10);
        const quint32 dib = le32(head, 14);
        // Fields that the header does not hold stay 0, and then no size is worked out.
        qint64 w = 0, h = 0, bpp = 0, compression = 0;
        if (dib == 12) {
            w = le16(head, 18);
            h = le16(head, 20);
            bpp = le16(head, 24);
        } else if (dib >= 40) {
            w = qint32(le32(head, 18));
            h = qint32(le32(head, 22));
            bpp = le16(head, 28);
            compression = le32(head, 30);
        }
        // For other compression values the data size cannot be known here, so cut stays false.
        if (w > 0 && bpp > 0 && (compression == 0 || compression == 3 || compression == 6)) {
            // Each row is padded to 4 bytes. Ten pixels at 24 bits give (240 + 31) / 32 * 4 = 32
            // bytes a row, so a 10 by 5 picture with its data at 54 needs 54 + 5 * 32 = 214 bytes.
            // A negative height counts by its size.
            const qint64 stride = (w * bpp + 31) / 32 * 4;
            cut = size < qint64(offset) + std::llabs(h) * stride;
        }
    }
    // Seeks back so that the decoder that follows starts at the first byte.
    dev->seek(0);
    return cut;
}

// These words are both the message and the mark that corrupt() looks for, so the two uses must
// stay the same.
const char* TruncatedText = "The picture data ends too early.";

// Finds the format by content, not by name. The header's size is checked at 4 bytes a pixel before
// any pixel is decoded, and *claimed gets that size even when the read fails.
QImage readWithQt(QIODevice* dev, QString* error, bool* tooLarge, QSize* claimed = nullptr)
{
    QImageReader reader(dev);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty()) {
        *error = QStringLiteral("The picture's format is not known.");
        return {};
    }
    const QSize size = reader.size();
    if (claimed)
        *claimed = size;
    if (size.isValid() && !MemoryBudget::fits(size.width(), size.height(), 4.0)) {
        *tooLarge = true;
        return {};
    }
    // Qt's own limit is set from the memory free now, just before the read.
    setQtAllocationLimit();
    QImage img;
    if (!reader.read(&img) || img.isNull()) {
        *error = reader.errorString();
        if (size.isValid() && !MemoryBudget::fits(size.width(), size.height(), 4.0))
            *tooLarge = true;
        return {};
    }
    return img;
}

QImage readFileWithQt(const QString& path, QString* error, bool* tooLarge, QSize* claimed = nullptr)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return {};
    }
    return readWithQt(&f, error, tooLarge, claimed);
}

// From FreeImage's reading of the header, where it can read it.
bool freeImageTooLarge(const QString& path, int* w, int* h, int* bpp)
{
    if (!ImageCodec::freeImageHeader(path, w, h, bpp))
        return false;
    // 1, 8, 24 and 32-bit pictures are used in place; the others are
    // converted, which needs room for both for a moment.
    const bool direct = *bpp == 1 || *bpp == 8 || *bpp == 24 || *bpp == 32;
    // A 16-bit picture of 1000 by 1000 counts 2 + 4 = 6 bytes a pixel. A 1-bit one counts 1,
    // because a depth below 8 is taken as 8.
    return !MemoryBudget::fits(*w, *h, std::max(*bpp, 8) / 8.0 + (direct ? 0.0 : 4.0));
}

QImage readFileWithFreeImage(const QString& path, QString* error, bool* tooLarge, bool headerChecked = false)
{
    int w = 0, h = 0, bpp = 0;
    // With headerChecked set, the caller has already made this check; w and h then stay 0, so no
    // size check follows a failure.
    if (!headerChecked && freeImageTooLarge(path, &w, &h, &bpp)) {
        *tooLarge = true;
        return {};
    }
    QImage img = ImageCodec::loadWithFreeImage(path, error);
    // After a failed load, a header that is too large at its own depth marks the failure as too
    // large rather than as damage.
    if (img.isNull() && w > 0 && h > 0 && !MemoryBudget::fits(w, h, std::max(bpp, 8) / 8.0))
        *tooLarge = true;
    return img;
}

// True when the header names a size that cannot be held in memory; *size
// is the size it names.
bool headerTooLarge(QIODevice* dev, QSize* size = nullptr)
{
    // Seeks to the start before and after, so the reader made here leaves the device at its start
    // for the next one.
    dev->seek(0);
    QImageReader reader(dev);
    reader.setDecideFormatFromContent(true);
    const QSize claimed = reader.size();
    dev->seek(0);
    if (size)
        *size = claimed;
    return claimed.isValid() && !MemoryBudget::fits(claimed.width(), claimed.height(), 4.0);
}

bool fileHeaderTooLarge(const QString& path, QSize* size)
{
    QFile f(path);
    // Qt's reading of the header comes first. When it names no size, or one that fits, FreeImage's
    // reading is asked as well.
    if (f.open(QIODevice::ReadOnly) && headerTooLarge(&f, size))
        return true;
    int w = 0, h = 0, bpp = 0;
    if (ImageCodec::freeImageHeader(path, &w, &h, &bpp) && !MemoryBudget::fits(w, h, std::max(bpp, 8) / 8.0)) {
        *size = QSize(w, h);
        return true;
    }
    return false;
}

bool fileLooksTruncated(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && looksTruncated(&f);
}

} // namespace

// The decoders' own words are for developers; the user hears the reason.
ReadResult corrupt(const QString& why)
{
    // Any other wording, an empty one included, counts as damage.
    return ReadResult::failed(why == QLatin1String(TruncatedText) ? Reason::Truncated : Reason::Damaged);
}

// Qt first or FreeImage first, the other one by the file's content after.
ReadResult readFile(const QString& path, Order order)
{
    const bool freeImageFirst = order == Order::FreeImageFirst;
    // The first decoder's reading of the header decides "too large" before
    // anything is decoded; a cut-off file is refused before any decoder sees it.
    int w = 0, h = 0, bpp = 0;
    QSize claimed;
    // With FreeImage first, only FreeImage's header is read here; with Qt first, both are read,
    // through fileHeaderTooLarge.
    if (freeImageFirst ? freeImageTooLarge(path, &w, &h, &bpp) : fileHeaderTooLarge(path, &claimed))
        return ReadResult::tooLarge(freeImageFirst ? QSize(w, h) : claimed);
    if (fileLooksTruncated(path))
        return corrupt(QString::fromLatin1(TruncatedText));
    QString err1, err2;
    bool big = false;
    // headerChecked is true because the check above has already used FreeImage's header.
    QImage img = freeImageFirst ? readFileWithFreeImage(path, &err1, &big, true)
                                : readFileWithQt(path, &err1, &big, &claimed);
    if (!img.isNull())
        return ReadResult::picture(std::move(img), freeImageFirst ? "freeimage" : "qt");
    if (big)
        return ReadResult::tooLarge(claimed);
    img = freeImageFirst ? readFileWithQt(path, &err2, &big, &claimed) : readFileWithFreeImage(path, &err2, &big);
    if (!img.isNull())
        return ReadResult::picture(std::move(img), freeImageFirst ? "qt" : "freeimage");
    if (big)
        return ReadResult::tooLarge(claimed);
    // When both decoders fail, the first decoder's words decide between truncated and damaged.
    return corrupt(err1);
}

ReadResult readByContent(const QString& path)
{
    QSize claimed;
    if (fileHeaderTooLarge(path, &claimed))
        return ReadResult::tooLarge(claimed);
    if (fileLooksTruncated(path))
        return corrupt(QString::fromLatin1(TruncatedText));
    QString error;
    bool big = false;
    QImage img = readFileWithQt(path, &error, &big, &claimed);
    if (!img.isNull())
        return ReadResult::picture(std::move(img), "qt");
    if (big)
        return ReadResult::tooLarge(claimed);
    // Qt did not know the content. FreeImage is tried only if it recognises the signature, and
    // then a failure counts as damage rather than an unknown format.
    if (ImageCodec::recognisesContent(path)) {
        img = readFileWithFreeImage(path, &error, &big);
        if (!img.isNull())
            return ReadResult::picture(std::move(img), "freeimage");
        if (big)
            return ReadResult::tooLarge();
        return ReadResult::failed(Reason::Damaged);
    }
    return ReadResult::failed(Reason::UnknownFormat);
}

// *reader is written on every path that reaches a decoder, so it must point somewhere; the other
// outputs may be null.
QImage decodeBytes(const QByteArray& bytes, QString* reader, QString* error, bool* tooLarge, bool* truncated)
{
    if (truncated)
        *truncated = false;
    QString err;
    bool big = false;
    QImage img;
    if (Metafile::isWmf(bytes)) {
        img = Metafile::renderWmf(bytes, &err, &big);
        *reader = "wmf";
    } else if (Metafile::isEmf(bytes)) {
        img = Metafile::renderEmf(bytes, &err, &big);
        *reader = "emf";
    } else {
        QBuffer buf;
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        *reader = "qt";
        // A picture that is too large or cut off is never handed to Qt.
        if (headerTooLarge(&buf)) {
            big = true;
        } else if (looksTruncated(&buf)) {
            err = QString::fromLatin1(TruncatedText);
            if (truncated)
                *truncated = true;
        } else {
            img = readWithQt(&buf, &err, &big);
        }
        // FreeImage is skipped for a picture known to be too large or cut off. *reader stays "qt"
        // when FreeImage fails as well.
        if (img.isNull() && !big && err != QLatin1String(TruncatedText)) {
            // FreeImage knows a few more formats by their signature.
            img = ImageCodec::loadFromMemory(bytes, &big);
            if (!img.isNull())
                *reader = "freeimage";
        }
    }
    if (tooLarge)
        *tooLarge = big;
    // *error is written only on failure; on success it keeps what the caller put there.
    if (img.isNull() && error)
        *error = err;
    return img;
}
} // namespace RasterDecoding
