/*
 * Reads and writes the picture area's settings under one section of the program's settings store;
 * each setting is one key.
 */
#include "view/models/ViewSettings.h"

#include "core/Settings.h"

namespace {
const QString kSection = QStringLiteral("Settings");
const QString kUnit = QStringLiteral("UnitOfMeasure");
const QString kLock = QStringLiteral("Lock");
const QString kCrosshairs = QStringLiteral("Crosshairs");
const QString kRulers = QStringLiteral("Rulers");
} // namespace

ViewSettings ViewSettings::load()
{
    ViewSettings s;
    // The unit is stored as its symbol text; a missing key reads as inches, crosshairs and Lock
    // Scaling off, rulers on.
    s.unit = Units::fromSymbol(Settings::read(kSection, kUnit, Units::symbol(Unit::Inch)));
    s.lockScaling = Settings::readBool(kSection, kLock, false);
    s.crosshairs = Settings::readBool(kSection, kCrosshairs, false);
    s.rulers = Settings::readBool(kSection, kRulers, true);
    return s;
}

void ViewSettings::saveUnit(Unit unit)
{
    Settings::write(kSection, kUnit, Units::symbol(unit));
}

void ViewSettings::saveLockScaling(bool on)
{
    Settings::writeBool(kSection, kLock, on);
}

void ViewSettings::saveCrosshairs(bool on)
{
    Settings::writeBool(kSection, kCrosshairs, on);
}

void ViewSettings::saveRulers(bool on)
{
    Settings::writeBool(kSection, kRulers, on);
}
