#include "cli/InfoCommand.h"

#include "formats/PictureReader.h"

#include <cstdio>

int runInfoCommand(const TileArguments& arguments)
{
    if (arguments.file.isEmpty()) {
        std::fprintf(stderr, "usage: mosarq-tile --info FILE [--dxf-width N] [--greyscale]\n");
        return 1;
    }
    PictureReader::Options options;
    options.title = arguments.file;
    options.dxfWidth = arguments.dxfWidth;
    options.greyscale = arguments.greyscale;
    const PictureReader::Result r = PictureReader::read(arguments.file, options);
    switch (r.kind) {
    case PictureReader::Result::Picture:
        std::printf("%s %dx%d\n", qPrintable(r.reader), r.image.width(), r.image.height());
        return 0;
    case PictureReader::Result::Pdf:
        std::fprintf(stderr, "The file \"%s\" is a PDF document; it opens in the PDF viewer.\n",
                     qPrintable(arguments.file));
        return 1;
    case PictureReader::Result::Airfoil:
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
