#pragma once
#include "output/PagePainter.h"
#include "output/TileLayout.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPagedPaintDevice;

// What is tiled: the working picture and its physical size in its unit.
struct TileSource {
    QImage picture;
    float scaleWidth = 0;
    float scaleHeight = 0;
    Unit unit = Unit::Inch;
    // The picture's own JPEG file data, when the picture is that file as it
    // was read: PDF output then carries it unchanged instead of re-encoding.
    QByteArray jpegData;
    // The document's name: print jobs carry it as their title, so a PDF
    // queue names its file after the document.
    QString title;
};

struct TileOptions : PageMarks {
    // Tiles and the preview canvas: twips per screen pixel (0 = the screen's).
    double screenTwipsPerPixelX = 0;
    double screenTwipsPerPixelY = 0;
};

// Progress of a print or save job. A window implementing it lets pending
// events run in processEvents(), where its Cancel button is seen; the job
// asks cancelled() after each page.
class TileProgress {
public:
    virtual ~TileProgress() = default;
    virtual void start(int pageCount) { Q_UNUSED(pageCount); }
    virtual void setLabel(const QString& text) { Q_UNUSED(text); }
    virtual void setValue(int value) { Q_UNUSED(value); }
    virtual void processEvents();
    virtual void finish() {}
    // True once the user asked to stop: the job ends after the page in hand.
    virtual bool cancelled() const { return false; }
};

struct TileResult {
    TileLayout layout;
    int pageCount = 0;
    QVector<int> pagesProduced;
    QImage previewImage;   // preview: the page's tile canvas
    QString printJob;      // printing through a CUPS queue: the job's id
    QString error;         // the first error met (the job goes on regardless)
};

// Lays a picture over a printer's or PDF writer's pages and puts the pages
// out. Pages first..last are chosen (first 0 = all); the progress runs
// through every page of the grid.
namespace TileRenderer {
// The grid for a picture on the device's current page.
TileLayout layoutForDevice(const TileSource& source, const QPagedPaintDevice& device);

// Prints the chosen pages on the device. A QPrinter writing a PDF file, or
// printing to a CUPS queue, goes through the program's own PDF writer; any
// other device through a QPainter. The printer's settings are left as they
// were; a cancelled job ends with the pages already issued.
TileResult print(const TileSource& source, QPagedPaintDevice* device, int firstPage, int lastPage,
                 const TileOptions& options, TileProgress* progress = nullptr);

// Writes the chosen pages as numbered tile pictures named after fileName
// (see TileLayout::tileFileName), at screen resolution.
TileResult saveTiles(const TileSource& source, const QPagedPaintDevice& device, const QString& fileName,
                     int firstPage, int lastPage, const TileOptions& options, TileProgress* progress = nullptr);

// One page's tile canvas for the print preview, with the page count.
TileResult preview(const TileSource& source, const QPagedPaintDevice& device, int page,
                   const TileOptions& options);

// The tile canvas of one page at screen resolution: white, the page's part
// of the picture, nothing else.
QImage tileCanvas(const TileLayout& layout, const QImage& picture, int page, const TileOptions& options);
} // namespace TileRenderer
