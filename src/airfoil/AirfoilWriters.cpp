/*
 * Writes an airfoil to disk as a DAT coordinate file, a VML web page or an SVG drawing, and reads
 * a chord width typed as text. Each writer builds its whole text in memory and hands the bytes to
 * save, which replaces the target file only when the write completes. The VML and SVG writers
 * parse the coordinates and scale them by the chord width, while DAT copies the table cells as
 * typed. formatGeneral prints each number the VML and SVG writers emit.
 */
#include "airfoil/AirfoilWriters.h"

#include "airfoil/AirfoilDxfWriter.h"

#include <QSaveFile>

#include <charconv>
#include <cmath>

namespace AirfoilWriters {
namespace {

bool save(const QString& path, const QByteArray& bytes, QString* error)
{
    // Written aside and renamed over the old file, so a failed write never
    // leaves a half file in place of a good one.
    QSaveFile f(path);
    // A short write counts as a failure just like a failed open or commit, and the error text
    // names the path and QSaveFile's reason.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

// Text for an HTML or XML page in plain ASCII: markup characters and
// everything beyond ASCII as character references.
QString escaped(const QString& text)
{
    QString out;
    // Working on UCS-4 code points makes a character outside the Basic Multilingual Plane give one
    // reference, not two surrogate halves; for example "é" becomes "&#233;".
    const QVector<uint> codes = text.toUcs4();
    for (uint c : codes) {
        if (c == '&')
            out += QLatin1String("&amp;");
        else if (c == '<')
            out += QLatin1String("&lt;");
        else if (c == '>')
            out += QLatin1String("&gt;");
        else if (c == '"')
            out += QLatin1String("&quot;");
        else if (c < 32)
            out += QLatin1Char(' ');
        else if (c > 126)
            out += QStringLiteral("&#%1;").arg(c);
        else
            out += QChar(c);
    }
    return out;
}
}

// Prints up to 15 significant digits in whichever of fixed or exponent form is shorter, with the
// exponent letter upper-cased: 0.5 gives "0.5", 1e-20 gives "1E-20".
QString formatGeneral(double value)
{
    if (value == 0.0)
        value = 0.0;  // never "-0"
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buf, int(res.ptr - buf));
    return text.toUpper();
}

// Lays out the name line, then the upper rows and then the lower rows as x, tab, y, then the notes
// line, each ended by CRLF; an empty table adds no rows.
bool writeDat(const QString& name, const QString& notes, const AirfoilTable& upper, const AirfoilTable& lower,
              const QString& path, QString* error)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = name + crlf;
    for (const AirfoilTable* table : {&upper, &lower})
        for (const AirfoilRow& row : *table)
            text += row.x + QLatin1Char('\t') + row.y + crlf;
    text += notes + crlf;
    return save(path, text.toUtf8(), error);
}

bool writeDat(const Airfoil& airfoil, const QString& path, QString* error)
{
    return writeDat(airfoil.name, airfoil.notes, airfoil.upper, airfoil.lower, path, error);
}

bool writeVml(const Airfoil& airfoil, double chordWidth, const QString& path, QString* error)
{
    const QString crlf = QStringLiteral("\r\n");
    QString points;
    QString problem;
    // The page is still written with a bad chord width; the problem is only reported after saving.
    if (!std::isfinite(chordWidth))
        problem = QStringLiteral("The chord width is not a number.");
    const struct {
        const AirfoilTable* table;
        const char* label;
    } tables[] = {{&airfoil.upper, "upper"}, {&airfoil.lower, "lower"}};
    for (const auto& t : tables) {
        // A table of n rows adds n − 1 points, so a table of one row adds none. Once a problem is
        // set, this condition also keeps the lower table from being read.
        for (int i = 0; problem.isEmpty() && i + 1 < t.table->size(); ++i) {
            const AirfoilRow& row = t.table->at(i);
            double x = 0;
            double y = 0;
            // A row counts as bad if either cell does not parse or its scaled value overflows.
            if (!Airfoil::readNumber(row.x, &x) || !Airfoil::readNumber(row.y, &y) ||
                !std::isfinite(x * 80.0 * chordWidth) || !std::isfinite(y * 80.0 * chordWidth)) {
                problem = QStringLiteral("Row %1 of the %2 table does not hold two numbers; "
                                         "the outline was written up to the row before it.")
                              .arg(i + 1)
                              .arg(QLatin1String(t.label));
                break;
            }
            // x is scaled by 80 times the chord width, and y is flipped and shifted down by 20
            // chord widths. With chord 2, the row (0.5, 0.1) gives x = 80 and y = 1 − 16 + 40 =
            // 25, printed as "80 25 ".
            points += formatGeneral(x * 80.0 * chordWidth) + QLatin1Char(' ') +
                formatGeneral(1.0 - y * 80.0 * chordWidth + 20.0 * chordWidth) + QLatin1Char(' ');
        }
    }

    QString page;
    page += QStringLiteral("<HTML xmlns:v=\"urn:schemas-microsoft-com:vml\">") + crlf;
    page += QStringLiteral("<HEAD>") + crlf;
    page += QStringLiteral("<TITLE>") + escaped(airfoil.name) + QStringLiteral("</TITLE>") + crlf;
    page += QStringLiteral("</HEAD>") + crlf;
    page += QStringLiteral("<style>") + crlf;
    page += QStringLiteral("v\\:* { behavior: url(#default#VML); }") + crlf;
    page += QStringLiteral("</style>") + crlf;
    page += QStringLiteral("<BODY>") + crlf;
    page += QStringLiteral("<v:polyline strokecolor=\"black\" fill=\"true\" fillcolor=\"white\" points=\"") + points +
        QStringLiteral("\"></v:polyline>") + crlf;
    page += QStringLiteral("</BODY>") + crlf;
    page += QStringLiteral("</HTML>") + crlf;

    // Latin-1 is enough because escaped keeps the title in ASCII and the points are digits. A save
    // error wins over a row problem, and a row problem returns false even though the file now
    // exists.
    if (!save(path, page.toLatin1(), error))
        return false;
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    return true;
}

bool writeSvg(const Airfoil& airfoil, double chordWidth, Unit unit, const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!std::isfinite(chordWidth) || chordWidth <= 0)
        return fail(QStringLiteral("The chord width must be a number above 0."));

    const QVector<AirfoilDxfWriter::OutlinePoint> pts = AirfoilDxfWriter::outlinePoints(airfoil.upper, airfoil.lower);
    if (pts.size() < 3)
        return fail(QStringLiteral("The airfoil has no outline to draw."));
    double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const auto& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double span = maxX - minX;
    // The negated comparisons also reject NaN extents, and the last test catches an overflowing
    // height.
    if (!(span > 0) || !(maxY > minY) || !std::isfinite(span) || !std::isfinite((maxY - minY) / span * chordWidth))
        return fail(QStringLiteral("The airfoil has no outline to draw."));

    // The outline's whole width is the chord width, as when the airfoil is
    // placed on a document; one user unit is one unit of length.
    const double height = (maxY - minY) / span * chordWidth;
    const QString w = formatGeneral(chordWidth);
    const QString h = formatGeneral(height);
    QString d;
    for (int i = 0; i < pts.size(); ++i) {
        const double X = (pts[i].x - minX) / span * chordWidth;
        // SVG y grows downward, so Y is measured from the top. With x from 0 to 1 and chord 4, a
        // point at x 0.5 on maxY gives X = 2 and Y = 0.
        const double Y = (maxY - pts[i].y) / span * chordWidth;
        d += (i == 0 ? QStringLiteral("M") : QStringLiteral(" L")) + formatGeneral(X) + QLatin1Char(',') +
            formatGeneral(Y);
    }
    d += QStringLiteral(" Z");
    // Stroke widths are in user units, which equal the chosen unit: 0.1 mm, or 0.004 in.
    const QString stroke = unit == Unit::Millimetre ? QStringLiteral("0.1") : QStringLiteral("0.004");

    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
    // width and height carry the unit symbol, while the viewBox uses the same numbers without it.
    svg += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1%2\" height=\"%3%2\" "
                          "viewBox=\"0 0 %1 %3\" overflow=\"visible\">\n")
               .arg(w, Units::symbol(unit), h);
    svg += QStringLiteral("<title>") + escaped(airfoil.name) + QStringLiteral("</title>\n");
    svg += QStringLiteral("<path d=\"") + d +
        QStringLiteral("\" fill=\"none\" stroke=\"black\" stroke-width=\"%1\" stroke-linejoin=\"round\"/>\n")
               .arg(stroke);
    svg += QStringLiteral("</svg>\n");
    return save(path, svg.toUtf8(), error);
}

// The text is parsed as a double and narrowed to float. A value beyond float range becomes
// infinite and is refused, and on false *chord is left as it was. chord may be null to only check
// the text.
bool readChordWidth(const QString& text, float* chord)
{
    double v = 0;
    if (!Airfoil::readNumber(text, &v))
        return false;
    const float f = float(v);
    if (!std::isfinite(f))
        return false;
    if (chord)
        *chord = f;
    return true;
}
}
