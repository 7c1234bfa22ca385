/*
 * Turns mosarq-tile's command line into TileArguments, keeping most values as typed strings for
 * validateTileArguments to check. TileParser holds the parser together with every option, so
 * parsing, the --help text and the missing-value test all see the same option set.
 * parseTileArguments picks the action by precedence (help, then version, then info, else tile) and
 * converts and range-checks only --dxf-width itself. Unset options leave empty strings, which
 * later checks treat as not given.
 */
#include "cli/TileArguments.h"

#include "cli/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {
// Each instance builds a fresh parser and registers all options in its constructor; one is made
// per parse and one for tileHelp.
struct TileParser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the program's version.")};
    QCommandLineOption width{QStringLiteral("width"),
                             QStringLiteral("The picture's physical width: a number with in or mm."),
                             QStringLiteral("length")};
    QCommandLineOption pdf{QStringLiteral("pdf"), QStringLiteral("Writes the pages to a PDF file."),
                           QStringLiteral("file")};
    QCommandLineOption printer{QStringLiteral("printer"), QStringLiteral("Prints on a printer (lpstat -p names them)."),
                               QStringLiteral("name")};
    QCommandLineOption tiles{QStringLiteral("tiles"),
                             QStringLiteral("Saves numbered tile pictures (wing.bmp: wing01.bmp, wing02.bmp, ...)."),
                             QStringLiteral("file")};
    QCommandLineOption paper{QStringLiteral("paper"), QStringLiteral("A4 (default), A3, Letter, Legal or WxHmm."),
                             QStringLiteral("size")};
    QCommandLineOption landscape{QStringLiteral("landscape"), QStringLiteral("Turns the paper to landscape.")};
    QCommandLineOption margins{QStringLiteral("margins"),
                               QStringLiteral("The unprintable border of PDF pages (default 5mm)."),
                               QStringLiteral("length")};
    QCommandLineOption pages{QStringLiteral("pages"), QStringLiteral("Only page N, or pages N to M."),
                             QStringLiteral("N|N-M")};
    QCommandLineOption cropMarks{QStringLiteral("crop-marks"), QStringLiteral("Prints crop marks in the corners.")};
    QCommandLineOption pageNumbers{QStringLiteral("page-numbers"), QStringLiteral("Prints each page's number.")};
    QCommandLineOption dxfWidth{QStringLiteral("dxf-width"),
                                QStringLiteral("Rasterizes DXF drawings this many pixels wide (default 3000)."),
                                QStringLiteral("pixels")};
    QCommandLineOption scaleFromRecord{QStringLiteral("scale-from-record"),
                                       QStringLiteral("Takes the physical size from the picture's record.")};
    QCommandLineOption info{QStringLiteral("info"),
                            QStringLiteral("Tells which reader opens the file and its size in pixels."),
                            QStringLiteral("file")};
    QCommandLineOption greyscale{QStringLiteral("greyscale"), QStringLiteral("With --info: DXF drawings in grey.")};

    TileParser()
    {
        parser.setApplicationDescription(QStringLiteral(
            "Tiles a picture at its physical size over printer pages: to a PDF file, a printer or tile pictures."));
        parser.addOptions({help, version, width, pdf, printer, tiles, paper, landscape, margins, pages, cropMarks,
                           pageNumbers, dxfWidth, scaleFromRecord, info, greyscale});
        parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The picture to tile."));
    }

    // The option a failed parse stopped at for want of its value.
    bool lacksValue(const QStringList& arguments) const
    {
        if (arguments.isEmpty())
            return false;
        const QString last = arguments.last();
        // Only the options that take a value are listed. The last argument must equal "--" plus
        // one of their names, so a trailing "--pdf" counts as lacking its value; a single-dash
        // form does not match.
        for (const QCommandLineOption* o : {&width, &pdf, &printer, &tiles, &paper, &margins, &pages, &dxfWidth, &info})
            for (const QString& name : o->names())
                if (last == QStringLiteral("--") + name)
                    return true;
        return false;
    }
};
} // namespace

// The short form shown after argument errors, and the first part of tileHelp.
QString tileUsage()
{
    return QStringLiteral(
        "usage: mosarq-tile FILE --width LENGTH (--pdf OUT.pdf | --printer NAME | --tiles OUT.ext)\n"
        "       [--paper A4|A3|Letter|Legal|WxHmm] [--landscape] [--margins LENGTH]\n"
        "       [--pages N|N-M] [--crop-marks] [--page-numbers] [--dxf-width N]\n"
        "       mosarq-tile --info FILE [--dxf-width N] [--greyscale]\n"
        "LENGTH is a number with \"in\" or \"mm\", e.g. 1000mm.");
}

QString tileHelp()
{
    // section(..., 1) keeps the parser's generated text from its first blank line on, dropping
    // what precedes it, and puts that after the tool's own usage.
    return tileUsage() + QStringLiteral("\n\n") + TileParser().parser.helpText().section(QStringLiteral("\n\n"), 1);
}

// The parser gets a placeholder program name in front. On failure *out is left untouched and
// *error holds the message; on success every field is filled from the parser.
bool parseTileArguments(const QStringList& arguments, TileArguments* out, QString* error)
{
    TileParser p;
    // QCommandLineParser takes the program's name first.
    if (!p.parser.parse(QStringList(QStringLiteral("mosarq-tile")) + arguments)) {
        // Unknown options come first, with their dashes restored; then a trailing value option
        // without its value; otherwise the parser's own text.
        if (!p.parser.unknownOptionNames().isEmpty())
            *error = QStringLiteral("unknown option %1\n%2").arg(CommandLine::dashed(p.parser.unknownOptionNames().first()), tileUsage());
        else if (p.lacksValue(arguments))
            *error = QStringLiteral("%1 needs a value\n%2").arg(arguments.last(), tileUsage());
        else
            *error = p.parser.errorText();
        return false;
    }
    TileArguments a;
    if (p.parser.isSet(p.help)) {
        a.action = TileArguments::Action::Help;
    } else if (p.parser.isSet(p.version)) {
        a.action = TileArguments::Action::Version;
    } else if (p.parser.isSet(p.info)) {
        a.action = TileArguments::Action::Info;
        a.file = p.parser.value(p.info);
    }
    // Positional arguments matter only for Tile; with help, version or info they are ignored.
    // "a.png b.png" fails with "more than one input file (b.png)".
    const QStringList files = p.parser.positionalArguments();
    if (a.action == TileArguments::Action::Tile && !files.isEmpty())
        a.file = files.first();
    if (a.action == TileArguments::Action::Tile && files.size() > 1) {
        *error = QStringLiteral("more than one input file (%1)").arg(files.at(1));
        return false;
    }
    // toInt refuses "3000px" or "1.5", and 0 or a negative number is refused too; without the
    // option the struct keeps 3000.
    if (p.parser.isSet(p.dxfWidth)) {
        bool ok = false;
        a.dxfWidth = p.parser.value(p.dxfWidth).toInt(&ok);
        if (!ok || a.dxfWidth <= 0) {
            *error = QStringLiteral("--dxf-width needs a whole number of pixels above 0");
            return false;
        }
    }
    // Copied as typed; lengths, paper, pages and targets are checked later by
    // validateTileArguments.
    a.width = p.parser.value(p.width);
    a.pdf = p.parser.value(p.pdf);
    a.printer = p.parser.value(p.printer);
    a.tiles = p.parser.value(p.tiles);
    a.paper = p.parser.value(p.paper);
    a.margins = p.parser.value(p.margins);
    a.pages = p.parser.value(p.pages);
    a.landscape = p.parser.isSet(p.landscape);
    a.cropMarks = p.parser.isSet(p.cropMarks);
    a.pageNumbers = p.parser.isSet(p.pageNumbers);
    a.scaleFromRecord = p.parser.isSet(p.scaleFromRecord);
    a.greyscale = p.parser.isSet(p.greyscale);
    *out = a;
    return true;
}
