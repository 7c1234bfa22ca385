#include "cli/InfoCommand.h"

#include "acquire/PdfImport.h"
#include "acquire/PdfPages.h"
#include "formats/PictureReaderRegistry.h"

#include <cstdio>

int runInfoCommand(const TileArguments& arguments)
{
    if (arguments.file.isEmpty()) {
        std::fprintf(stderr, "usage: mosarq-tile --info FILE [--dxf-width N] [--greyscale]\n");
        return 1;
    }
    ReadOptions options;
    options.dxfWidth = arguments.dxfWidth;
    options.greyscale = arguments.greyscale;
    const ReadResult r = PictureReaderRegistry::standard().read(arguments.file, options);
    switch (r.kind) {
    case ReadResult::Picture:
        std::printf("%s %dx%d\n", qPrintable(r.reader), r.image.width(), r.image.height());
        return 0;
    case ReadResult::Pdf: {
        // The page as mosarq-tile would tile it.
        int page = 1;
        double dpi = 0;
        QString error;
        if (!parsePdfChoice(arguments, &page, &dpi, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        PdfPages pages;
        if (!pages.open(arguments.file)) {
            std::fprintf(stderr, "%s\n", qPrintable(pages.error()));
            return 1;
        }
        const QSize pixels = pages.pixelSize(page, dpi);
        if (pixels.isEmpty()) {
            std::fprintf(stderr, "The PDF has %d page(s); there is no page %d.\n", pages.pageCount(), page);
            return 1;
        }
        const QSizeF mm = pages.pageSize(page, Unit::Millimetre);
        std::printf("pdf %dx%d page %d of %d, %.1f x %.1f mm at %g dpi\n", pixels.width(), pixels.height(), page,
                    pages.pageCount(), mm.width(), mm.height(), dpi);
        return 0;
    }
    case ReadResult::Airfoil:
        std::fprintf(stderr, "The file \"%s\" holds airfoil coordinates; it opens in the airfoil window.\n",
                     qPrintable(arguments.file));
        return 1;
    default:
        std::fprintf(stderr, "%s\n",
                     qPrintable(r.errorMessage.isEmpty() ? QStringLiteral("The file could not be read.")
                                                         : r.errorMessage));
        return 1;
    }
}
