#pragma once
#include "core/Units.h"

#include <QString>

// The size text of the status bar.
namespace StatusText {
// A physical length rounded to two decimals, shortest form: 29 -> "29",
// 20.456 -> "20.46".
QString sizeNumber(float value);
// "Resolution: X=.. Y=..      Size: X=.. unit Y=.. unit", or the empty form
// when there is no picture.
QString format(bool hasPicture, int pixelWidth, int pixelHeight, float scaleWidth, float scaleHeight,
               Unit unit);
}
