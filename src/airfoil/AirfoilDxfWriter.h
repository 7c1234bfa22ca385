#pragma once
#include "airfoil/Airfoil.h"

#include <QString>

// Writes an airfoil outline as a DXF drawing (release 12 text layout): one
// closed polyline on a layer named after the airfoil.
namespace AirfoilDxfWriter {

// The header and tables of the drawing (pieces joined by "|").
QString dxfHeaderText();

// Builds the polyline from the upper rows and then the lower rows (the last
// row of each table, repeated rows and rows that are not numbers left out),
// at x * chord and y * chord, and writes the file with writeDxfFile.
bool writeDxf(const QString& name, float chord, const QString& path, const AirfoilTable& upper,
              const AirfoilTable& lower, QString* error = nullptr);
bool writeDxf(const Airfoil& airfoil, float chord, const QString& path, QString* error = nullptr);

// Joins the template and the entities ("|"-separated pieces) and writes one
// line per piece with CR LF.
bool writeDxfFile(const QString& path, const QString& entities, QString* error = nullptr);

// The points the DXF and SVG exports draw, in chord fractions.
struct OutlinePoint {
    double x;
    double y;
};
QVector<OutlinePoint> outlinePoints(const AirfoilTable& upper, const AirfoilTable& lower);
}
