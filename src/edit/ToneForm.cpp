/*
 * Holds the three dialog values as slider integers, reads and writes them in the settings, and
 * turns the gamma box into a gamma and a box's text into a clamped integer.
 */
#include "edit/ToneForm.h"

#include "core/Settings.h"

#include <algorithm>
#include <cmath>

namespace {
const QString Section = QStringLiteral("Settings");
}

void ToneForm::load()
{
    // Stored values outside -100..100 are clamped; missing ones read as 0.
    brightness = std::clamp(Settings::readInt(Section, QStringLiteral("ToneBrightness"), 0), Minimum, Maximum);
    contrast = std::clamp(Settings::readInt(Section, QStringLiteral("ToneContrast"), 0), Minimum, Maximum);
    gamma = std::clamp(Settings::readInt(Section, QStringLiteral("ToneGamma"), 0), Minimum, Maximum);
}

void ToneForm::store() const
{
    Settings::writeNumber(Section, QStringLiteral("ToneBrightness"), brightness);
    Settings::writeNumber(Section, QStringLiteral("ToneContrast"), contrast);
    Settings::writeNumber(Section, QStringLiteral("ToneGamma"), gamma);
}

double ToneForm::gammaFor(int box)
{
    if (box < 0)
        return std::max(0.01, 1.0 + box / 100.0);
    if (box >= 1 && box < 10)
        return 1.0 + box / 10.0;
    if (box == 0)
        return 1.0;
    // From 10 up, 10 gives 2.5 and 100 gives 25; below 0, -100 would give 0, so the floor of 0.01
    // applies.
    return box / 4.0;
}

ToneAdjustment ToneForm::adjustment() const
{
    ToneAdjustment a;
    a.brightness = brightness;
    a.contrast = contrast;
    a.gamma = gammaFor(gamma);
    return a;
}

bool ToneForm::keyPasses(const QString& text, QChar c)
{
    if (c.isDigit() && c.unicode() < 128)
        return true;
    return c == QLatin1Char('-') && !text.contains(QLatin1Char('-'));
}

int ToneForm::valueOf(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    // " 12.6" gives 13 and "1e3" gives 100; infinities and NaN were already turned into 0 above.
    return int(std::lround(std::clamp(v, double(Minimum), double(Maximum))));
}
