#pragma once
#include "airfoil/Airfoil.h"
#include "core/Units.h"

#include <QString>

// Writers for the airfoil: the coordinate file, the VML web page and an SVG
// drawing at true size. The DXF writer is in AirfoilDxfWriter.
namespace AirfoilWriters {

// The general number format: shortest form with up to 15 significant
// digits, "." as separator, exponent form ("6.3E-05") below 0.0001.
QString formatGeneral(double value);

// The coordinate file: the name, one "X<tab>Y" line per upper row and per
// lower row as the cells hold them, then the notes; CR LF line ends. The
// file is replaced only once it has been written completely.
bool writeDat(const QString& name, const QString& notes, const AirfoilTable& upper, const AirfoilTable& lower,
              const QString& path, QString* error = nullptr);
bool writeDat(const Airfoil& airfoil, const QString& path, QString* error = nullptr);

// The VML web page of the outline at chord width W (80 units per unit of W).
// A cell that cannot be read as a number ends the point list there: the
// page is still closed properly, and false comes back with the reason.
bool writeVml(const Airfoil& airfoil, double chordWidth, const QString& path, QString* error = nullptr);

// An SVG drawing of the outline as one closed path, its overall width being
// chordWidth in the unit; width, height and viewBox are in that
// unit so the file prints at true size. The points are those of the DXF
// export. False when there is no outline to draw.
bool writeSvg(const Airfoil& airfoil, double chordWidth, Unit unit, const QString& path,
              QString* error = nullptr);

// Reads a chord width typed as text; false when it is not a number.
bool readChordWidth(const QString& text, float* chord);
}
