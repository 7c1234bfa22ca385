/*
 * Opens a picture file and returns either an image or the reason it cannot be opened. The decoding
 * path is chosen from the last four characters of the name and, where that gives no answer, from
 * the bytes themselves. read passes the path through readerFor to readByKind, which checks access
 * and emptiness and then hands off to the raster, metafile, DXF, text or plan readers. Failures
 * carry a Reason plus a detail, and read words the user message once at the end. Before decoding,
 * a size read from the header is weighed against availableMemory through fits, and several
 * signatures are checked for data that ends early. decodeBytes and the two metafile renderers do
 * the same decoding for bytes already in memory.
 */
#include "formats/PictureReader.h"

#include "formats/ImageCodec.h"
#include "formats/PlanFileReader.h"
#include "formats/dxf/DxfReader.h"
#include "core/FileUtils.h"

#include <FreeImage.h>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QStringDecoder>
#include <QSvgRenderer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <emf2svg.h>
#include <fcntl.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace PictureReader {

ReaderKind readerFor(const QString& path)
{
    // Only four characters are compared, so "photo.jpeg" gives "JPEG" and "scan.tiff" gives
    // "TIFF"; that is why the lists hold four-letter entries without a dot.
    const QString last = path.right(4).toUpper();
    if (last == QLatin1String(".CVM"))
        return ReaderKind::Plan;
    // Platform kinds are read by Qt first, or as metafiles; FreeImage kinds are read by FreeImage
    // first (see readByKind).
    static const QStringList platform = {".BMP", ".DIB", ".GIF", ".JPG", "JPEG", ".WMF", ".EMF", ".ICO", ".CUR"};
    static const QStringList freeImage = {".CUT", ".DDS", ".IFF", ".LBM", ".JNG", ".KOA", ".MNG",
                                          ".PBM", ".PCD", ".PCX", ".PGM", ".PNG", ".PPM", ".PSD",
                                          ".RAS", ".TGA", ".TIF", "TIFF", "WBMP", ".XBM", ".XPM"};
    if (platform.contains(last))
        return ReaderKind::Platform;
    if (freeImage.contains(last))
        return ReaderKind::FreeImage;
    if (last == QLatin1String(".DXF"))
        return ReaderKind::Dxf;
    if (last == QLatin1String(".PDF"))
        return ReaderKind::Pdf;
    // PDF and airfoil kinds are not decoded here; readByKind returns a bare Result of that kind
    // for the caller to act on.
    if (last == QLatin1String(".DAT") || last == QLatin1String(".COR"))
        return ReaderKind::Airfoil;
    if (last == QLatin1String(".TXT"))
        return ReaderKind::Text;
    return ReaderKind::Other;
}

QString documentName(const QString& title)
{
    return FileUtils::fileTitle(title);
}

// ---------------------------------------------------------------- memory

namespace {
// Returns -1 when the file cannot be opened or does not parse as an integer, so a value such as
// "max" counts as no limit.
qint64 readNumberFile(const char* path)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 v = f.readAll().trimmed().toLongLong(&ok);
    return ok ? v : -1;
}
} // namespace

qint64 availableMemory()
{
    qint64 avail = -1;
    QFile info(QStringLiteral("/proc/meminfo"));
    if (info.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : info.readAll().split('\n')) {
            // MemAvailable is in kB: "MemAvailable: 2048000 kB" becomes 2048000 * 1024 =
            // 2,097,152,000 bytes.
            if (line.startsWith("MemAvailable:")) {
                const QList<QByteArray> parts = line.simplified().split(' ');
                if (parts.size() >= 2)
                    avail = parts[1].toLongLong() * 1024;
            }
        }
    }
    // Without a usable /proc/meminfo the estimate falls back to 1 GiB.
    if (avail < 0)
        avail = qint64(1) << 30;

    // Address-space limit less what is mapped already.
    rlimit lim{};
    if (getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) {
        QFile statm(QStringLiteral("/proc/self/statm"));
        qint64 used = 0;
        if (statm.open(QIODevice::ReadOnly))
            used = statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
        avail = std::min<qint64>(avail, qint64(lim.rlim_cur) - used);
    }
    // A control group's memory limit (containers).
    const qint64 max = readNumberFile("/sys/fs/cgroup/memory.max");
    const qint64 current = readNumberFile("/sys/fs/cgroup/memory.current");
    // Both files must parse for the group limit to count; an unparsed "max" leaves the estimate as
    // it was.
    if (max > 0 && current >= 0)
        avail = std::min(avail, max - current);
    // A limit already exceeded gives a negative figure; it is clamped to zero, so fits then
    // refuses pictures.
    return std::max<qint64>(avail, 0);
}

bool fitsIn(qint64 width, qint64 height, double bytesPerPixel, qint64 availableBytes)
{
    // Non-positive sizes, and sizes an int cannot hold, are refused outright.
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return false;
    // A QImage row must stay addressable with an int.
    if (double(width) * std::max(bytesPerPixel, 1.0) > double(INT_MAX))
        return false;
    // A picture that opens but cannot be edited once is of no use.
    const double need = 2.0 * double(width) * double(height) * bytesPerPixel;
    // Example: 4000 x 3000 at 4 bytes per pixel needs 2 * 48,000,000 = 96,000,000 bytes, so about
    // 106.7 million bytes must be available.
    return need <= double(availableBytes) * 0.9;
}

bool fits(qint64 width, qint64 height, double bytesPerPixel)
{
    return fitsIn(width, height, bytesPerPixel, availableMemory());
}

// ---------------------------------------------------------------- helpers

namespace {
struct Failure {
    QString message;
    bool tooLarge = false;
};

// Packs a decoded image and the name of the decoder that made it into a Picture result.
Result picture(QImage img, const QString& reader)
{
    Result r;
    r.kind = Result::Picture;
    r.image = std::move(img);
    r.reader = reader;
    return r;
}

using OpenFailure::Reason;

// The message is worded once, by Read, which knows the path.
Result failed(Reason reason, const QString& detail = {}, QSize size = {})
{
    Result r;
    // Only UnknownFormat maps to Unsupported; every other reason is an Error. The detail kept here
    // is what OpenFailure::message receives later in read.
    r.kind = reason == Reason::UnknownFormat ? Result::Unsupported : Result::Error;
    r.failure = reason;
    r.errorMessage = detail;
    r.pictureSize = size;
    return r;
}

Result outOfMemory(QSize size = {})
{
    return failed(Reason::TooLarge, {}, size);
}

Result systemError(int err)
{
    const Reason reason = OpenFailure::fromErrno(err);
    // Only ReadFailed keeps the system's own text; the other errno values map to reasons worded by
    // OpenFailure.
    return failed(reason, reason == Reason::ReadFailed ? QString::fromLocal8Bit(std::strerror(err)) : QString());
}

// 0 when the file can be opened for reading, else the system's error number.
int accessError(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // The file is really opened, so permission errors show as they would for a decoder. A
    // directory opens for reading, hence the separate fstat check.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    int err = 0;
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    ::close(fd);
    return err;
}

void setQtAllocationLimit()
{
    const qint64 mb = availableMemory() / (1024 * 1024);
    // The limit is given in megabytes and is never below 256: with 100 MB free, Qt still gets 256.
    QImageReader::setAllocationLimit(int(std::clamp<qint64>(mb, 256, INT_MAX)));
}

quint32 le32(const QByteArray& b, int at)
{
    // Past the end of the buffer this yields 0, which makes the bitmap size test below skip a
    // header that is too short.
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
    if (!dev->seek(0))
        return false;
    const QByteArray head = dev->read(64);
    // Only the last mebibyte is read for end markers, so a huge file costs at most 1 MiB of
    // reading.
    const qint64 from = std::max<qint64>(0, size - (1 << 20));
    QByteArray tail;
    auto readTail = [&] {
        if (dev->seek(from))
            tail = dev->read(size - from);
    };
    bool cut = false;
    if (head.startsWith("\xFF\xD8\xFF")) {
        readTail(); // the end-of-image marker, padding after it allowed
        // Any end marker in the tail is accepted, so padding after it does not make the file count
        // as cut.
        cut = tail.lastIndexOf(QByteArray("\xFF\xD9", 2)) < 0;
    } else if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) {
        readTail(); // the trailer byte
        int end = int(tail.size());
        // Trailing zero bytes are skipped. The file counts as whole only when the last other byte
        // is the ';' trailer.
        while (end > 0 && tail[end - 1] == '\0')
            --end;
        cut = end == 0 || tail[end - 1] != ';';
    } else if (head.startsWith("\x89PNG\r\n\x1A\n")) {
        readTail();
        // The file counts as whole when the IEND chunk name appears anywhere in the tail.
        cut = !tail.contains("IEND");
    } else if (head.startsWith("BM") && head.size() >= 30) {
        // Uncompressed rows have a known size.
        const quint32 offset = le32(head, 10);
        const quint32 dib = le32(head, 14);
        qint64 w = 0, h = 0, bpp = 0, compression = 0;
        // A 12-byte header holds 16-bit width, height and bit count. A header of 40 bytes or more
        // holds a signed 32-bit width and height, where a negative height means rows stored top
        // down; hence std::llabs below.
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
        // Only the listed compression values get the size test. For any other value, cut stays
        // false and the decoder decides.
        if (w > 0 && bpp > 0 && (compression == 0 || compression == 3 || compression == 6)) {
            // Rows are padded to four bytes: 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12
            // bytes, so 10 rows after a 54-byte offset need 174 bytes.
            const qint64 stride = (w * bpp + 31) / 32 * 4;
            cut = size < qint64(offset) + std::llabs(h) * stride;
        }
    }
    // Rewinds so the next decoder starts from the first byte.
    dev->seek(0);
    return cut;
}

// corrupt compares its argument with this exact text to tell a cut-off file from a damaged one.
const char* TruncatedText = "The picture data ends too early.";

QImage readWithQt(QIODevice* dev, QString* error, bool* tooLarge, QSize* claimed = nullptr)
{
    QImageReader reader(dev);
    // The format comes from the bytes, not the suffix, so misnamed files still decode. An empty
    // format means Qt recognised nothing.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty()) {
        *error = QStringLiteral("The picture's format is not known.");
        return {};
    }
    const QSize size = reader.size();
    if (claimed)
        *claimed = size;
    // The header's size is weighed before decoding. An invalid size skips this check and leaves
    // the matter to the allocation limit.
    if (size.isValid() && !fits(size.width(), size.height(), 4.0)) {
        *tooLarge = true;
        return {};
    }
    // The Qt allocation limit is refreshed from current memory before each read.
    setQtAllocationLimit();
    QImage img;
    if (!reader.read(&img) || img.isNull()) {
        *error = reader.errorString();
        // A failed read whose claimed size no longer fits the memory measured now is reported as
        // too large, not with the decoder's text.
        if (size.isValid() && !fits(size.width(), size.height(), 4.0))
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
    // When FreeImage cannot read the header, the answer is "not too large" and decoding goes
    // ahead.
    if (!ImageCodec::freeImageHeader(path, w, h, bpp))
        return false;
    // 1, 8, 24 and 32-bit pictures are used in place; the others are
    // converted, which needs room for both for a moment.
    const bool direct = *bpp == 1 || *bpp == 8 || *bpp == 24 || *bpp == 32;
    // Bytes per pixel: 24-bit gives 3, 1-bit gives max(1, 8) / 8 = 1, and 16-bit gives 2 + 4 = 6,
    // counting the converted copy.
    return !fits(*w, *h, std::max(*bpp, 8) / 8.0 + (direct ? 0.0 : 4.0));
}

QImage readFileWithFreeImage(const QString& path, QString* error, bool* tooLarge, bool headerChecked = false)
{
    int w = 0, h = 0, bpp = 0;
    // With headerChecked the header is not read again, so w and h stay 0 and the size test after a
    // failure is skipped.
    if (!headerChecked && freeImageTooLarge(path, &w, &h, &bpp)) {
        *tooLarge = true;
        return {};
    }
    QImage img = ImageCodec::loadWithFreeImage(path, error);
    // A decode failure on a picture whose header size does not fit now is reported as too large
    // instead of damaged.
    if (img.isNull() && w > 0 && h > 0 && !fits(w, h, std::max(bpp, 8) / 8.0))
        *tooLarge = true;
    return img;
}

// The decoders' own words are for developers; the user hears the reason.
Result corrupt(const QString& why)
{
    return failed(why == QLatin1String(TruncatedText) ? Reason::Truncated : Reason::Damaged);
}

// True when the header names a size that cannot be held in memory; *size
// is the size it names.
bool headerTooLarge(QIODevice* dev, QSize* size = nullptr)
{
    // The first seek lets the reader start at byte 0; the second leaves the device there for the
    // next decoder.
    dev->seek(0);
    QImageReader reader(dev);
    reader.setDecideFormatFromContent(true);
    const QSize claimed = reader.size();
    dev->seek(0);
    if (size)
        *size = claimed;
    return claimed.isValid() && !fits(claimed.width(), claimed.height(), 4.0);
}

bool fileHeaderTooLarge(const QString& path, QSize* size)
{
    QFile f(path);
    // Qt's header reading is tried first, then FreeImage's. Either one naming a size that does not
    // fit is enough.
    if (f.open(QIODevice::ReadOnly) && headerTooLarge(&f, size))
        return true;
    int w = 0, h = 0, bpp = 0;
    if (ImageCodec::freeImageHeader(path, &w, &h, &bpp) && !fits(w, h, std::max(bpp, 8) / 8.0)) {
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

// Qt first or FreeImage first, the other one by the file's content after.
Result readRaster(const QString& path, bool freeImageFirst)
{
    // The first decoder's reading of the header decides "too large" before
    // anything is decoded; a cut-off file is refused before any decoder sees it.
    int w = 0, h = 0, bpp = 0;
    QSize claimed;
    // FreeImage-first files consult only FreeImage's header; the others consult Qt's and then
    // FreeImage's.
    if (freeImageFirst ? freeImageTooLarge(path, &w, &h, &bpp) : fileHeaderTooLarge(path, &claimed))
        return outOfMemory(freeImageFirst ? QSize(w, h) : claimed);
    // Truncation is tested after the size, so a file that is both too large and cut off reports
    // the size.
    if (fileLooksTruncated(path))
        return corrupt(QString::fromLatin1(TruncatedText));
    QString err1, err2;
    bool big = false;
    QImage img = freeImageFirst ? readFileWithFreeImage(path, &err1, &big, true)
                                : readFileWithQt(path, &err1, &big, &claimed);
    if (!img.isNull())
        return picture(std::move(img), freeImageFirst ? "freeimage" : "qt");
    // A size failure in the first decoder ends the attempt; the second decoder is not tried.
    if (big)
        return outOfMemory(claimed);
    img = freeImageFirst ? readFileWithQt(path, &err2, &big, &claimed) : readFileWithFreeImage(path, &err2, &big);
    if (!img.isNull())
        return picture(std::move(img), freeImageFirst ? "qt" : "freeimage");
    if (big)
        return outOfMemory(claimed);
    // The first decoder's message decides the reason, so only its TruncatedText makes the result
    // Truncated.
    return corrupt(err1);
}

bool isWmf(const QByteArray& b)
{
    if (b.size() >= 4 && quint8(b[0]) == 0xD7 && quint8(b[1]) == 0xCD && quint8(b[2]) == 0xC6 && quint8(b[3]) == 0x9A)
        return true; // placeable header
    // Besides the placeable form, a plain header is matched on its first four bytes in a buffer of
    // at least 18 bytes.
    return b.size() >= 18 && (b[0] == 1 || b[0] == 2) && b[1] == 0 && b[2] == 9 && b[3] == 0;
}

bool isEmf(const QByteArray& b)
{
    // Requires a first byte of 1, three zero bytes after it, and the text " EMF" at offset 40, in
    // at least 88 bytes.
    return b.size() >= 88 && b[0] == 1 && b[1] == 0 && b[2] == 0 && b[3] == 0 && b.mid(40, 4) == " EMF";
}

QImage onWhite(QImage img)
{
    // Drawing over a white RGB32 background makes transparent parts white. A failed allocation
    // gives a null image.
    QImage out(img.size(), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    return out;
}

Result readText(const QString& path)
{
    QString error;
    const QByteArray bytes = FileUtils::readWholeFileBytes(path, &error);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Invalid UTF-8 falls back to Latin-1, which maps every byte, so any file yields text.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // CRLF must become LF before lone CRs are replaced; otherwise each pair would become two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Each tab becomes eight spaces, whatever its column.
    text.replace(QLatin1Char('\t'), QLatin1String("        "));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\nb\n" draws two lines. A file holding only "\n" splits into two empty strings and keeps
    // one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();

    // A fixed user-interface face, black on white.
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    QImage probe(1, 1, QImage::Format_RGB32);
    // Metrics are taken against an image device, so widths match the later drawing into a QImage.
    const QFontMetrics fm(font, &probe);
    qint64 width = 1;
    for (const QString& l : lines)
        width = std::max<qint64>(width, fm.horizontalAdvance(l));
    const qint64 height = std::max<qint64>(1, qint64(lines.size()) * fm.lineSpacing());
    // Besides the memory budget, heights above 32767 * 16 = 524,272 rows are refused.
    if (!fits(width, height, 4.0) || height > 32767 * 16)
        return outOfMemory(QSize(int(width), int(std::min<qint64>(height, INT_MAX))));
    QImage img(int(width), int(height), QImage::Format_RGB32);
    if (img.isNull())
        return outOfMemory(QSize(int(width), int(height)));
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(0, i * fm.lineSpacing() + fm.ascent(), lines[i]);
    }
    return picture(std::move(img), "text");
}

Result readDxf(const QString& path, const Options& options)
{
    DxfReader::Drawing drawing;
    QString error;
    // Every parse failure is reported as Damaged with the DXF reader's detail.
    if (!DxfReader::readDxf(path, &drawing, &error, options.progress))
        return failed(Reason::Damaged, error);
    const QRectF ext = drawing.extents();
    // A drawing counts as empty only when it has neither extents nor entities.
    if (ext.isNull() && drawing.entities.empty())
        return failed(Reason::EmptyDrawing);
    const QSize size = DxfReader::rasterSize(ext, options.dxfWidth);
    // Greyscale output is budgeted at 5 bytes per pixel rather than 4.
    if (!fits(size.width(), size.height(), options.greyscale ? 5.0 : 4.0))
        return outOfMemory(size);
    QImage img = DxfReader::render(drawing, size, ext, options.greyscale);
    if (img.isNull())
        return outOfMemory(size);
    return picture(std::move(img), "dxf");
}

Result readMetafile(const QString& path)
{
    QString error;
    const QByteArray bytes = FileUtils::readWholeFileBytes(path, &error);
    bool big = false;
    QImage img;
    QString reader;
    // The decoder is chosen by the bytes, not the name, so a .WMF file holding an EMF still draws.
    if (isWmf(bytes)) {
        img = renderWmf(bytes, &error, &big);
        reader = "wmf";
    } else if (isEmf(bytes)) {
        img = renderEmf(bytes, &error, &big);
        reader = "emf";
    } else {
        // Misnamed: some other picture under a metafile's name.
        QString r;
        img = decodeBytes(bytes, &r, &error, &big);
        reader = r;
    }
    if (!img.isNull())
        return picture(std::move(img), reader);
    // No size is known here, so the message carries none.
    if (big)
        return outOfMemory();
    return corrupt(error);
}
} // namespace

// ---------------------------------------------------------------- metafiles

QImage renderWmf(const QByteArray& bytes, QString* error, bool* tooLarge)
{
    // Stores the text only when error is given, and always yields a null image.
    auto fail = [&](const char* why) {
        if (error)
            *error = QString::fromLatin1(why);
        return QImage();
    };
    wmfAPI* api = nullptr;
    wmfAPI_Options opts;
    // Unset options are zeroed; only the gd drawing function is chosen, and the flags silence
    // nonfatal errors and debug output.
    std::memset(&opts, 0, sizeof opts);
    opts.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &opts) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return fail("The metafile reader could not be started.");
    }
    // A mutable copy of the bytes is handed to the reader and lives until after wmf_mem_close.
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    QImage out;
    const char* why = nullptr;
    // The do/while(false) lets every failure break out to one place, so the memory source and the
    // API are released on every path.
    do {
        if (wmf_mem_open(api, data.data(), long(data.size())) != wmf_E_None) {
            why = "The metafile cannot be opened.";
            break;
        }
        wmfD_Rect bbox{};
        if (wmf_scan(api, 0, &bbox) != wmf_E_None) {
            why = "The metafile is damaged.";
            break;
        }
        unsigned int w = 0, h = 0;
        // The size is taken at 96 dots per inch; a zero width or height counts as failure.
        if (wmf_display_size(api, &w, &h, 96, 96) != wmf_E_None || w == 0 || h == 0) {
            why = "The metafile has no size.";
            break;
        }
        // Budgeted at 8 bytes per pixel: the gd image's int pixels plus the RGB32 picture built
        // from them.
        if (!fits(w, h, 8.0)) {
            if (tooLarge)
                *tooLarge = true;
            why = "The metafile is too large.";
            break;
        }
        wmf_gd_t* dd = WMF_GD_GetData(api);
        dd->type = wmf_gd_image;
        dd->bbox = bbox;
        dd->width = w;
        dd->height = h;
        // Playing draws into the gd image set up above; no image afterwards counts as damage.
        if (wmf_play(api, 0, &bbox) != wmf_E_None || !dd->gd_image) {
            why = "The metafile is damaged.";
            break;
        }
        const int* px = wmf_gd_image_pixels(dd->gd_image);
        if (!px) {
            why = "The metafile could not be drawn.";
            break;
        }
        out = QImage(int(w), int(h), QImage::Format_RGB32);
        if (out.isNull()) {
            why = "Not enough memory to draw the metafile.";
            break;
        }
        // gd keeps 7 bits of transparency (0 = opaque); lay it on white.
        for (unsigned y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
            for (unsigned x = 0; x < w; ++x) {
                // gd's pixels are one flat array of w ints per row, indexed y * w + x.
                const unsigned c = unsigned(px[size_t(y) * w + x]);
                const int t = int((c >> 24) & 0x7F);
                // t runs from 0 (opaque) to 127 (clear). A black pixel with t = 64 becomes (0 * 63
                // + 255 * 64) / 127 = 128, and t = 127 gives pure white.
                auto mix = [t](int v) { return (v * (127 - t) + 255 * t) / 127; };
                row[x] = qRgb(mix(int((c >> 16) & 0xFF)), mix(int((c >> 8) & 0xFF)), mix(int(c & 0xFF)));
            }
        }
    } while (false);
    wmf_mem_close(api);
    wmf_api_destroy(api);
    if (why)
        return fail(why);
    return out;
}

QImage renderEmf(const QByteArray& bytes, QString* error, bool* tooLarge)
{
    generatorOptions opts{};
    char ns[] = "";
    opts.nameSpace = ns;
    opts.verbose = false;
    opts.emfplus = true;
    opts.svgDelimiter = true;
    QByteArray data = bytes;
    char* svg = nullptr;
    size_t svgLength = 0;
    // emf2svg gets a writable copy of the input and allocates the SVG text itself.
    const int ok = emf2svg(data.data(), size_t(data.size()), &svg, &svgLength, &opts);
    if (!ok || !svg) {
        // The SVG buffer is freed on the failure path too, in case one was left behind.
        free(svg);
        if (error)
            *error = QStringLiteral("The metafile is damaged.");
        return {};
    }
    // The SVG is parsed here, from a QByteArray copy, before the buffer is freed.
    QSvgRenderer renderer(QByteArray(svg, qsizetype(svgLength)));
    free(svg);
    // The picture takes the SVG's natural size; an empty size counts as undrawable.
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty()) {
        if (error)
            *error = QStringLiteral("The metafile could not be drawn.");
        return {};
    }
    if (!fits(size.width(), size.height(), 4.0)) {
        if (tooLarge)
            *tooLarge = true;
        return {};
    }
    QImage img(size, QImage::Format_RGB32);
    // An allocation that fails despite the budget also counts as too large.
    if (img.isNull()) {
        if (tooLarge)
            *tooLarge = true;
        return {};
    }
    // Filled white first, so transparent areas come out white, as with WMF.
    img.fill(Qt::white);
    QPainter p(&img);
    renderer.render(&p);
    return img;
}

QImage decodeBytes(const QByteArray& bytes, QString* reader, QString* error, bool* tooLarge, bool* truncated)
{
    // Cleared up front, so it is false on every path except the cut-off one.
    if (truncated)
        *truncated = false;
    QString err;
    bool big = false;
    QImage img;
    if (isWmf(bytes)) {
        img = renderWmf(bytes, &err, &big);
        *reader = "wmf";
    } else if (isEmf(bytes)) {
        img = renderEmf(bytes, &err, &big);
        *reader = "emf";
    } else {
        QBuffer buf;
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        *reader = "qt";
        // The checks run in order: header too large, then data cut off, then a Qt decode. Only the
        // last one decodes pixels.
        if (headerTooLarge(&buf))
            big = true;
        else if (looksTruncated(&buf)) {
            err = QString::fromLatin1(TruncatedText);
            if (truncated)
                *truncated = true;
        }
        else
            img = readWithQt(&buf, &err, &big);
        // FreeImage is tried only when Qt failed for a reason other than size or truncation.
        if (img.isNull() && !big && err != QLatin1String(TruncatedText)) {
            // FreeImage knows a few more formats by their signature.
            ImageCodec::init();
            // FreeImage's memory stream takes a non-const pointer, so it reads from a copy.
            QByteArray copy = bytes;
            FIMEMORY* mem = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(copy.data()), DWORD(copy.size()));
            const FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(mem, 0);
            if (fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif)) {
                // A header-only load gives the size without decoding pixels. If it fails, the size
                // test is skipped and the full load decides.
                FIBITMAP* dib = FreeImage_LoadFromMemory(fif, mem, FIF_LOAD_NOPIXELS);
                bool fitsInMemory = true;
                if (dib) {
                    fitsInMemory = fits(FreeImage_GetWidth(dib), FreeImage_GetHeight(dib), std::max(8u, FreeImage_GetBPP(dib)) / 8.0);
                    FreeImage_Unload(dib);
                }
                if (!fitsInMemory) {
                    big = true;
                } else {
                    // The stream is rewound after the header-only load, so the full load starts
                    // from the beginning.
                    FreeImage_SeekMemory(mem, 0, SEEK_SET);
                    dib = FreeImage_LoadFromMemory(fif, mem, 0);
                    if (dib) {
                        img = ImageCodec::adoptFreeImage(dib);
                        *reader = "freeimage";
                    }
                }
            }
            FreeImage_CloseMemory(mem);
        }
    }
    // Written only at the end, so both outputs reflect the last decoder's outcome; *error is left
    // untouched on success.
    if (tooLarge)
        *tooLarge = big;
    if (img.isNull() && error)
        *error = err;
    return img;
}

// ---------------------------------------------------------------- the reader

namespace {
Result readByKind(const QString& path, ReaderKind kind, const Options& options)
{
    // PDF and airfoil files are handed back before any access check, for the caller to open.
    if (kind == ReaderKind::Pdf) {
        Result r;
        r.kind = Result::Pdf;
        return r;
    }
    if (kind == ReaderKind::Airfoil) {
        Result r;
        r.kind = Result::Airfoil;
        return r;
    }
    // A missing, unreadable or directory path stops here, with a reason taken from the error
    // number.
    if (const int err = accessError(path))
        return systemError(err);
    // A zero-byte file is reported as Empty before any decoder can call it damaged.
    if (QFileInfo(path).size() == 0)
        return failed(Reason::Empty);

    switch (kind) {
    case ReaderKind::Plan: {
        const PlanFileReader::PlanResult plan = PlanFileReader::readPlan(path);
        if (!plan.image.isNull())
            return picture(plan.image, "plan");
        if (plan.tooLarge)
            return outOfMemory();
        if (plan.systemError)
            return systemError(plan.systemError);
        // A plan failure is Truncated or Damaged and keeps the plan reader's own detail.
        return failed(plan.truncated ? Reason::Truncated : Reason::Damaged, plan.problem);
    }
    case ReaderKind::Platform: {
        // WMF and EMF go to the metafile reader; the other platform kinds are raster files read Qt
        // first.
        const QString last = path.right(4).toUpper();
        if (last == QLatin1String(".WMF") || last == QLatin1String(".EMF"))
            return readMetafile(path);
        return readRaster(path, false);
    }
    case ReaderKind::FreeImage:
        return readRaster(path, true);
    case ReaderKind::Dxf:
        return readDxf(path, options);
    case ReaderKind::Text:
        return readText(path);
    default:
        break;
    }

    // Anything else: whoever recognises the content.
    QSize claimed;
    // Unknown names go through the same checks as readRaster: size first, then truncation, then
    // Qt.
    if (fileHeaderTooLarge(path, &claimed))
        return outOfMemory(claimed);
    if (fileLooksTruncated(path))
        return corrupt(QString::fromLatin1(TruncatedText));
    QString error;
    bool big = false;
    QImage img = readFileWithQt(path, &error, &big, &claimed);
    if (!img.isNull())
        return picture(std::move(img), "qt");
    if (big)
        return outOfMemory(claimed);
    ImageCodec::init();
    const QByteArray name = QFile::encodeName(path);
    // FreeImage is asked for the type from the file's content; it is attempted only for a type it
    // can read.
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    if (fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif)) {
        img = readFileWithFreeImage(path, &error, &big);
        if (!img.isNull())
            return picture(std::move(img), "freeimage");
        if (big)
            return outOfMemory();
        // FreeImage's own error text is dropped here; the result is plain Damaged.
        return failed(Reason::Damaged);
    }
    // Neither decoder recognised the content, which becomes an Unsupported result.
    return failed(Reason::UnknownFormat);
}
} // namespace

Result read(const QString& path, const Options& options)
{
    Result r = readByKind(path, readerFor(path), options);
    // The message is worded only on failure, from the path, the reason, the reader's detail and
    // any claimed size.
    if (r.failure != Reason::None)
        r.errorMessage = OpenFailure::message(path, r.failure, r.errorMessage, r.pictureSize);
    return r;
}
} // namespace PictureReader
