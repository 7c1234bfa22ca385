#include "cli/TileCommand.h"

#include "output/PdfTileWriter.h"
#include "output/TileRenderer.h"
#include "formats/PictureReaderRegistry.h"
#include "core/Units.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cstdio>

namespace {
int fail(const QString& message)
{
    std::fprintf(stderr, "mosarq-tile: %s\n", qPrintable(message));
    return 1;
}

const char* const Usage =
    "usage: mosarq-tile FILE --width LENGTH (--pdf OUT.pdf | --printer NAME | --tiles OUT.ext)\n"
    "       [--paper A4|A3|Letter|Legal|WxHmm] [--landscape] [--margins LENGTH]\n"
    "       [--pages N|N-M] [--crop-marks] [--page-numbers] [--dxf-width N]\n"
    "LENGTH is a number with \"in\" or \"mm\", e.g. 1000mm.";

bool parsePaper(const QString& text, QPageSize* size)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        *size = QPageSize(QPageSize::A4);
    else if (t.compare(QLatin1String("A3"), Qt::CaseInsensitive) == 0)
        *size = QPageSize(QPageSize::A3);
    else if (t.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        *size = QPageSize(QPageSize::Letter);
    else if (t.compare(QLatin1String("Legal"), Qt::CaseInsensitive) == 0)
        *size = QPageSize(QPageSize::Legal);
    else {
        static const QRegularExpression re(QStringLiteral(R"(^([0-9]*\.?[0-9]+)x([0-9]*\.?[0-9]+)mm$)"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(t);
        if (!m.hasMatch())
            return false;
        const double w = m.captured(1).toDouble(), h = m.captured(2).toDouble();
        if (!(w >= 10 && h >= 10 && w <= 10000 && h <= 10000))
            return false;
        *size = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
    return size->isValid();
}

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
} // namespace

int runTileCommand(const QStringList& args)
{
    QString file, width, pdfOut, printerName, tilesOut, paper, margins, pages;
    bool landscape = false, cropMarks = false, pageNumbers = false, fromRecord = false;
    int dxfWidth = 0;
    auto needValue = [&](int& i, QString* into) -> bool {
        if (i + 1 >= args.size())
            return false;
        *into = args.at(++i);
        return true;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        bool ok = true;
        if (a == QLatin1String("--width"))
            ok = needValue(i, &width);
        else if (a == QLatin1String("--pdf"))
            ok = needValue(i, &pdfOut);
        else if (a == QLatin1String("--printer"))
            ok = needValue(i, &printerName);
        else if (a == QLatin1String("--tiles"))
            ok = needValue(i, &tilesOut);
        else if (a == QLatin1String("--paper"))
            ok = needValue(i, &paper);
        else if (a == QLatin1String("--margins"))
            ok = needValue(i, &margins);
        else if (a == QLatin1String("--pages"))
            ok = needValue(i, &pages);
        else if (a == QLatin1String("--dxf-width")) {
            QString v;
            ok = needValue(i, &v);
            if (ok) {
                dxfWidth = v.toInt(&ok);
                if (!ok || dxfWidth <= 0)
                    return fail(QStringLiteral("--dxf-width needs a whole number of pixels above 0"));
            }
        } else if (a == QLatin1String("--landscape"))
            landscape = true;
        else if (a == QLatin1String("--crop-marks"))
            cropMarks = true;
        else if (a == QLatin1String("--page-numbers"))
            pageNumbers = true;
        else if (a == QLatin1String("--scale-from-record"))
            fromRecord = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::printf("%s\n", Usage);
            return 0;
        } else if (a.startsWith(QLatin1String("--")))
            return fail(QStringLiteral("unknown option %1\n%2").arg(a, QLatin1String(Usage)));
        else if (file.isEmpty())
            file = a;
        else
            return fail(QStringLiteral("more than one input file (%1)").arg(a));
        if (!ok)
            return fail(QStringLiteral("%1 needs a value\n%2").arg(a, QLatin1String(Usage)));
    }

    if (file.isEmpty())
        return fail(QStringLiteral("no input file\n%1").arg(QLatin1String(Usage)));
    const int outputs = int(!pdfOut.isEmpty()) + int(!printerName.isEmpty()) + int(!tilesOut.isEmpty());
    if (outputs != 1)
        return fail(QStringLiteral("give exactly one of --pdf, --printer and --tiles"));
    if (fromRecord)
        return fail(QStringLiteral("no record of the physical size of %1 (give --width)").arg(file));
    float w = 0;
    Unit unit = Unit::Inch;
    if (width.isEmpty())
        return fail(QStringLiteral("--width is needed"));
    if (!Units::parseLength(width, &w, &unit))
        return fail(QStringLiteral("bad --width \"%1\": give a number with in or mm, e.g. 1000mm").arg(width));

    QPageSize pageSize(QPageSize::A4);
    if (!paper.isEmpty() && !parsePaper(paper, &pageSize))
        return fail(QStringLiteral("bad --paper \"%1\": use A4, A3, Letter, Legal or WxHmm").arg(paper));
    float marginMm = 5.0f;
    if (!margins.isEmpty()) {
        float m = 0;
        Unit mu = Unit::Millimetre;
        if (!Units::parseLength(margins, &m, &mu) && margins.trimmed() != QLatin1String("0mm")
            && margins.trimmed() != QLatin1String("0in"))
            return fail(QStringLiteral("bad --margins \"%1\": give a length with in or mm").arg(margins));
        marginMm = Units::convert(m, mu, Unit::Millimetre);
        const QSizeF paperMm = pageSize.size(QPageSize::Millimeter);
        if (2 * marginMm >= std::min(paperMm.width(), paperMm.height()))
            return fail(QStringLiteral("--margins leave no printable area on the paper"));
    }
    int first = 0, last = 0;
    if (!pages.isEmpty() && !parsePages(pages, &first, &last))
        return fail(QStringLiteral("bad --pages \"%1\": give N or N-M with 1 <= N <= M").arg(pages));

    // The picture.
    if (!QFile::exists(file))
        return fail(QStringLiteral("cannot open %1: no such file").arg(file));
    QImageReader::setAllocationLimit(0);
    QImageReader reader(file);
    reader.setAutoTransform(true);
    TileSource source;
    source.unit = unit;
    QSize size = reader.size();
    const QByteArray fmt = reader.format();
    if (fmt == "jpeg" && reader.transformation() == QImageIOHandler::TransformationNone) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray data = f.readAll();
            int jw = 0, jh = 0, jc = 0;
            // A whole file only: a truncated JPEG is decoded (and refused) instead.
            const bool ends = data.lastIndexOf(QByteArray("\xFF\xD9", 2)) >= data.size() - 64;
            if (ends && PdfTileWriter::jpegInfo(data, &jw, &jh, &jc) && QSize(jw, jh) == size)
                source.jpegData = data;
        }
    }
    // A JPEG going whole into a PDF file needs no decoding at all.
    const bool needPixels = source.jpegData.isEmpty() || pdfOut.isEmpty();
    if (needPixels) {
        ReadOptions ro;
        if (dxfWidth > 0)
            ro.dxfWidth = dxfWidth;
        const ReadResult pr = PictureReaderRegistry::standard().read(file, ro);
        if (pr.kind != ReadResult::Picture || pr.image.isNull()) {
            const QString why = pr.errorMessage.isEmpty() ? QStringLiteral("not a picture Mosarq can tile")
                                                          : pr.errorMessage.simplified();
            return fail(QStringLiteral("cannot read %1: %2").arg(file, why));
        }
        source.picture = pr.image;
        size = source.picture.size();
    }
    if (size.isEmpty())
        return fail(QStringLiteral("cannot read %1: %2").arg(file, reader.errorString()));
    if (!needPixels) {
        // Only the size matters for the layout; the data goes in unchanged.
        source.picture = QImage();
    }
    source.scaleWidth = w;
    source.scaleHeight = float(double(w) * size.height() / size.width());

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(file).fileName());
    const QPageLayout::Orientation orient = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!printerName.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
        if (info.isNull())
            return fail(QStringLiteral("no printer named %1").arg(printerName));
        printer.setPrinterName(printerName);
        if (!paper.isEmpty())
            printer.setPageSize(pageSize);
        printer.setPageOrientation(orient);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfOut.isEmpty() ? QString() : pdfOut);
        printer.setFullPage(false);
        const QPageLayout layout(pageSize, orient, QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                 QPageLayout::Millimeter);
        printer.setPageLayout(layout);
    }

    TileOptions options;
    options.cropMarks = cropMarks;
    options.pageNumbers = pageNumbers;
    // Tiles are screen pictures: 96 pixels per inch, whatever the machine.
    options.screenTwipsPerPixelX = 15;
    options.screenTwipsPerPixelY = 15;

    const TileLayout layout = layoutForDevice(source, printer);
    std::printf("%d pages (%d columns x %d rows)\n", layout.pageCount(),
                layout.pageCount() ? layout.columns() : 0, layout.pageCount() ? layout.rows() : 0);
    // Where the pages lie on the paper, for anyone measuring the result.
    const double mmPerTwip = Units::MmPerInch / Units::TwipsPerInch;
    const double toMm = Units::MmPerInch / layout.unitsPerInch();
    std::printf("printable area %.3f x %.3f mm at %.3f, %.3f mm on paper %.3f x %.3f mm\n",
                layout.printableWidth() * toMm, layout.printableHeight() * toMm, layout.marginXTwips() * mmPerTwip,
                layout.marginYTwips() * mmPerTwip, layout.paperWidthTwips() * mmPerTwip,
                layout.paperHeightTwips() * mmPerTwip);
    std::fflush(stdout);
    if (layout.pageCount() == 0)
        return 0;
    if (first > layout.pageCount())
        return fail(QStringLiteral("--pages %1: the picture has %2 pages").arg(pages).arg(layout.pageCount()));

    const TileResult r = renderTiles(source, &printer, tilesOut, first, last, false, options);
    if (!r.error.isEmpty())
        return fail(r.error);
    if (!r.printJob.isEmpty())
        std::printf("job %s\n", qPrintable(r.printJob));
    return 0;
}
