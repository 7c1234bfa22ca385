/*
 * Puts a picture laid over a device's pages out as printed pages, saved tile files or one preview
 * image, all from the TileLayout that layoutForDevice builds from the device's page layout. Each
 * of print, saveTiles and preview starts its TileResult through startResult, so every result
 * carries the grid and page count. runPages then walks the whole grid row by row, calling the
 * producer only for chosen pages while the progress sees every page. Printing goes through a
 * PrintJob that is finished after the loop; saved tiles and the preview come from tileCanvas, a
 * white image at screen resolution showing the page's part of the picture.
 */
#include "output/TileRenderer.h"

#include "core/Units.h"
#include "formats/ImageCodec.h"
#include "output/PrintJob.h"
#include "output/QPainterPagePainter.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>
#include <functional>

// The default progress only lets pending events run, so a job without a window still handles
// events between pages.
void TileProgress::processEvents()
{
    QCoreApplication::processEvents();
}

namespace {
// Example: verb "Printing", page 3 of 12 gives "Printing page 3 of 12.".
QString pageLabel(const char* verb, int page, int pageCount)
{
    return QStringLiteral("%1 page %2 of %3.").arg(QLatin1String(verb)).arg(page).arg(pageCount);
}

// Steps through every page of the grid, row by row, with the progress and
// its Cancel; produce() makes each chosen page.
void runPages(const TileLayout& layout, int firstPage, int lastPage, const char* verb, TileProgress* progress,
              const std::function<void(int)>& produce)
{
    // With no progress given, a default TileProgress is used: its calls do nothing but run events
    // and cancelled() stays false, so the loop covers the whole grid.
    TileProgress fallback;
    TileProgress& p = progress ? *progress : fallback;
    const int pageCount = layout.pageCount();
    // The label starts at page 1 even when the first chosen page is later; it changes only when a
    // chosen page is reached.
    p.setLabel(pageLabel(verb, 1, pageCount));
    p.start(pageCount);
    p.setValue(0);
    bool cancelled = false;
    // Both loop conditions test the cancel flag, which is read after each page, so a cancelled job
    // ends after the page in hand and skips the rest of the grid.
    for (int row = 0; row < layout.rows() && !cancelled; ++row) {
        for (int column = 0; column < layout.columns() && !cancelled; ++column) {
            const int page = layout.pageNumber(row, column);
            if (TileLayout::isSelected(page, firstPage, lastPage)) {
                p.setLabel(pageLabel(verb, page, pageCount));
                produce(page);
            }
            // The value is the page number, not a count of pages produced, so the bar reaches
            // pageCount even when only some pages are chosen.
            p.setValue(page);
            p.processEvents();
            cancelled = p.cancelled();
        }
        p.processEvents();
    }
    // Runs on a cancelled job too, so the progress is always closed.
    p.finish();
}

// Writes one saved tile: BMP directly, anything else by the name's extension.
bool saveTile(const QImage& canvas, const QString& path, QString* error)
{
    // The upper-cased last four characters are compared, so "tile01.bmp" and "TILE01.BMP" both
    // take the BMP branch.
    if (path.right(4).toUpper() == QLatin1String(".BMP")) {
        if (canvas.save(path, "BMP"))
            return true;
        *error = QStringLiteral("Cannot write %1").arg(path);
        return false;
    }
    // A format that cannot hold the tile yields no file.
    return ImageCodec::saveByExtension(canvas, path, error);
}

// The layout and page count are filled in even when no page is produced, as for an empty selection
// or a preview page out of range.
TileResult startResult(const TileSource& source, const QPagedPaintDevice& device)
{
    TileResult result;
    result.layout = TileRenderer::layoutForDevice(source, device);
    result.pageCount = result.layout.pageCount();
    return result;
}
} // namespace

// The device's logical horizontal resolution becomes the layout's dpiX, in which the crop marks'
// pens are sized.
TileLayout TileRenderer::layoutForDevice(const TileSource& source, const QPagedPaintDevice& device)
{
    return TileLayout::fromPageLayout(source.scaleWidth, source.scaleHeight, source.unit, device.pageLayout(),
                                      device.logicalDpiX());
}

TileResult TileRenderer::print(const TileSource& source, QPagedPaintDevice* device, int firstPage, int lastPage,
                               const TileOptions& options, TileProgress* progress)
{
    // Without a device no layout is made: the result has a zero page count and only the error.
    if (!device) {
        TileResult result;
        result.error = QStringLiteral("No printer");
        return result;
    }
    TileResult result = startResult(source, *device);
    // finish() runs after the loop however it ended, and the error and queue job id are read only
    // after it.
    PrintJob job(source, *device, result.layout, options);
    runPages(result.layout, firstPage, lastPage, "Printing", progress, [&](int page) {
        // A page counts as produced only when printPage reports success.
        if (job.printPage(page))
            result.pagesProduced.append(page);
    });
    job.finish();
    result.error = job.error();
    result.printJob = job.queueJobId();
    return result;
}

TileResult TileRenderer::saveTiles(const TileSource& source, const QPagedPaintDevice& device,
                                   const QString& fileName, int firstPage, int lastPage,
                                   const TileOptions& options, TileProgress* progress)
{
    TileResult result = startResult(source, device);
    runPages(result.layout, firstPage, lastPage, "Saving", progress, [&](int page) {
        // Example: "map.png" and page 3 give "map03.png".
        const QString name = TileLayout::tileFileName(fileName, page);
        QString error;
        if (saveTile(tileCanvas(result.layout, source.picture, page, options), name, &error)) {
            result.pagesProduced.append(page);
        } else if (result.error.isEmpty()) {
            result.error = error;
        }
    });
    return result;
}

TileResult TileRenderer::preview(const TileSource& source, const QPagedPaintDevice& device, int page,
                                 const TileOptions& options)
{
    TileResult result = startResult(source, device);
    // A page outside 1..pageCount leaves previewImage null and pagesProduced empty, and sets no
    // error.
    if (page >= 1 && page <= result.pageCount) {
        result.previewImage = tileCanvas(result.layout, source.picture, page, options);
        result.pagesProduced.append(page);
    }
    return result;
}

QImage TileRenderer::tileCanvas(const TileLayout& layout, const QImage& picture, int page,
                                const TileOptions& options)
{
    // A positive value in the options wins; 0 or less takes the screen's own twips per pixel.
    const double twipsPerPixelX =
        options.screenTwipsPerPixelX > 0 ? options.screenTwipsPerPixelX : Units::screenTwipsPerPixelX();
    const double twipsPerPixelY =
        options.screenTwipsPerPixelY > 0 ? options.screenTwipsPerPixelY : Units::screenTwipsPerPixelY();
    // Pixels per unit = twips per unit / twips per pixel. Example: at 1440 twips per inch and 15
    // twips per pixel, an 8-inch printable width gives 8 × 96 = 768 pixels.
    const double pixelsPerUnitX = layout.twipsPerUnit() / twipsPerPixelX;
    const double pixelsPerUnitY = layout.twipsPerUnit() / twipsPerPixelY;
    // Rounded to the nearest pixel and kept at least 1, so a tiny printable area still asks for a
    // real image.
    const int width = std::max(1, int(std::lround(layout.printableWidth() * pixelsPerUnitX)));
    const int height = std::max(1, int(std::lround(layout.printableHeight() * pixelsPerUnitY)));
    QImage canvas(width, height, QImage::Format_RGB32);
    // A null canvas is returned as it is; saveTiles then meets a failed write for that page.
    if (canvas.isNull())
        return canvas;
    // The canvas's resolution follows the same twips per pixel; at 96 dots per inch it is stored
    // as 96 / 0.0254, which rounds to 3780 dots per metre.
    const double dpiX = Units::TwipsPerInch / twipsPerPixelX, dpiY = Units::TwipsPerInch / twipsPerPixelY;
    const double metresPerInch = Units::MmPerInch / 1000;
    canvas.setDotsPerMeterX(int(std::lround(dpiX / metresPerInch)));
    canvas.setDotsPerMeterY(int(std::lround(dpiY / metresPerInch)));
    // White first, because the picture need not cover the whole page, as on the last column or
    // row.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // The origin QPointF() puts the printable area's corner at the canvas's top-left.
    QPainterPagePainter pagePainter(painter, picture, layout, dpiX, dpiY, QPointF(),
                                    QPainterPagePainter::Output::Screen);
    // Crop marks and page numbers are for paper: tiles and the preview show the picture only.
    paintPage(pagePainter, layout, page, picture.size(), PageMarks());
    return canvas;
}
