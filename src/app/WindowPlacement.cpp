/*
 * Centres a three-quarter rectangle, e.g. 1920x1040 at (0,40) gives 1440x780 at (240,170).
 */
#include "app/WindowPlacement.h"

namespace WindowPlacement {
QRect firstStart(const QRect& available)
{
    const int width = available.width() * 3 / 4;
    const int height = available.height() * 3 / 4;
    return {available.x() + (available.width() - width) / 2, available.y() + (available.height() - height) / 2,
            width, height};
}
}
