#pragma once
#include <QString>

#include <cmath>

// Number rules shared by the view models: the rounding kinds the window
// geometry uses and the text forms of the scale box.
namespace ViewMath {
// Nearest, halves to even (the rounding of the zoom and layout formulas).
inline double roundEven(double v)
{
    const double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5)
        return 2.0 * std::round(v / 2.0);
    return r;
}

// Rounds to two decimals the way the "##.##" pattern does (halves away
// from zero), as a single-precision value.
float twoDecimals(float v);

// Reads the leading number of a text: optional blanks and sign, digits,
// one decimal point. Text that does not begin with a number reads 0.
double leadingNumber(const QString& text);

// Single-precision value as text, at most 7 significant digits.
QString singleText(float v);
// Double value as text, at most 15 significant digits.
QString doubleText(double v);

// A length in twips as whole screen pixels (nearest).
int screenPixels(double twips);
}
