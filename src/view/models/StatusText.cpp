/*
 * Builds the status bar's resolution and size text from values the caller passes in.
 */
#include "view/models/StatusText.h"

#include "core/Settings.h"

#include <cmath>

namespace StatusText {
QString sizeNumber(float value)
{
    // Two decimals, halves away from zero, then the shortest text.
    const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    // The comparison also matches negative zero, so values like -0.004 pass on a plain 0.
    return Settings::numberText(rounded == 0.0 ? 0.0 : rounded);
}

QString format(bool hasPicture, int pixelWidth, int pixelHeight, float scaleWidth, float scaleHeight,
               Unit unit)
{
    if (!hasPicture)
        return QStringLiteral("Resolution:      Size: ");
    return QStringLiteral("Resolution: X=%1 Y=%2      Size: X=%3 %4 Y=%5 %6")
        .arg(pixelWidth)
        .arg(pixelHeight)
        .arg(sizeNumber(scaleWidth), Units::symbol(unit), sizeNumber(scaleHeight), Units::symbol(unit));
}
}
