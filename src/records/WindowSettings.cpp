/*
 * Converts a window's placement between pixels and the twips kept in Settings, using the screen's
 * twips per pixel on each axis.
 */
#include "records/WindowSettings.h"

#include "core/Settings.h"
#include "core/Units.h"

#include <QWidget>

namespace WindowSettings {
void restore(QWidget* window, const QString& section, const QString& prefix, const QRect& defaultPixels,
             bool withState)
{
    const double tppX = Units::screenTwipsPerPixelX();
    const double tppY = Units::screenTwipsPerPixelY();
    const double left = Settings::readNumber(section, prefix + "Left", defaultPixels.x() * tppX);
    const double top = Settings::readNumber(section, prefix + "Top", defaultPixels.y() * tppY);
    const double width = Settings::readNumber(section, prefix + "Width", defaultPixels.width() * tppX);
    // Width and height both convert with the X factor, here and in store alike, so stored sizes
    // read back to the same pixels.
    const double height = Settings::readNumber(section, prefix + "Height", defaultPixels.height() * tppX);
    // At 15 twips per pixel, the default width of 640 pixels is read as 9600 twips and comes back
    // as 640.
    const QRect r(qRound(left / tppX), qRound(top / tppY), qRound(width / tppX), qRound(height / tppX));
    // A placement of 50 pixels or less in either direction is ignored, and the window keeps its
    // current geometry.
    if (r.width() > 50 && r.height() > 50) {
        window->resize(r.size());
        window->move(r.topLeft());
    }
    if (withState) {
        const int state = Settings::readInt(section, prefix + "WindowState", 0);
        if (state == 1)
            window->setWindowState(Qt::WindowMinimized);
        else if (state == 2)
            window->setWindowState(Qt::WindowMaximized);
    }
}

void store(const QWidget* window, const QString& section, const QString& prefix, bool withState)
{
    // The position comes from the frame geometry, including decorations, while width and height
    // are the client size.
    if (window->isVisible() && !window->isMinimized() && !window->isMaximized() && !window->isFullScreen()) {
        const double tppX = Units::screenTwipsPerPixelX();
        const double tppY = Units::screenTwipsPerPixelY();
        const QRect frame = window->frameGeometry();
        Settings::writeNumber(section, prefix + "Left", frame.x() * tppX);
        Settings::writeNumber(section, prefix + "Top", frame.y() * tppY);
        Settings::writeNumber(section, prefix + "Width", window->width() * tppX);
        Settings::writeNumber(section, prefix + "Height", window->height() * tppX);
    }
    // The state is written even when the geometry is not, so a maximised window keeps its last
    // normal geometry.
    if (withState)
        Settings::writeNumber(section, prefix + "WindowState",
                              window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0);
}
}
