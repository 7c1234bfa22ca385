/*
 * Saves and restores the main window's geometry and its normal, minimised or maximised state in
 * the Settings section. Positions and sizes are stored in twips and converted with the screen's
 * horizontal twips-per-pixel factor for all four values. restore sets the geometry before the
 * state, so the state is applied on top of the restored geometry.
 */
#include "app/WindowState.h"

#include "app/WindowPlacement.h"
#include "core/Settings.h"
#include "core/Units.h"

#include <QScreen>
#include <QWidget>

namespace {
const QString kSection = QStringLiteral("Settings");
const QString kLeft = QStringLiteral("MainLeft");
const QString kTop = QStringLiteral("MainTop");
const QString kWidth = QStringLiteral("MainWidth");
const QString kHeight = QStringLiteral("MainHeight");
const QString kState = QStringLiteral("WindowState");

void restorePlacement(QWidget& window)
{
    // If any one of the four keys is missing, all stored values are ignored and the centred
    // first-start rectangle is used.
    for (const QString& key : {kLeft, kTop, kWidth, kHeight}) {
        if (Settings::read(kSection, key).isEmpty()) {
            // First start: a window for working in, not a corner of the screen.
            window.setGeometry(WindowPlacement::firstStart(window.screen()->availableGeometry()));
            return;
        }
    }
    const double tpp = Units::screenTwipsPerPixelX();
    const double left = Settings::readNumber(kSection, kLeft, 1000);
    const double top = Settings::readNumber(kSection, kTop, 1000);
    const double width = Settings::readNumber(kSection, kWidth, 640 * tpp);
    const double height = Settings::readNumber(kSection, kHeight, 480 * tpp);
    // Example: with 15 twips per pixel, a stored MainLeft of 1500 puts the window at x 100.
    window.setGeometry(qRound(left / tpp), qRound(top / tpp), qRound(width / tpp), qRound(height / tpp));
}
} // namespace

namespace WindowState {
void restore(QWidget& window)
{
    restorePlacement(window);
    const int state = Settings::readInt(kSection, kState, 0);
    if (state == 1)
        window.setWindowState(Qt::WindowMinimized);
    else if (state == 2)
        window.setWindowState(Qt::WindowMaximized);
}

void storePlacement(const QWidget& window)
{
    // Skipping these cases keeps the last normal geometry in the settings instead of a minimised
    // or maximised one.
    if (!window.isVisible() || window.isMinimized() || window.isMaximized() || window.isFullScreen())
        return;
    const double tpp = Units::screenTwipsPerPixelX();
    const QRect g = window.geometry();
    Settings::writeNumber(kSection, kLeft, g.x() * tpp);
    Settings::writeNumber(kSection, kTop, g.y() * tpp);
    Settings::writeNumber(kSection, kWidth, g.width() * tpp);
    Settings::writeNumber(kSection, kHeight, g.height() * tpp);
}

void storeState(const QWidget& window)
{
    int state = 0;
    if (window.isMinimized())
        state = 1;
    else if (window.isMaximized())
        state = 2;
    Settings::writeNumber(kSection, kState, state);
}
}
