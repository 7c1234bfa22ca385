#pragma once
#include <QString>

// The one place that converts lengths. Window geometry is in twips
// (1440 per inch); physical sizes are in the document's unit, "in" or "mm".
namespace Units {
inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double MmPerInch = 25.4;
inline constexpr float MmPerInchF = 25.4f;

// Printing and rulers treat "mm" as millimetres and any other text as inches.
bool isMm(const QString& unit);

// Length in the unit to inches and back (single precision, as sizes are).
float toInches(float length, const QString& unit);
float fromInches(float inches, const QString& unit);
// Converts a length from one unit to the other.
float convert(float length, const QString& from, const QString& to);

// Twips per screen pixel for a logical resolution (15 at 96 dpi).
double twipsPerPixel(double logicalDpi);
// Twips per pixel of the primary screen (15 when there is no screen).
double screenTwipsPerPixelX();
double screenTwipsPerPixelY();

// Parses "12.5mm", "10 in", "3in"; returns false when the text is not a
// positive length with one of the two units.
bool parseLength(const QString& text, float* value, QString* unit);
}
