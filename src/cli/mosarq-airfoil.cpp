// mosarq-airfoil: generates NACA sections and converts coordinate files to
// DAT, DXF, VML web pages or SVG, from the command line.
#include "airfoil/AirfoilReader.h"
#include "airfoil/AirfoilWriters.h"
#include "airfoil/NacaCodeEntry.h"
#include "airfoil/NacaGenerator.h"
#include "airfoil/AirfoilDxfWriter.h"
#include "core/Version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

const char* const kUsage =
    "Usage:\n"
    "  mosarq-airfoil naca SERIES CODE -o OUT [--chord N] [--unit in|mm]\n"
    "  mosarq-airfoil convert IN.dat -o OUT [--chord N] [--unit in|mm]\n"
    "SERIES is one of NACA4, NACA4MOD, NACA5, NACA5MOD, NACA16, BICONVEX.\n"
    "OUT ends in .dat, .dxf, .htm, .html or .svg; the chord width (default 10)\n"
    "is in the unit (default in).\n";

int fail(const QString& message)
{
    std::fprintf(stderr, "mosarq-airfoil: %s\n", message.toLocal8Bit().constData());
    return 1;
}

enum class Format { Dat, Dxf, Vml, Svg, Unknown };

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
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Version::Text));
    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--version"))) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()), Version::Text);
        return 0;
    }

    QString out;
    QString chordText = QStringLiteral("10");
    QString unit = QStringLiteral("in");
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        auto value = [&](const QString& option, QString* target) {
            if (a == option) {
                if (i + 1 >= args.size())
                    return -1;
                *target = args.at(++i);
                return 1;
            }
            if (a.startsWith(option + QLatin1Char('='))) {
                *target = a.mid(option.size() + 1);
                return 1;
            }
            return 0;
        };
        int r = 0;
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if ((r = value(QStringLiteral("-o"), &out)) || (r = value(QStringLiteral("--output"), &out)) ||
            (r = value(QStringLiteral("--chord"), &chordText)) || (r = value(QStringLiteral("--unit"), &unit))) {
            if (r < 0)
                return fail(QStringLiteral("%1 needs a value.").arg(a));
            continue;
        }
        if (a.startsWith(QLatin1Char('-')) && a.size() > 1)
            return fail(QStringLiteral("unknown option %1.\n%2").arg(a, QString::fromLatin1(kUsage)));
        positional << a;
    }

    if (positional.isEmpty())
        return fail(QString::fromLatin1(kUsage));
    const QString command = positional.takeFirst();
    if (out.isEmpty())
        return fail(QStringLiteral("no output file: give one with -o OUT."));
    const Format format = formatOf(out);
    if (format == Format::Unknown)
        return fail(QStringLiteral("cannot tell the format of \"%1\": use .dat, .dxf, .htm, .html or .svg.").arg(out));
    // The DXF export takes the width in single precision, the others as typed.
    float chord = 0;
    double chordWidth = 0;
    if (!AirfoilWriters::readChordWidth(chordText, &chord) || !Airfoil::readNumber(chordText, &chordWidth) ||
        !(chord > 0))
        return fail(QStringLiteral("the chord width \"%1\" is not a number above 0.").arg(chordText));
    if (unit != QLatin1String("in") && unit != QLatin1String("mm"))
        return fail(QStringLiteral("the unit \"%1\" is neither in nor mm.").arg(unit));

    Airfoil airfoil;
    if (command == QLatin1String("naca")) {
        if (positional.size() != 2)
            return fail(QStringLiteral("naca needs a series and a code.\n%1").arg(QString::fromLatin1(kUsage)));
        const QString series = positional.at(0).toUpper();
        const QString code = positional.at(1);
        const int index = NacaCodeEntry::indexOfKey(series);
        if (index < 0)
            return fail(QStringLiteral("unknown series \"%1\": use NACA4, NACA4MOD, NACA5, NACA5MOD, NACA16 or "
                                       "BICONVEX.")
                            .arg(positional.at(0)));
        QString why;
        if (!NacaCodeEntry::checkLength(series, code, &why))
            return fail(why);
        if (code.size() > NacaCodeEntry::codeLength(index))
            return fail(QStringLiteral("the code \"%1\" is longer than %2 characters.")
                            .arg(code)
                            .arg(NacaCodeEntry::codeLength(index)));
        if (!NacaGenerator::generateSection(series, code, airfoil, &why))
            return fail(why);
    } else if (command == QLatin1String("convert")) {
        if (positional.size() != 1)
            return fail(QStringLiteral("convert needs one input file.\n%1").arg(QString::fromLatin1(kUsage)));
        const QString in = positional.at(0);
        if (QFileInfo(in).isDir())
            return fail(QStringLiteral("cannot read \"%1\": it is a folder.").arg(in));
        QString why;
        airfoil = AirfoilReader::loadDatFile(in, &why);
        if (!why.isEmpty())
            return fail(QStringLiteral("cannot read \"%1\": %2").arg(in, why));
    } else {
        return fail(QStringLiteral("unknown command \"%1\".\n%2").arg(command, QString::fromLatin1(kUsage)));
    }

    QString why;
    bool ok = false;
    switch (format) {
    case Format::Dat:
        ok = AirfoilWriters::writeDat(airfoil, out, &why);
        break;
    case Format::Dxf:
        ok = AirfoilDxfWriter::writeDxf(airfoil, chord, out, &why);
        break;
    case Format::Vml:
        ok = AirfoilWriters::writeVml(airfoil, chordWidth, out, &why);
        break;
    case Format::Svg:
        ok = AirfoilWriters::writeSvg(airfoil, chordWidth, Units::fromSymbol(unit), out, &why);
        break;
    case Format::Unknown:
        break;
    }
    if (!ok)
        return fail(why);

    std::printf("Name: %s\nUpper rows: %d\nLower rows: %d\n", airfoil.name.toLocal8Bit().constData(),
                int(airfoil.upper.size()), int(airfoil.lower.size()));
    return 0;
}
