#pragma once
#include "core/Units.h"

// The picture area's settings: the unit, Lock Scaling, the crosshairs and
// the rulers. Read once when the view starts; each is written when the user
// changes it.
struct ViewSettings {
    Unit unit = Unit::Inch;
    bool lockScaling = false;
    bool crosshairs = false;
    bool rulers = true;

    static ViewSettings load();
    static void saveUnit(Unit unit);
    static void saveLockScaling(bool on);
    static void saveCrosshairs(bool on);
    static void saveRulers(bool on);
};
