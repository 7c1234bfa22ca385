/*
 * Prints a tiled picture's pages along one of three paths, chosen once in the constructor. It can
 * paint with QPainter on any paged device, write a PDF with PdfTileWriter to the printer's output
 * file, or write such a PDF to a temporary file and hand it to lp. begin starts the chosen output
 * lazily on the first printPage. finish ends it, submits the queue file when pages were written,
 * and restores the printer settings from the snapshot taken at construction.
 */
#include "output/PrintJob.h"

#include "core/FileUtils.h"
#include "core/Units.h"
#include "output/QPainterPagePainter.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

// The printer settings a job must leave as it found them.
struct PrinterSnapshot {
    explicit PrinterSnapshot(const QPrinter& p)
        : copies(p.copyCount()), orientation(p.pageLayout().orientation()), colorMode(p.colorMode()),
          duplex(p.duplex()), paperSource(p.paperSource()), pageSize(p.pageLayout().pageSize()),
          resolution(p.resolution())
    {
    }
    // Each setter runs only when the value differs, so settings that already match are left
    // untouched.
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
        // Page sizes are compared by equivalence, not identity.
        if (!p.pageLayout().pageSize().isEquivalentTo(pageSize))
            p.setPageSize(pageSize);
        if (p.resolution() != resolution)
            p.setResolution(resolution);
    }

    int copies;
    QPageLayout::Orientation orientation;
    QPrinter::ColorMode colorMode;
    QPrinter::DuplexMode duplex;
    QPrinter::PaperSource paperSource;
    QPageSize pageSize;
    int resolution;
};

namespace {
// Qt's PDF engine, behind every paged device here, puts the painter's
// origin at the margins rounded to whole points; this is where the layout
// has the printable area's corner, in device pixels from that origin.
QPointF printableCorner(const QPagedPaintDevice& device)
{
    const QPageLayout page = device.pageLayout();
    // In full-page mode the origin is the paper's corner, so no shift is needed.
    if (!page.isValid() || page.mode() == QPageLayout::FullPageMode)
        return QPointF();
    const int res = device.logicalDpiX();
    const QRect origin = page.paintRectPixels(res);
    const QRectF exact = TileLayout::paperOf(page).printable;
    const double pixelsPerPoint = res / Units::PointsPerInch;
    // The exact corner in pixels minus the rounded origin: an exact 236.2 px against an origin at
    // 233 px gives 3.2.
    return QPointF(exact.left() * pixelsPerPoint - origin.left(), exact.top() * pixelsPerPoint - origin.top());
}

// The lp options that carry the printer's job settings to the queue.
QStringList queueOptions(const QPrinter& printer)
{
    // At least one copy is requested, even when the printer reports fewer.
    QStringList args{QStringLiteral("-d"), printer.printerName(), QStringLiteral("-n"),
                     QString::number(std::max(1, printer.copyCount()))};
    // Without a document name, a fixed title is used.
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
    // Other duplex modes add no sides option, leaving the queue's default.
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
    args << QStringLiteral("-o") << QStringLiteral("fit-to-page=false");
    return args;
}

// Hands a finished PDF to the CUPS queue with the printer's job options.
bool submitToQueue(const QPrinter& printer, const QString& pdf, QString* jobId, QString* error)
{
    QProcess lp;
    lp.start(QStringLiteral("lp"), queueOptions(printer) << QStringLiteral("--") << pdf);
    // Waits up to 120 seconds. A timeout, a crash or a nonzero exit all count as a refusal, with
    // lp's error output in the message.
    if (!lp.waitForFinished(120000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        *error = QStringLiteral("The print queue refused the job: %1")
                     .arg(QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
        return false;
    }
    const QString out = QString::fromLocal8Bit(lp.readAllStandardOutput());
    const QLatin1String marker("request id is ");
    const int at = out.indexOf(marker);
    // The id is the first word after the marker: "request id is q-42 (1 file(s))" gives "q-42".
    // Output without the marker leaves jobId unchanged.
    if (at >= 0)
        *jobId = out.mid(at + marker.size()).section(QLatin1Char(' '), 0, 0);
    return true;
}
} // namespace

// m_printer is null unless the device is a QPrinter; choosePath picks the PDF paths, which use it,
// only for printers.
PrintJob::PrintJob(const TileSource& source, QPagedPaintDevice& device, const TileLayout& layout,
                   const PageMarks& marks)
    : m_source(source), m_device(device), m_printer(dynamic_cast<QPrinter*>(&device)), m_layout(layout),
      m_marks(marks), m_path(choosePath(device)), m_printableCorner(printableCorner(device))
{
    if (m_printer)
        m_snapshot = std::make_unique<PrinterSnapshot>(*m_printer);
}

PrintJob::~PrintJob() = default;

PrintJob::Path PrintJob::choosePath(QPagedPaintDevice& device)
{
    auto* printer = dynamic_cast<QPrinter*>(&device);
    if (!printer)
        return Path::Painter;
    // A PDF output without a file name, or a missing lp, falls back to painting.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return Path::PdfFile;
    if (printer->outputFormat() == QPrinter::NativeFormat && !printer->printerName().isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("lp")).isEmpty())
        return Path::CupsQueue;
    return Path::Painter;
}

void PrintJob::setError(const QString& error)
{
    // Only the first error is kept, so later failures do not hide its cause.
    if (m_error.isEmpty())
        m_error = error;
}

bool PrintJob::begin()
{
    // Starting is tried once: after a failure, every later call returns false without retrying.
    if (m_started || m_startFailed)
        return m_started;
    if (m_path == Path::Painter) {
        m_started = m_painter.begin(&m_device);
        if (!m_started)
            setError(QStringLiteral("Cannot start the print job"));
    } else {
        m_started = beginPdf();
    }
    m_startFailed = !m_started;
    return m_started;
}

bool PrintJob::beginPdf()
{
    QString target;
    if (m_path == Path::PdfFile) {
        target = m_printer->outputFileName();
    } else {
        // The temporary file is opened only to claim a unique name, then closed so PdfTileWriter
        // can reopen it. The member keeps it, and QTemporaryFile removes it by default when
        // destroyed.
        m_queueFile = std::make_unique<QTemporaryFile>(FileUtils::tempFolder() + QStringLiteral("mqprint-XXXXXX.pdf"));
        if (!m_queueFile->open()) {
            setError(QStringLiteral("Cannot make the print file"));
            return false;
        }
        target = m_queueFile->fileName();
        m_queueFile->close();
    }
    if (!m_pdf.open(target, m_printer->docName())) {
        setError(m_pdf.errorString());
        return false;
    }
    m_pdfPath = target;
    m_pdf.setPicture(m_source.picture);
    // The result is not checked; a refused JPEG just leaves no shared image object written here.
    if (!m_source.jpegData.isEmpty())
        m_pdf.setSharedJpeg(m_source.jpegData);
    return true;
}

void PrintJob::paintOnDevice(int page)
{
    // QPainter::begin already opened the first page, so a new page is started before each later
    // one.
    if (m_pagesPrinted > 0)
        m_device.newPage();
    QPainterPagePainter painter(m_painter, m_source.picture, m_layout, m_device.logicalDpiX(),
                                m_device.logicalDpiY(), m_printableCorner,
                                QPainterPagePainter::Output::Device);
    paintPage(painter, m_layout, page, m_source.picture.size(), m_marks);
}

bool PrintJob::printPage(int page)
{
    if (!begin())
        return false;
    if (m_path == Path::Painter) {
        paintOnDevice(page);
    } else if (!m_pdf.addPage(m_layout, page, m_marks)) {
        setError(m_pdf.errorString());
        return false;
    }
    // Counted only after a page succeeds; finish uses the count so it never submits an empty queue
    // file.
    ++m_pagesPrinted;
    return true;
}

void PrintJob::finish()
{
    // A cancelled job is ended, not discarded: the pages issued print.
    if (m_started && m_path == Path::Painter) {
        m_painter.end();
    } else if (m_started) {
        // The PDF is finished even after a page error, so the pages written so far form a whole
        // file.
        if (!m_pdf.finish())
            setError(m_pdf.errorString());
        if (m_path == Path::CupsQueue && m_pagesPrinted > 0) {
            QString error;
            if (!submitToQueue(*m_printer, m_pdfPath, &m_queueJobId, &error))
                setError(error);
        }
    }
    m_started = false;
    // Settings are restored whether or not the job succeeded. Resetting the snapshot makes a
    // second finish leave the printer alone.
    if (m_snapshot)
        m_snapshot->restore(*m_printer);
    m_snapshot.reset();
}
