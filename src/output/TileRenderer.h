#pragma once
#include "output/TileLayout.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

// Set by the progress window's Cancel; RenderTiles polls it between pages
// and clears it when it ends.
extern bool PrintCancelled;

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

struct TileOptions {
    bool cropMarks = false;
    bool pageNumbers = false;
    // Tiles and the preview canvas: twips per screen pixel (0 = the screen's).
    double screenTwipsPerPixelX = 0;
    double screenTwipsPerPixelY = 0;
};

// Progress of a print or save job. The window implementing it lets pending
// events run in ProcessEvents, where its Cancel button sets PrintCancelled.
class TileProgress {
public:
    virtual ~TileProgress() = default;
    virtual void start(int pageCount) { Q_UNUSED(pageCount); }
    virtual void setLabel(const QString& text) { Q_UNUSED(text); }
    virtual void setValue(int value) { Q_UNUSED(value); }
    virtual void processEvents();
    virtual void finish() {}
};

struct TileResult {
    TileLayout layout;
    int pageCount = 0;
    QVector<int> pagesProduced;
    QImage previewImage;   // preview mode: the page's tile canvas
    QStringList filesWritten;  // save mode
    QString printJob;      // print mode through a CUPS queue: the job's id
    QString error;         // the first error met (the job goes on regardless)
};

// The grid for a picture on a printer or PDF writer's current page.
TileLayout layoutForDevice(const TileSource& source, const QPagedPaintDevice& device);
// How many pages the picture needs on the device, with RenderTiles' rule.
int countPages(const TileSource& source, const QPagedPaintDevice& device);

// Lays the picture over the device's pages and, for the pages first..last
// (first 0 = all): previews one (preview), writes tiles (fileName not
// empty) or prints them on the device.
TileResult renderTiles(const TileSource& source, QPagedPaintDevice* device, const QString& fileName,
                       int firstPage, int lastPage, bool preview, const TileOptions& options,
                       TileProgress* progress = nullptr);

// Draws one page with a painter whose origin is the printable area's
// corner and whose units are device pixels at dpiX x dpiY.
void drawTilePage(QPainter& painter, const TileLayout& layout, const QImage& picture, int page,
                  const TileOptions& options, double dpiX, double dpiY);

// The tile canvas of one page at screen resolution: white, the page's part
// of the picture, nothing else.
QImage renderTileCanvas(const TileLayout& layout, const QImage& picture, int page,
                        const TileOptions& options);
