/*
 * Runs the mosarq-airfoil tool, which turns a NACA-style series and code, or a .dat coordinate
 * file, into an Airfoil and writes it as .dat, DXF, HTML (VML) or SVG. runAirfoilTool parses the
 * arguments with parseAirfoilArguments, answers help and version itself, and passes naca and
 * convert jobs to runAirfoilCommand. runAirfoilCommand checks the output path, chord and unit
 * before it builds any section, then calls generate or load, and picks a writer from the output's
 * extension. Every failure goes through fail, which prints one prefixed line on stderr and gives
 * exit status 1; on success the section's name and row counts go to stdout.
 */
#include "cli/AirfoilCommand.h"

#include "airfoil/AirfoilDxfWriter.h"
#include "airfoil/AirfoilReader.h"
#include "airfoil/AirfoilWriters.h"
#include "airfoil/NacaCodeEntry.h"
#include "airfoil/NacaGenerator.h"
#include "cli/CommandLine.h"
#include "core/Units.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace {
// Printed as it is for --help, and appended to the errors for a missing command, unknown command,
// unknown option or wrong operand count.
const char* const Usage =
    "Usage:\n"
    "  mosarq-airfoil naca SERIES CODE -o OUT [--chord N] [--unit in|mm]\n"
    "  mosarq-airfoil convert IN.dat -o OUT [--chord N] [--unit in|mm]\n"
    "SERIES is one of NACA4, NACA4MOD, NACA5, NACA5MOD, NACA16, BICONVEX.\n"
    "OUT ends in .dat, .dxf, .htm, .html or .svg; the chord width (default 10)\n"
    "is in the unit (default in).\n";

// Converts the message to the local 8-bit encoding and prefixes the tool's name; returns 1 so
// callers can write return fail(...) as their exit status.
int fail(const QString& message)
{
    std::fprintf(stderr, "mosarq-airfoil: %s\n", message.toLocal8Bit().constData());
    return 1;
}

QString usage()
{
    return QString::fromLatin1(Usage);
}

// Vml is the format chosen for .htm and .html files, written by writeVml.
enum class Format { Dat, Dxf, Vml, Svg, Unknown };

// Goes by the text after the last dot, lowercased: "WING.DXF" gives Dxf and "wing.tar.dat" gives
// Dat, while "wing" or "wing.txt" gives Unknown.
Format formatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("dat"))
        return Format::Dat;
    if (suffix == QLatin1String("dxf"))
        return Format::Dxf;
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return Format::Vml;
    if (suffix == QLatin1String("svg"))
        return Format::Svg;
    return Format::Unknown;
}

// The series is uppercased before lookup, so "naca4" works, but the code goes on as typed. Checks
// run in order (known series, checkLength's own test, then the series' maximum code length), and
// only when all pass does generateSection fill *airfoil.
bool generate(const QStringList& operands, Airfoil* airfoil, QString* error)
{
    if (operands.size() != 2) {
        *error = QStringLiteral("naca needs a series and a code.\n%1").arg(usage());
        return false;
    }
    const QString series = operands.at(0).toUpper();
    const QString code = operands.at(1);
    // A negative index means the uppercased series is not one of the keys; the message quotes the
    // operand as typed.
    const int index = NacaCodeEntry::indexOfKey(series);
    if (index < 0) {
        *error = QStringLiteral("unknown series \"%1\": use NACA4, NACA4MOD, NACA5, NACA5MOD, NACA16 or BICONVEX.")
                     .arg(operands.at(0));
        return false;
    }
    if (!NacaCodeEntry::checkLength(series, code, error))
        return false;
    // For example, if codeLength gives 4 for the series, "24120" (five characters) is refused here
    // with both the code and the limit in the message.
    if (code.size() > NacaCodeEntry::codeLength(index)) {
        *error = QStringLiteral("the code \"%1\" is longer than %2 characters.")
                     .arg(code)
                     .arg(NacaCodeEntry::codeLength(index));
        return false;
    }
    return NacaGenerator::generateSection(series, code, *airfoil, error);
}

// loadDatFile reports trouble through why rather than through its result, so *airfoil has already
// been assigned when a non-empty why turns this into a failure.
bool load(const QStringList& operands, Airfoil* airfoil, QString* error)
{
    if (operands.size() != 1) {
        *error = QStringLiteral("convert needs one input file.\n%1").arg(usage());
        return false;
    }
    const QString in = operands.at(0);
    // A folder gets its own message before the reader is tried.
    if (QFileInfo(in).isDir()) {
        *error = QStringLiteral("cannot read \"%1\": it is a folder.").arg(in);
        return false;
    }
    QString why;
    *airfoil = AirfoilReader::loadDatFile(in, &why);
    if (!why.isEmpty()) {
        *error = QStringLiteral("cannot read \"%1\": %2").arg(in, why);
        return false;
    }
    return true;
}
} // namespace

// Help and version take precedence over commands, so "--help naca" yields Help with no operand
// check. Otherwise the first positional argument must be naca or convert; the rest become operands
// uncounted, since generate and load count them. Chord and unit keep the struct's defaults ("10",
// "in") unless given, and *out is written only on success.
bool parseAirfoilArguments(const QStringList& arguments, AirfoilCommandOptions* out, QString* error)
{
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("The file to write."),
                                    QStringLiteral("file"));
    const QCommandLineOption chord(QStringLiteral("chord"), QStringLiteral("The chord width (default 10)."),
                                   QStringLiteral("width"));
    const QCommandLineOption unit(QStringLiteral("unit"), QStringLiteral("in (default) or mm."), QStringLiteral("unit"));
    parser.addOptions({help, version, output, chord, unit});
    // QCommandLineParser expects the program's name first, so one is put in front of the
    // arguments.
    if (!parser.parse(QStringList(QStringLiteral("mosarq-airfoil")) + arguments)) {
        // An unknown option is reported with its dashes restored ("x" as "-x", "foo" as "--foo").
        // Otherwise a last argument starting with '-' is taken as an option left without its
        // value, e.g. a trailing "-o" gives "-o needs a value.". Any other error uses the parser's
        // own text.
        if (!parser.unknownOptionNames().isEmpty()) {
            *error = QStringLiteral("unknown option %1.\n%2")
                         .arg(CommandLine::dashed(parser.unknownOptionNames().first()), usage());
        } else if (!arguments.isEmpty() && arguments.last().startsWith(QLatin1Char('-'))) {
            *error = QStringLiteral("%1 needs a value.").arg(arguments.last());
        } else {
            *error = parser.errorText();
        }
        return false;
    }
    AirfoilCommandOptions o;
    QStringList positional = parser.positionalArguments();
    if (parser.isSet(help)) {
        o.action = AirfoilCommandOptions::Action::Help;
    } else if (parser.isSet(version)) {
        o.action = AirfoilCommandOptions::Action::Version;
    } else if (positional.isEmpty()) {
        *error = usage();
        return false;
    } else {
        // takeFirst removes the command word, so positional now holds only the operands.
        const QString command = positional.takeFirst();
        if (command == QLatin1String("naca")) {
            o.action = AirfoilCommandOptions::Action::Naca;
        } else if (command == QLatin1String("convert")) {
            o.action = AirfoilCommandOptions::Action::Convert;
        } else {
            *error = QStringLiteral("unknown command \"%1\".\n%2").arg(command, usage());
            return false;
        }
    }
    o.operands = positional;
    o.output = parser.value(output);
    if (parser.isSet(chord))
        o.chord = parser.value(chord);
    if (parser.isSet(unit))
        o.unit = parser.value(unit);
    *out = o;
    return true;
}

// Checks run in a fixed order before any work: output given, format known, chord valid, unit
// known. A bad option therefore never costs generating or reading a section. Any action other than
// Naca is handled as convert.
int runAirfoilCommand(const AirfoilCommandOptions& o)
{
    if (o.output.isEmpty())
        return fail(QStringLiteral("no output file: give one with -o OUT."));
    const Format format = formatOf(o.output);
    if (format == Format::Unknown)
        return fail(QStringLiteral("cannot tell the format of \"%1\": use .dat, .dxf, .htm, .html or .svg.").arg(o.output));
    // The DXF export takes the width in single precision, the others as typed.
    float chord = 0;
    double chordWidth = 0;
    // The chord text must parse both as a float (readChordWidth) and as a double (readNumber), and
    // the float must be above 0; the negated comparison also refuses NaN. "0" or "-2" fail, "10"
    // gives 10.0f and 10.0.
    if (!AirfoilWriters::readChordWidth(o.chord, &chord) || !Airfoil::readNumber(o.chord, &chordWidth) || !(chord > 0))
        return fail(QStringLiteral("the chord width \"%1\" is not a number above 0.").arg(o.chord));
    // The unit is checked for every format, though only the SVG writer receives it.
    if (!Units::isSymbol(o.unit))
        return fail(QStringLiteral("the unit \"%1\" is neither in nor mm.").arg(o.unit));

    Airfoil airfoil;
    QString why;
    const bool made = o.action == AirfoilCommandOptions::Action::Naca ? generate(o.operands, &airfoil, &why)
                                                                       : load(o.operands, &airfoil, &why);
    if (!made)
        return fail(why);

    bool written = false;
    // Dat takes no chord, DXF takes the float, VML and SVG take the double, and SVG also takes the
    // unit. Unknown was returned earlier, and if reached would leave written false.
    switch (format) {
    case Format::Dat:
        written = AirfoilWriters::writeDat(airfoil, o.output, &why);
        break;
    case Format::Dxf:
        written = AirfoilDxfWriter::writeDxf(airfoil, chord, o.output, &why);
        break;
    case Format::Vml:
        written = AirfoilWriters::writeVml(airfoil, chordWidth, o.output, &why);
        break;
    case Format::Svg:
        written = AirfoilWriters::writeSvg(airfoil, chordWidth, Units::fromSymbol(o.unit), o.output, &why);
        break;
    case Format::Unknown:
        break;
    }
    if (!written)
        return fail(why);
    // The row counts are cast to int to match %d.
    std::printf("Name: %s\nUpper rows: %d\nLower rows: %d\n", airfoil.name.toLocal8Bit().constData(),
                int(airfoil.upper.size()), int(airfoil.lower.size()));
    return 0;
}

// Help is written with fputs, so the usage text is not run through printf formatting; version
// prints the tool's name and the program's version on one line.
int runAirfoilTool(const QStringList& arguments)
{
    AirfoilCommandOptions options;
    QString error;
    if (!parseAirfoilArguments(arguments, &options, &error))
        return fail(error);
    switch (options.action) {
    case AirfoilCommandOptions::Action::Help:
        std::fputs(Usage, stdout);
        return 0;
    case AirfoilCommandOptions::Action::Version:
        std::printf("%s\n", qPrintable(CommandLine::version("mosarq-airfoil")));
        return 0;
    default:
        return runAirfoilCommand(options);
    }
}
