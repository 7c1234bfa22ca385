/*
 * Builds a DXF text drawing of an airfoil outline and writes it to disk. writeDxf turns the two
 * coordinate tables into chord-fraction points with outlinePoints, scales them by the chord, and
 * adds one VERTEX entity per point after a POLYLINE head. writeDxfFile wraps those entities
 * between the fixed header from dxfHeaderText and the closing sections. The whole drawing is built
 * as one "|"-separated string, and each piece becomes its own CR LF line when written. The file
 * goes through QSaveFile, so a failed write leaves any earlier file at that path as it was.
 */
#include "airfoil/AirfoilDxfWriter.h"

#include "airfoil/AirfoilWriters.h"

#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace AirfoilDxfWriter {
namespace {

// The drawing's header and tables, piece by piece. The extents and limits
// are fixed: they do not follow the airfoil.
const char* const kHeaderPieces[] = {
    "  0|SECTION|  2|HEADER|  9",
    "$ACADVER|  1|AC1009|  9",
    "$INSBASE| 10|0.0| 20|0.0| 30|0.0|  9",
    "$EXTMIN| 10|  -10.0| 20|  -1.250000| 30|  0|  9",
    "$EXTMAX| 10|25.000000| 20|1.250000| 30|0.0|  9",
    "$LIMMIN| 10|-9.184627| 20|4.296983|  9",
    "$LIMMAX| 10|44.815373| 20|28.296983|  9",
    "$ORTHOMODE| 70|     1|  9",
    "$DIMSCALE| 40|8.0|  9",
    "$DIMSTYLE|  2|STANDARD|  9",
    "$FILLETRAD| 40|0.0|  9",
    "$PSLTSCALE| 70|     1|  0",
    "ENDSEC|  0",
    "SECTION|  2|TABLES|  0",
    "TABLE|  2|VPORT| 70|     2|  0|VPORT|  2|*ACTIVE| 70|     0| 10|0.0| 20|0.0| 11|1.0| 21|1.0| 12|50.0| "
    "22|50.0| 13|0.0| 23|0.0| 14|1.0| 24|1.0| 15|0.0| 25|0.0| 16|0.0| 26|0.0| 36|1.0| 17|0.0| 27|0.0| 37|0.0| "
    "40|0.0| 41|1.55| 42|50.0| 43|0.0| 44|0.0| 50|0.0| 51|0.0| 71|     0| 72|   100| 73|     1| 74|     1| "
    "75|     0| 76|     0| 77|     0| 78|     0|  0|ENDTAB|  0",
    "TABLE|  2|LTYPE| 70|     1|  0|LTYPE|  2|CONTINUOUS|  70|     0|  3|Solid Line| 72|    65| 73|     0| "
    "40|0.0|  0|ENDTAB|  0",
    "TABLE|  2|LAYER| 70|     3|  0|LAYER|  2|0| 70|     0| 62|     7|  6|CONTINUOUS|  0|ENDTAB|  0",
    "TABLE|  2|VIEW| 70|     0|  0|ENDTAB|  0",
    "TABLE|  2|DIMSTYLE| 70|     1|  0|DIMSTYLE|  2|STANDARD| 70|     0|  3||  4||  5||  6||  7|| 40|1.0| "
    "41|0.18| 42|0.0625| 43|0.38| 44|0.18| 45|0.0| 46|0.0| 47|0.0| 48|0.0|140|0.18|141|0.09|142|0.0|143|25.4|"
    "144|1.0|145|0.0|146|1.0|147|0.09| 71|     0| 72|     0| 73|     1| 74|     1| 75|     0| 76|     0| "
    "77|     0| 78|     0|170|     0|171|     2|172|     0|173|     0|174|     0|175|     0|176|     0|177|     0|"
    "178|     0|  0|ENDTAB|  0",
};

// The layer holds the airfoil's name; characters that would end the line
// or split the piece would break the file, so they become "_".
QString layerName(const QString& name)
{
    QString layer = name;
    for (QChar& c : layer)
        if (c == QLatin1Char('|') || c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('_');
    // An empty name would give an empty layer value; "0" is the layer the header's LAYER table
    // declares.
    return layer.isEmpty() ? QStringLiteral("0") : layer;
}
}

// Each piece already uses "|" between its own values, so joining the pieces with "|" gives one
// string that splits into the same lines. The last piece ends in "  0", and writeDxfFile continues
// straight on with "|ENDSEC".
QString dxfHeaderText()
{
    QStringList pieces;
    for (const char* piece : kHeaderPieces)
        pieces << QString::fromLatin1(piece);
    return pieces.join(QLatin1Char('|'));
}

// lastX and lastY carry over from the upper table into the lower one, so the first lower row is
// compared with the last upper row visited. The comparison is on the cell texts: "0" and "0.0"
// count as different.
QVector<OutlinePoint> outlinePoints(const AirfoilTable& upper, const AirfoilTable& lower)
{
    QVector<OutlinePoint> points;
    QString lastX;
    QString lastY;
    for (const AirfoilTable* table : {&upper, &lower}) {
        // The last row of each table is left out: the upper nose repeats as
        // the first lower row, and the closed outline returns to the start
        // instead of the lower trailing edge.
        for (int i = 0; i + 1 < table->size(); ++i) {
            const AirfoilRow& row = table->at(i);
            const bool repeated = row.x == lastX && row.y == lastY;
            // The remembered row is updated even when the row is dropped below, so a repeat is
            // always judged against the row just before it.
            lastX = row.x;
            lastY = row.y;
            double x = 0;
            double y = 0;
            // Unlike the preview's reading, a row with either cell unreadable is dropped whole;
            // nothing is carried over from the row before. Example: rows (1, 0), (1, 0), (0.5,
            // 0.06), (0, 0) give the points (1, 0) and (0.5, 0.06).
            if (repeated || !Airfoil::readNumber(row.x, &x) || !Airfoil::readNumber(row.y, &y))
                continue;
            points.append(OutlinePoint{x, y});
        }
    }
    return points;
}

bool writeDxf(const QString& name, float chord, const QString& path, const AirfoilTable& upper,
              const AirfoilTable& lower, QString* error)
{
    // Only NaN and infinite chords are refused here.
    if (!std::isfinite(chord)) {
        if (error)
            *error = QStringLiteral("The chord width is not a number.");
        return false;
    }
    // Widened to double once, so every product below is computed in double.
    const double c = chord;
    // The polyline head carries the airfoil's layer; the vertices follow it until SEQEND closes
    // the sequence.
    QString entities = QStringLiteral("POLYLINE|  5|48|  8|") + layerName(name) +
        QStringLiteral("|66|1| 10|0| 20|0| 30|0| 70|1|0|");
    for (const OutlinePoint& p : outlinePoints(upper, lower)) {
        const double X = p.x * c;
        const double Y = p.y * c;
        if (!std::isfinite(X) || !std::isfinite(Y))
            continue;  // a cell like 1e308 times the chord has no place in the drawing
        // Example: x = 0.5 with a chord of 10 becomes the text formatGeneral gives for 5.
        entities += QStringLiteral("VERTEX|5|50|8|0| 10|") + AirfoilWriters::formatGeneral(X) +
            QStringLiteral("| 20|") + AirfoilWriters::formatGeneral(Y) + QStringLiteral("| 30|0|  0|");
    }
    entities += QStringLiteral("SEQEND|0|");
    return writeDxfFile(path, entities, error);
}

bool writeDxf(const Airfoil& airfoil, float chord, const QString& path, QString* error)
{
    return writeDxf(airfoil.name, chord, path, airfoil.upper, airfoil.lower, error);
}

bool writeDxfFile(const QString& path, const QString& entities, QString* error)
{
    // The header text ends in the middle of a line pair, so the sections added here must begin
    // with "|" to start a new line.
    const QString text = dxfHeaderText() + QStringLiteral("|ENDSEC|  0|SECTION|  2|BLOCKS|  0|ENDSEC|  0|") +
        QStringLiteral("SECTION|  2|ENTITIES|  0|") + entities + QStringLiteral("ENDSEC|  0|EOF");

    QByteArray bytes;
    // Splitting on "|" makes each piece one line. Characters outside Latin-1, for example in the
    // layer name, do not survive toLatin1.
    for (const QString& line : text.split(QLatin1Char('|')))
        bytes += line.toLatin1() + "\r\n";

    QSaveFile f(path);
    // All three steps must succeed; the file replaces any earlier one only when commit() succeeds.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, f.errorString());
        return false;
    }
    return true;
}
}
