#include "core/Units.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>

namespace Units {
bool isMm(const QString& unit)
{
    return unit == QLatin1String("mm");
}

float toInches(float length, const QString& unit)
{
    return isMm(unit) ? length / MmPerInchF : length;
}

float fromInches(float inches, const QString& unit)
{
    return isMm(unit) ? inches * MmPerInchF : inches;
}

float convert(float length, const QString& from, const QString& to)
{
    if (isMm(from) == isMm(to))
        return length;
    return fromInches(toInches(length, from), to);
}

double twipsPerPixel(double logicalDpi)
{
    return logicalDpi > 0 ? TwipsPerInch / logicalDpi : 15.0;
}

static double screenDpi(bool horizontal)
{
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

bool parseLength(const QString& text, float* value, QString* unit)
{
    static const QRegularExpression re(R"(^\s*([0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*(in|mm)\s*$)");
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const float v = m.captured(1).toFloat(&ok);
    if (!ok || !(v > 0) || !std::isfinite(v))
        return false;
    *value = v;
    *unit = m.captured(2);
    return true;
}
}
