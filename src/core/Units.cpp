/*
 * Converts lengths between inches and millimetres by way of inches, turns a screen resolution into
 * twips per pixel, and parses typed lengths. With only two units, each conversion is a single
 * multiply or divide, and any text other than "mm" reads as inches.
 */
#include "core/Units.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>

namespace Units {
QString symbol(Unit unit)
{
    return unit == Unit::Millimetre ? QStringLiteral("mm") : QStringLiteral("in");
}

Unit fromSymbol(const QString& text)
{
    return text == QLatin1String("mm") ? Unit::Millimetre : Unit::Inch;
}

bool isSymbol(const QString& text)
{
    return text == QLatin1String("in") || text == QLatin1String("mm");
}

float toInches(float length, Unit unit)
{
    return unit == Unit::Millimetre ? length / MmPerInchF : length;
}

float fromInches(float inches, Unit unit)
{
    return unit == Unit::Millimetre ? inches * MmPerInchF : inches;
}

float convert(float length, Unit from, Unit to)
{
    if (from == to)
        return length;
    // The path goes through inches: 50.8 mm becomes 50.8 / 25.4 = 2 inches, then the target unit.
    return fromInches(toInches(length, from), to);
}

double twipsPerPixel(double logicalDpi)
{
    // 1440 twips per inch over 96 dpi gives 15. A zero or negative dpi falls back to that same 15.
    return logicalDpi > 0 ? TwipsPerInch / logicalDpi : 15.0;
}

static double screenDpi(bool horizontal)
{
    // Without a QGuiApplication or a primary screen, 96 dpi is assumed.
    if (!qGuiApp)
        return 96.0;
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return 96.0;
    return horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
}

double screenTwipsPerPixelX()
{
    return twipsPerPixel(screenDpi(true));
}

double screenTwipsPerPixelY()
{
    return twipsPerPixel(screenDpi(false));
}

bool parseLength(const QString& text, float* value, Unit* unit)
{
    // The number may be "5", ".5" or "5.25", with an optional exponent but no sign. The unit must
    // be lower case. "5." fails because a digit must follow the point.
    static const QRegularExpression re(R"(^\s*([0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*(in|mm)\s*$)");
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const float v = m.captured(1).toFloat(&ok);
    // Zero, overflow to infinity and failed conversions are rejected. The outputs are written only
    // on success.
    if (!ok || !(v > 0) || !std::isfinite(v))
        return false;
    *value = v;
    *unit = fromSymbol(m.captured(2));
    return true;
}
}
