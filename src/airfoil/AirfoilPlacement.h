#pragma once
#include "airfoil/Airfoil.h"
#include "core/Units.h"

#include <QImage>
#include <QMetaType>
#include <QString>

// The picture OK puts on a new document: the outline drawn at the printer's
// resolution so that the picture's full width is the chord, with lines a
// quarter of a millimetre wide whatever the resolution.
struct AirfoilPicture {
    QImage picture;
    // Physical size in the unit: the width is the chord.
    float width = 0;
    float height = 0;
    Unit unit = Unit::Inch;
    double dpi = 0;  // pixels per inch across the chord
    QString name;
    bool isNull() const { return picture.isNull(); }
};

Q_DECLARE_METATYPE(AirfoilPicture)

namespace AirfoilPlacement {
// Never coarser than this, whatever the printer says.
inline constexpr double MinimumDpi = 600;
// A picture wider than this gets a lower resolution instead.
inline constexpr int MaximumWidth = 20000;
inline constexpr double LineWidthMm = 0.25;

// Pixels across the chord for a printer resolution: at least MinimumDpi,
// at most MaximumWidth pixels; 0 when the chord is not a positive length.
int pictureWidth(float chord, Unit unit, double printerDpi);

// Draws the airfoil for the chord in the unit. A null picture when the
// chord is not a positive length or there is no point to draw.
AirfoilPicture place(const Airfoil& airfoil, float chord, Unit unit, double printerDpi);
}
