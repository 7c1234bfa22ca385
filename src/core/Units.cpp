#include "core/Units.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>

namespace Units {
bool IsMm(const QString& unit)
{
    return unit == QLatin1String("mm");
}

float ToInches(float length, const QString& unit)
{
    return IsMm(unit) ? length / MmPerInchF : length;
}

float FromInches(float inches, const QString& unit)
{
    return IsMm(unit) ? inches * MmPerInchF : inches;
}

float Convert(float length, const QString& from, const QString& to)
{
    if (IsMm(from) == IsMm(to))
        return length;
    return FromInches(ToInches(length, from), to);
}

double TwipsPerPixel(double logicalDpi)
{
    return logicalDpi > 0 ? TwipsPerInch / logicalDpi : 15.0;
}

static double ScreenDpi(bool horizontal)
{
    if (!qGuiApp)
        return 96.0;
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return 96.0;
    return horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
}

double ScreenTwipsPerPixelX()
{
    return TwipsPerPixel(ScreenDpi(true));
}

double ScreenTwipsPerPixelY()
{
    return TwipsPerPixel(ScreenDpi(false));
}

bool ParseLength(const QString& text, float* value, QString* unit)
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
