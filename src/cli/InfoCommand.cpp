/*
 * Backs mosarq-tile --info: reads the file with the standard reader registry, passing on
 * --dxf-width and --greyscale, and reports what it found. Only a decoded picture succeeds,
 * printing the reader's name and the pixel size on stdout. PDF and airfoil files, which the
 * registry recognises but which are not pictures, and read failures each print a message on stderr
 * and return 1.
 */
#include "cli/InfoCommand.h"

#include "formats/PictureReaderRegistry.h"

#include <cstdio>

int runInfoCommand(const TileArguments& arguments)
{
    // With no file there is nothing to read: print the usage line and fail.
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
    case ReadResult::Pdf:
        std::fprintf(stderr, "The file \"%s\" is a PDF document; it opens in the PDF viewer.\n",
                     qPrintable(arguments.file));
        return 1;
    case ReadResult::Airfoil:
        std::fprintf(stderr, "The file \"%s\" holds airfoil coordinates; it opens in the airfoil window.\n",
                     qPrintable(arguments.file));
        return 1;
    // Every other result kind is a failure; an empty errorMessage is replaced by a general
    // sentence.
    default:
        std::fprintf(stderr, "%s\n",
                     qPrintable(r.errorMessage.isEmpty() ? QStringLiteral("The file could not be read.")
                                                         : r.errorMessage));
        return 1;
    }
}
