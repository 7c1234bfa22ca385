#pragma once
#include <QRect>

namespace WindowPlacement {
// The main window on a first start (nothing stored): three quarters of the
// screen's available area in each direction, centred in it.
QRect firstStart(const QRect& available);
}
