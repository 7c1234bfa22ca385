#pragma once
#include <QString>

// The one place that converts lengths. Window geometry is in twips
// (1440 per inch); physical sizes are in the document's unit.
enum class Unit { Inch, Millimetre };

namespace Units {
inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double MmPerInch = 25.4;
// PDF and page layouts measure in points.
inline constexpr double PointsPerInch = 72.0;
inline constexpr double TwipsPerPoint = TwipsPerInch / PointsPerInch;
inline constexpr float MmPerInchF = 25.4f;

// "in" or "mm": how settings, records, captions and the tools write a unit.
QString symbol(Unit unit);
// "mm" is millimetres; any other text counts as inches, as stored files expect.
Unit fromSymbol(const QString& text);
// True for "in" and "mm", the two texts a user may type.
bool isSymbol(const QString& text);
inline double unitsPerInch(Unit unit) { return unit == Unit::Millimetre ? MmPerInch : 1.0; }

// Length in the unit to inches and back (single precision, as sizes are).
float toInches(float length, Unit unit);
float fromInches(float inches, Unit unit);
// Converts a length from one unit to the other.
float convert(float length, Unit from, Unit to);

// Twips per screen pixel for a logical resolution (15 at 96 dpi).
double twipsPerPixel(double logicalDpi);
// Twips per pixel of the primary screen (15 when there is no screen).
double screenTwipsPerPixelX();
double screenTwipsPerPixelY();

// Parses "12.5mm", "10 in", "3in"; returns false when the text is not a
// positive length with one of the two units.
bool parseLength(const QString& text, float* value, Unit* unit);
}
