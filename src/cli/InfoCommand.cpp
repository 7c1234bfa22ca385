#include "cli/InfoCommand.h"

#include "formats/PictureReaderRegistry.h"

#include <cstdio>

int runInfoCommand(const QStringList& args)
{
    QString file;
    bool haveWidth = false;
    int width = 0;
    bool greyscale = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--info") && i + 1 < args.size()) {
            file = args[++i];
        } else if (a == QLatin1String("--dxf-width") && i + 1 < args.size()) {
            bool ok = false;
            width = args[++i].toInt(&ok);
            if (!ok || width <= 0) {
                std::fprintf(stderr, "mosarq-tile: --dxf-width needs a whole number of pixels\n");
                return 1;
            }
            haveWidth = true;
        } else if (a == QLatin1String("--greyscale")) {
            greyscale = true;
        }
    }
    if (file.isEmpty()) {
        std::fprintf(stderr, "usage: mosarq-tile --info FILE [--dxf-width N] [--greyscale]\n");
        return 1;
    }
    ReadOptions options;
    if (haveWidth)
        options.dxfWidth = width;
    options.greyscale = greyscale;
    const ReadResult r = PictureReaderRegistry::standard().read(file, options);
    switch (r.kind) {
    case ReadResult::Picture:
        std::printf("%s %dx%d\n", qPrintable(r.reader), r.image.width(), r.image.height());
        return 0;
    case ReadResult::Pdf:
        std::fprintf(stderr, "The file \"%s\" is a PDF document; it opens in the PDF viewer.\n", qPrintable(file));
        return 1;
    case ReadResult::Airfoil:
        std::fprintf(stderr, "The file \"%s\" holds airfoil coordinates; it opens in the airfoil window.\n", qPrintable(file));
        return 1;
    default:
        std::fprintf(stderr, "%s\n", qPrintable(r.errorMessage.isEmpty() ? QStringLiteral("The file could not be read.") : r.errorMessage));
        return 1;
    }
}
