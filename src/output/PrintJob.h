#pragma once
#include "output/PdfTileWriter.h"
#include "output/TileRenderer.h"

#include <QPainter>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QTemporaryFile;
struct PrinterSnapshot;

// One print job on a paged device, page by page. The device is opened when
// the first page is due, so a job that prints no page leaves no empty
// document behind. A QPrinter writing a PDF file, or printing to a CUPS
// queue (through lp), gets the program's own PDF writer; any other device
// is painted with a QPainter.
class PrintJob {
public:
    PrintJob(const TileSource& source, QPagedPaintDevice& device, const TileLayout& layout, const PageMarks& marks);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // False when the page could not be printed (error() says why).
    bool printPage(int page);
    // Ends the document, hands it to the queue and restores the printer.
    void finish();

    QString error() const { return m_error; }
    // The queue's id for the job, when it went to a CUPS queue.
    QString queueJobId() const { return m_queueJobId; }

private:
    enum class Path { PdfFile, CupsQueue, Painter };
    static Path choosePath(QPagedPaintDevice& device);
    bool begin();
    bool beginPdf();
    void paintOnDevice(int page);
    void setError(const QString& error);

    const TileSource& m_source;
    QPagedPaintDevice& m_device;
    QPrinter* m_printer;
    const TileLayout& m_layout;
    PageMarks m_marks;
    Path m_path;
    QPointF m_printableCorner;  // painted devices: device pixels from the painter's origin
    std::unique_ptr<PrinterSnapshot> m_snapshot;
    PdfTileWriter m_pdf;
    QString m_pdfPath;
    std::unique_ptr<QTemporaryFile> m_queueFile;
    QPainter m_painter;
    bool m_started = false;
    bool m_startFailed = false;
    int m_pagesPrinted = 0;
    QString m_error;
    QString m_queueJobId;
};
