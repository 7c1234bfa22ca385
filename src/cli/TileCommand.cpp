/*
 * Runs a mosarq-tile tiling job from parsed arguments to printed pages or tile pictures.
 * runTileTool parses, handles help, version and --info, then validateTileArguments turns the typed
 * strings into TileCommandOptions, stopping at the first bad value. runTileCommand reads the
 * picture into a TileSource, sets up a QPrinter for a named printer or for PDF output, asks
 * TileRenderer for the layout, prints it, and renders the chosen page range to the printer or PDF
 * or to numbered tiles. A JPEG bound for a PDF file can go through undecoded, its bytes kept in
 * TileSource::jpegData.
 */
#include "cli/TileCommand.h"

#include "cli/CommandLine.h"
#include "cli/InfoCommand.h"
#include "formats/PictureReaderRegistry.h"
#include "output/PdfTileWriter.h"
#include "output/TileRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cstdio>

namespace {
// Prefixes the tool's name, writes to stderr and returns exit status 1.
int fail(const QString& message)
{
    std::fprintf(stderr, "mosarq-tile: %s\n", qPrintable(message));
    return 1;
}

// Trims whitespace, then tries the named sizes case-insensitively ("a4" works), then WxHmm:
// "210x297mm" gives a 210 by 297 mm page, while "210x297", "5x297mm" (below 10) or "20000x297mm"
// (above 10000) are refused. ExactMatch keeps a custom size as given.
bool parsePaper(const QString& text, QPageSize* size)
{
    const QString t = text.trimmed();
    const struct {
        const char* name;
        QPageSize::PageSizeId id;
    } named[] = {{"A4", QPageSize::A4}, {"A3", QPageSize::A3}, {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}};
    for (const auto& n : named) {
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *size = QPageSize(n.id);
            return true;
        }
    }
    // Each number is digits with an optional decimal part, like "210", "210.5" or ".5"; there is
    // no sign or exponent, and "mm" may be in any case.
    static const QRegularExpression re(QStringLiteral(R"(^([0-9]*\.?[0-9]+)x([0-9]*\.?[0-9]+)mm$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(t);
    if (!m.hasMatch())
        return false;
    const double w = m.captured(1).toDouble(), h = m.captured(2).toDouble();
    if (!(w >= 10 && h >= 10 && w <= 10000 && h <= 10000))
        return false;
    *size = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return size->isValid();
}

// "3" gives pages 3 to 3, " 2 - 5 " gives 2 to 5; "0" or "5-2" are refused. Nine digits at most
// keep toInt within int range.
bool parsePages(const QString& text, int* first, int* last)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*([0-9]{1,9})\s*(?:-\s*([0-9]{1,9})\s*)?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    *first = m.captured(1).toInt();
    *last = m.captured(2).isEmpty() ? *first : m.captured(2).toInt();
    return *first >= 1 && *last >= *first;
}

// A length with its unit, or none at all ("0mm", "0in").
bool parseMargin(const QString& text, double* mm)
{
    float value = 0;
    Unit unit = Unit::Millimetre;
    // When parseLength refuses the text, only an exact "0mm" or "0in" (after trimming) goes on to
    // the conversion.
    if (!Units::parseLength(text, &value, &unit) && text.trimmed() != QLatin1String("0mm")
        && text.trimmed() != QLatin1String("0in"))
        return false;
    *mm = Units::convert(value, unit, Unit::Millimetre);
    return true;
}

// Both margins together must be less than the paper's shorter side: on A4 (210 x 297 mm) a 104 mm
// margin passes (208 < 210) and 105 mm fails. Using the shorter side makes orientation irrelevant.
bool leavesPrintableArea(const QPageSize& paper, double marginMm)
{
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    return 2 * marginMm < std::min(mm.width(), mm.height());
}

// Exactly one of --pdf, --printer and --tiles must be set; "--pdf a.pdf --tiles t.bmp" counts 2
// and fails. The chosen value becomes the target.
bool setOutput(const TileArguments& a, TileCommandOptions* o)
{
    const int outputs = int(!a.pdf.isEmpty()) + int(!a.printer.isEmpty()) + int(!a.tiles.isEmpty());
    if (outputs != 1)
        return false;
    if (!a.pdf.isEmpty()) {
        o->output = TileCommandOptions::Output::Pdf;
        o->target = a.pdf;
    } else if (!a.printer.isEmpty()) {
        o->output = TileCommandOptions::Output::Printer;
        o->target = a.printer;
    } else {
        o->output = TileCommandOptions::Output::Tiles;
        o->target = a.tiles;
    }
    return true;
}

// A JPEG file that a PDF can carry as it is: the whole file, upright, of
// the size its reader reports.
QByteArray passThroughJpeg(const QString& file, QImageReader& reader)
{
    // Only a JPEG that needs no transformation qualifies; readSource turns on auto-transform
    // before this call, so a file whose orientation asks for turning is decoded instead.
    if (reader.format() != "jpeg" || reader.transformation() != QImageIOHandler::TransformationNone)
        return QByteArray();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray data = f.readAll();
    int width = 0, height = 0, components = 0;
    // A whole file only: a truncated JPEG is decoded (and refused) instead.
    const bool ends = data.lastIndexOf(QByteArray("\xFF\xD9", 2)) >= data.size() - 64;
    // The headers must parse, and their size must match the reader's, before the bytes are used as
    // they are.
    if (ends && PdfTileWriter::jpegInfo(data, &width, &height, &components) && QSize(width, height) == reader.size())
        return data;
    return QByteArray();
}

// Reads the picture with the program's readers; a JPEG going whole into a
// PDF file is not decoded at all.
bool readSource(const TileCommandOptions& o, TileSource* source, QString* error)
{
    if (!QFile::exists(o.file)) {
        *error = QStringLiteral("cannot open %1: no such file").arg(o.file);
        return false;
    }
    // A limit of 0 lifts QImageReader's allocation cap, so very large pictures are not refused.
    QImageReader::setAllocationLimit(0);
    QImageReader reader(o.file);
    reader.setAutoTransform(true);
    source->unit = o.unit;
    source->jpegData = passThroughJpeg(o.file, reader);
    QSize size = reader.size();
    // The registry decodes the file whenever there is no pass-through data or the output is not a
    // PDF file, so a JPEG sent to a printer or to tiles is decoded even with jpegData filled. The
    // size then comes from the decoded image; otherwise it stays the reader's.
    if (source->jpegData.isEmpty() || o.output != TileCommandOptions::Output::Pdf) {
        ReadOptions ro;
        ro.dxfWidth = o.dxfWidth;
        const ReadResult pr = PictureReaderRegistry::standard().read(o.file, ro);
        if (pr.kind != ReadResult::Picture || pr.image.isNull()) {
            const QString why = pr.errorMessage.isEmpty() ? QStringLiteral("not a picture Mosarq can tile")
                                                          : pr.errorMessage.simplified();
            *error = QStringLiteral("cannot read %1: %2").arg(o.file, why);
            return false;
        }
        source->picture = pr.image;
        size = source->picture.size();
    }
    // An empty size means neither the decode nor the reader gave dimensions.
    if (size.isEmpty()) {
        *error = QStringLiteral("cannot read %1: %2").arg(o.file, reader.errorString());
        return false;
    }
    // The height keeps the picture's proportions: a width of 1000 mm on a 4000 x 3000 picture
    // gives 750 mm, in the same unit.
    source->scaleWidth = o.width;
    source->scaleHeight = float(double(o.width) * size.height() / size.width());
    return true;
}

// A printer, or a PDF file of the paper and margins asked for.
bool setUpPrinter(const TileCommandOptions& o, QPrinter* printer, QString* error)
{
    printer->setDocName(QFileInfo(o.file).fileName());
    const QPageLayout::Orientation orientation = o.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A named printer must exist; it gets the paper only when --paper was given, and keeps its own
    // margins, since marginMm is not applied on this path.
    if (o.output == TileCommandOptions::Output::Printer) {
        if (QPrinterInfo::printerInfo(o.target).isNull()) {
            *error = QStringLiteral("no printer named %1").arg(o.target);
            return false;
        }
        printer->setPrinterName(o.target);
        if (o.paperGiven)
            printer->setPageSize(o.paper);
        printer->setPageOrientation(orientation);
        return true;
    }
    // PDF files and tiles both use PDF output; for tiles the file name is empty, and the printer
    // serves as the page layout handed to saveTiles.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(o.output == TileCommandOptions::Output::Pdf ? o.target : QString());
    // Not full-page, so the layout's margins stay outside the painted area.
    printer->setFullPage(false);
    const double m = o.marginMm;
    printer->setPageLayout(QPageLayout(o.paper, orientation, QMarginsF(m, m, m, m), QPageLayout::Millimeter));
    return true;
}

// The page count, and where the pages lie on the paper, for anyone
// measuring the result.
void printLayout(const TileLayout& layout)
{
    // Columns and rows are printed as 0 when there are no pages.
    std::printf("%d pages (%d columns x %d rows)\n", layout.pageCount(), layout.pageCount() ? layout.columns() : 0,
                layout.pageCount() ? layout.rows() : 0);
    // The printable size is in the layout's own units per inch, margins and paper are in twips;
    // both are converted to millimetres for a single unit in the output.
    const double mmPerTwip = Units::MmPerInch / Units::TwipsPerInch;
    const double mmPerUnit = Units::MmPerInch / layout.unitsPerInch();
    std::printf("printable area %.3f x %.3f mm at %.3f, %.3f mm on paper %.3f x %.3f mm\n",
                layout.printableWidth() * mmPerUnit, layout.printableHeight() * mmPerUnit,
                layout.marginXTwips() * mmPerTwip, layout.marginYTwips() * mmPerTwip,
                layout.paperWidthTwips() * mmPerTwip, layout.paperHeightTwips() * mmPerTwip);
    // Flushed so the layout appears before any rendering message or error.
    std::fflush(stdout);
}
} // namespace

// Checks run in order and the first error wins; the final test reads error->isEmpty(), so the
// caller must pass an empty string. --scale-from-record is always refused here. Margins are tested
// against the paper only when --margins is given, using A4 when --paper is not. Without --pages,
// firstPage and lastPage stay 0, meaning every page.
bool validateTileArguments(const TileArguments& a, TileCommandOptions* out, QString* error)
{
    TileCommandOptions o;
    o.file = a.file;
    if (o.file.isEmpty())
        *error = QStringLiteral("no input file\n%1").arg(tileUsage());
    else if (!setOutput(a, &o))
        *error = QStringLiteral("give exactly one of --pdf, --printer and --tiles");
    else if (a.scaleFromRecord)
        *error = QStringLiteral("no record of the physical size of %1 (give --width)").arg(o.file);
    else if (a.width.isEmpty())
        *error = QStringLiteral("--width is needed");
    else if (!Units::parseLength(a.width, &o.width, &o.unit))
        *error = QStringLiteral("bad --width \"%1\": give a number with in or mm, e.g. 1000mm").arg(a.width);
    else if (!a.paper.isEmpty() && !parsePaper(a.paper, &o.paper))
        *error = QStringLiteral("bad --paper \"%1\": use A4, A3, Letter, Legal or WxHmm").arg(a.paper);
    else if (!a.margins.isEmpty() && !parseMargin(a.margins, &o.marginMm))
        *error = QStringLiteral("bad --margins \"%1\": give a length with in or mm").arg(a.margins);
    else if (!a.margins.isEmpty() && !leavesPrintableArea(o.paper, o.marginMm))
        *error = QStringLiteral("--margins leave no printable area on the paper");
    else if (!a.pages.isEmpty() && !parsePages(a.pages, &o.firstPage, &o.lastPage))
        *error = QStringLiteral("bad --pages \"%1\": give N or N-M with 1 <= N <= M").arg(a.pages);
    if (!error->isEmpty())
        return false;
    // paperGiven lets setUpPrinter leave a printer's own paper alone when --paper was not given.
    o.paperGiven = !a.paper.isEmpty();
    o.landscape = a.landscape;
    o.pages = a.pages;
    o.marks.cropMarks = a.cropMarks;
    o.marks.pageNumbers = a.pageNumbers;
    o.dxfWidth = a.dxfWidth;
    *out = o;
    return true;
}

// Reads the picture before touching the printer; any failure in either ends with status 1. A
// layout with no pages is reported and ends successfully. A first page beyond the count is
// refused, e.g. --pages 9 on a 6-page layout; a last page beyond it goes on to the renderer.
int runTileCommand(const TileCommandOptions& o)
{
    TileSource source;
    QPrinter printer(QPrinter::HighResolution);
    QString error;
    if (!readSource(o, &source, &error) || !setUpPrinter(o, &printer, &error))
        return fail(error);
    const TileLayout layout = TileRenderer::layoutForDevice(source, printer);
    printLayout(layout);
    if (layout.pageCount() == 0)
        return 0;
    if (o.firstPage > layout.pageCount())
        return fail(QStringLiteral("--pages %1: the picture has %2 pages").arg(o.pages).arg(layout.pageCount()));

    TileOptions options;
    options.cropMarks = o.marks.cropMarks;
    options.pageNumbers = o.marks.pageNumbers;
    // Tiles are screen pictures: 96 pixels per inch, whatever the machine.
    options.screenTwipsPerPixelX = Units::twipsPerPixel(96);
    options.screenTwipsPerPixelY = Units::twipsPerPixel(96);
    // Tiles are saved as pictures named from the target; PDF and printer output are painted
    // through the printer set up above.
    const TileResult r = o.output == TileCommandOptions::Output::Tiles
        ? TileRenderer::saveTiles(source, printer, o.target, o.firstPage, o.lastPage, options)
        : TileRenderer::print(source, &printer, o.firstPage, o.lastPage, options);
    if (!r.error.isEmpty())
        return fail(r.error);
    // A job name is printed only when the renderer returns one.
    if (!r.printJob.isEmpty())
        std::printf("job %s\n", qPrintable(r.printJob));
    return 0;
}

// --info goes straight to runInfoCommand without the tiling checks; only Tile goes through
// validation.
int runTileTool(const QStringList& arguments)
{
    TileArguments a;
    QString error;
    if (!parseTileArguments(arguments, &a, &error))
        return fail(error);
    switch (a.action) {
    case TileArguments::Action::Help:
        std::printf("%s\n", qPrintable(tileHelp()));
        return 0;
    case TileArguments::Action::Version:
        std::printf("%s\n", qPrintable(CommandLine::version("mosarq-tile")));
        return 0;
    case TileArguments::Action::Info:
        return runInfoCommand(a);
    case TileArguments::Action::Tile:
        break;
    }
    TileCommandOptions options;
    if (!validateTileArguments(a, &options, &error))
        return fail(error);
    return runTileCommand(options);
}
