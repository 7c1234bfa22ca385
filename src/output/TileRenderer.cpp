#include "output/TileRenderer.h"

#include "output/PdfTileWriter.h"
#include "formats/ImageCodec.h"
#include "core/Units.h"
#include "core/FileUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cmath>
#include <memory>
#include <optional>

bool PrintCancelled = false;

void TileProgress::processEvents()
{
    QCoreApplication::processEvents();
}

namespace {
// The printer settings a job must leave as it found them.
struct PrinterSnapshot {
    int copies = 1;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::PaperSource paperSource = QPrinter::Auto;
    QPageSize pageSize;
    int resolution = 0;

    explicit PrinterSnapshot(const QPrinter& p)
        : copies(p.copyCount()), orientation(p.pageLayout().orientation()), colorMode(p.colorMode()),
          duplex(p.duplex()), paperSource(p.paperSource()), pageSize(p.pageLayout().pageSize()),
          resolution(p.resolution())
    {
    }
    void restore(QPrinter& p) const
    {
        if (p.copyCount() != copies)
            p.setCopyCount(copies);
        if (p.pageLayout().orientation() != orientation)
            p.setPageOrientation(orientation);
        if (p.colorMode() != colorMode)
            p.setColorMode(colorMode);
        if (p.duplex() != duplex)
            p.setDuplex(duplex);
        if (p.paperSource() != paperSource)
            p.setPaperSource(paperSource);
        if (!p.pageLayout().pageSize().isEquivalentTo(pageSize))
            p.setPageSize(pageSize);
        if (p.resolution() != resolution)
            p.setResolution(resolution);
    }
};

double screenTppX(const TileOptions& o)
{
    return o.screenTwipsPerPixelX > 0 ? o.screenTwipsPerPixelX : Units::screenTwipsPerPixelX();
}
double screenTppY(const TileOptions& o)
{
    return o.screenTwipsPerPixelY > 0 ? o.screenTwipsPerPixelY : Units::screenTwipsPerPixelY();
}

QString pageLabel(const char* verb, int i, int n)
{
    return QStringLiteral("%1 page %2 of %3.").arg(QLatin1String(verb)).arg(i).arg(n);
}

// How a print job reaches its device.
enum class PrintPath { PdfFile, CupsQueue, Painter };

PrintPath choosePath(QPagedPaintDevice* device)
{
    auto* printer = dynamic_cast<QPrinter*>(device);
    if (!printer)
        return PrintPath::Painter;
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return PrintPath::PdfFile;
    if (printer->outputFormat() == QPrinter::NativeFormat && !printer->printerName().isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("lp")).isEmpty())
        return PrintPath::CupsQueue;
    return PrintPath::Painter;
}

// Qt's PDF engine, behind every paged device here, puts the painter's
// origin at the margins rounded to whole points; this moves it to where
// the layout has the printable area's corner, in device pixels.
QPointF originShift(const QPagedPaintDevice& device)
{
    const QPageLayout page = device.pageLayout();
    if (!page.isValid() || page.mode() == QPageLayout::FullPageMode)
        return QPointF();
    const int res = device.logicalDpiX();
    const QRect origin = page.paintRectPixels(res);
    const QRectF exact = TileLayout::paperOf(page).printable;
    return QPointF(exact.left() * res / 72.0 - origin.left(), exact.top() * res / 72.0 - origin.top());
}

// Hands a finished PDF to the CUPS queue with the printer's job options.
bool submitToQueue(const QPrinter& printer, const QString& pdf, QString* jobId, QString* error)
{
    QStringList args{QStringLiteral("-d"), printer.printerName(), QStringLiteral("-n"),
                     QString::number(std::max(1, printer.copyCount()))};
    const QString title = printer.docName().isEmpty() ? QStringLiteral("Mosarq") : printer.docName();
    args << QStringLiteral("-t") << title;
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
        args << QStringLiteral("-o") << QStringLiteral("sides=two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        args << QStringLiteral("-o") << QStringLiteral("sides=two-sided-short-edge");
        break;
    case QPrinter::DuplexNone:
        args << QStringLiteral("-o") << QStringLiteral("sides=one-sided");
        break;
    default:
        break;
    }
    // The queue's paper: its default may be another size. A landscape page
    // is turned onto the paper by the queue, as a printer's paper is fed.
    const QString media = printer.pageLayout().pageSize().key();
    if (!media.isEmpty())
        args << QStringLiteral("-o") << QStringLiteral("media=") + media;
    if (printer.colorMode() == QPrinter::GrayScale)
        args << QStringLiteral("-o") << QStringLiteral("print-color-mode=monochrome");
    // The pages already have the paper's size: never let the queue rescale them.
    args << QStringLiteral("-o") << QStringLiteral("fit-to-page=false") << QStringLiteral("--") << pdf;
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    if (!lp.waitForFinished(120000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        *error = QStringLiteral("The print queue refused the job: %1")
                     .arg(QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
        return false;
    }
    const QString out = QString::fromLocal8Bit(lp.readAllStandardOutput());
    const int at = out.indexOf(QLatin1String("request id is "));
    if (at >= 0)
        *jobId = out.mid(at + 14).section(QLatin1Char(' '), 0, 0);
    return true;
}

// Writes one saved tile: BMP directly, anything else by the name's extension.
bool saveTile(const QImage& canvas, const QString& path, QString* error)
{
    const QString ext = path.right(4).toUpper();
    if (ext == QLatin1String(".BMP")) {
        if (canvas.save(path, "BMP"))
            return true;
        *error = QStringLiteral("Cannot write %1").arg(path);
        return false;
    }
    // A format that cannot hold the tile yields no file.
    return ImageCodec::saveByExtension(canvas, path, error);
}
} // namespace

TileLayout layoutForDevice(const TileSource& source, const QPagedPaintDevice& device)
{
    return TileLayout::fromPageLayout(source.scaleWidth, source.scaleHeight, source.unit,
                                      device.pageLayout(), device.logicalDpiX(), device.logicalDpiY());
}

int countPages(const TileSource& source, const QPagedPaintDevice& device)
{
    return layoutForDevice(source, device).pageCount();
}

void drawTilePage(QPainter& painter, const TileLayout& layout, const QImage& picture, int page,
                  const TileOptions& options, double dpiX, double dpiY)
{
    const double pxPerUnitX = dpiX / layout.unitsPerInch();
    const double pxPerUnitY = dpiY / layout.unitsPerInch();
    painter.save();
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The printer clips to its printable area; so do we, on every device.
    painter.setClipRect(QRectF(0, 0, layout.printableWidth() * pxPerUnitX,
                               layout.printableHeight() * pxPerUnitY));
    const TileLayout::Piece piece = layout.pagePiece(page, picture.size());
    if (!piece.source.isEmpty()) {
        const QRectF target(piece.target.left() * pxPerUnitX, piece.target.top() * pxPerUnitY,
                            piece.target.width() * pxPerUnitX, piece.target.height() * pxPerUnitY);
        // Only this page's pixels go to the device, never the whole picture.
        painter.drawImage(target, picture.copy(piece.source));
    }
    const double tx = dpiX / 1440.0, ty = dpiY / 1440.0;
    if (options.cropMarks) {
        QPen pen(Qt::black, TileLayout::MarkPenPixels);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (const QLineF& l : layout.cropMarkLines())
            painter.drawLine(QLineF(l.x1() * tx, l.y1() * ty, l.x2() * tx, l.y2() * ty));
        pen.setWidth(TileLayout::ArcPenPixels);
        painter.setPen(pen);
        for (const TileLayout::Arc& a : layout.cropMarkArcs()) {
            const QRectF box((a.centre.x() - a.radius) * tx, (a.centre.y() - a.radius) * ty,
                             2 * a.radius * tx, 2 * a.radius * ty);
            painter.drawArc(box, a.startDegrees * 16, a.spanDegrees * 16);
        }
    }
    if (options.pageNumbers) {
        QFont font(QStringLiteral("Helvetica"), 10);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetricsF fm(font, painter.device());
        const QPointF anchor = layout.pageNumberAnchor();
        painter.drawText(QPointF(anchor.x() * pxPerUnitX, anchor.y() * pxPerUnitY + fm.ascent()),
                         QString::number(page));
    }
    painter.restore();
}

QImage renderTileCanvas(const TileLayout& layout, const QImage& picture, int page,
                        const TileOptions& options)
{
    const double tppX = screenTppX(options), tppY = screenTppY(options);
    const double pxPerUnitX = layout.twipsPerUnit() / tppX;
    const double pxPerUnitY = layout.twipsPerUnit() / tppY;
    const int w = std::max(1, int(std::lround(layout.printableWidth() * pxPerUnitX)));
    const int h = std::max(1, int(std::lround(layout.printableHeight() * pxPerUnitY)));
    QImage canvas(w, h, QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    canvas.setDotsPerMeterX(int(std::lround(1440.0 / tppX / 0.0254)));
    canvas.setDotsPerMeterY(int(std::lround(1440.0 / tppY / 0.0254)));
    canvas.fill(Qt::white);
    const TileLayout::Piece piece = layout.pagePiece(page, picture.size());
    if (!piece.source.isEmpty()) {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QRectF target(piece.target.left() * pxPerUnitX, piece.target.top() * pxPerUnitY,
                            piece.target.width() * pxPerUnitX, piece.target.height() * pxPerUnitY);
        p.drawImage(target, picture, QRectF(piece.source));
    }
    return canvas;
}

TileResult renderTiles(const TileSource& source, QPagedPaintDevice* device, const QString& fileName,
                       int firstPage, int lastPage, bool preview, const TileOptions& options,
                       TileProgress* progress)
{
    TileResult result;
    TileProgress fallback;
    TileProgress* prog = progress ? progress : &fallback;
    if (!device) {
        result.error = QStringLiteral("No printer");
        PrintCancelled = false;
        return result;
    }
    const bool save = !preview && !fileName.isEmpty();
    const bool print = !preview && !save;
    auto* printer = dynamic_cast<QPrinter*>(device);

    std::optional<PrinterSnapshot> snapshot;
    if (print && printer)
        snapshot.emplace(*printer);

    const TileLayout layout = layoutForDevice(source, *device);
    result.layout = layout;
    const int n = layout.pageCount();
    result.pageCount = n;

    if (!preview) {
        prog->setLabel(pageLabel("Printing", 1, n));
        prog->start(n);
        prog->setValue(0);
    }

    // Print set-up: the device path is opened when the first page is due,
    // so a job that selects no page leaves no empty document behind.
    const PrintPath path = print ? choosePath(device) : PrintPath::Painter;
    PdfTileWriter pdf;
    QString queueFile;
    std::unique_ptr<QTemporaryFile> queueTemp;
    QPainter painter;
    const QPointF shift = originShift(*device);
    bool started = false, startFailed = false, firstOnDevice = true;

    auto startJob = [&]() -> bool {
        if (started || startFailed)
            return started;
        if (path == PrintPath::PdfFile || path == PrintPath::CupsQueue) {
            QString target;
            if (path == PrintPath::PdfFile) {
                target = printer->outputFileName();
            } else {
                queueTemp = std::make_unique<QTemporaryFile>(FileUtils::tempFolder() + QStringLiteral("mqprint-XXXXXX.pdf"));
                if (!queueTemp->open()) {
                    result.error = QStringLiteral("Cannot make the print file");
                    startFailed = true;
                    return false;
                }
                target = queueTemp->fileName();
                queueTemp->close();
            }
            if (!pdf.open(target, printer->docName())) {
                result.error = pdf.errorString();
                startFailed = true;
                return false;
            }
            queueFile = target;
            pdf.setPicture(source.picture);
            if (!source.jpegData.isEmpty())
                pdf.setSharedJpeg(source.jpegData);
        } else if (!painter.begin(device)) {
            result.error = QStringLiteral("Cannot start the print job");
            startFailed = true;
            return false;
        }
        started = true;
        return true;
    };

    int i = 0;
    bool stop = false;
    for (int j = 0; j <= layout.lastRow() && !stop; ++j) {
        for (int k = 0; k <= layout.lastColumn(); ++k) {
            ++i;
            if (TileLayout::isSelected(i, firstPage, lastPage)) {
                if (preview) {
                    // One page per preview; a range shows the last page of it.
                    result.previewImage = renderTileCanvas(layout, source.picture, i, options);
                    result.pagesProduced.append(i);
                } else if (save) {
                    prog->setLabel(pageLabel("Saving", i, n));
                    const QString name = TileLayout::tileFileName(fileName, i);
                    const QImage canvas = renderTileCanvas(layout, source.picture, i, options);
                    QString err;
                    if (saveTile(canvas, name, &err)) {
                        result.filesWritten.append(name);
                        result.pagesProduced.append(i);
                    } else if (result.error.isEmpty()) {
                        result.error = err;
                    }
                } else {
                    prog->setLabel(pageLabel("Printing", i, n));
                    if (startJob()) {
                        if (path == PrintPath::Painter) {
                            if (!firstOnDevice)
                                device->newPage();
                            firstOnDevice = false;
                            painter.save();
                            painter.translate(shift);
                            drawTilePage(painter, layout, source.picture, i, options,
                                         device->logicalDpiX(), device->logicalDpiY());
                            painter.restore();
                            result.pagesProduced.append(i);
                        } else if (pdf.addPage(layout, i, options.cropMarks, options.pageNumbers)) {
                            result.pagesProduced.append(i);
                        } else if (result.error.isEmpty()) {
                            result.error = pdf.errorString();
                        }
                    }
                }
            }
            prog->setValue(i);
            prog->processEvents();
            if (PrintCancelled) {
                stop = true;
                break;
            }
        }
        if (PrintCancelled)
            stop = true;
        prog->processEvents();
    }

    PrintCancelled = false;
    if (!preview)
        prog->finish();

    if (print) {
        // A cancelled job is ended, not discarded: the pages issued print.
        if (started && path == PrintPath::Painter) {
            painter.end();
        } else if (started) {
            if (!pdf.finish() && result.error.isEmpty())
                result.error = pdf.errorString();
            if (path == PrintPath::CupsQueue && !result.pagesProduced.isEmpty()) {
                QString err;
                if (!submitToQueue(*printer, queueFile, &result.printJob, &err) && result.error.isEmpty())
                    result.error = err;
            }
        }
        if (snapshot)
            snapshot->restore(*printer);
    }
    return result;
}
