#include "acquire/ScreenCapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace ScreenCapture {
QImage captureWindowPicture(const QWidget* window, bool clientArea, const QRect& area)
{
    QPoint origin;
    if (window)
        origin = clientArea ? window->mapToGlobal(QPoint(0, 0)) : window->frameGeometry().topLeft();
    const QRect global = area.translated(origin);
    QScreen* screen = window ? window->screen() : QGuiApplication::screenAt(global.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || global.isEmpty())
        return {};
    // The root window, not the window itself: what covers it belongs in the
    // picture. grabWindow counts from the screen's own corner.
    const QPoint local = global.topLeft() - screen->geometry().topLeft();
    const QPixmap grabbed = screen->grabWindow(0, local.x(), local.y(), global.width(), global.height());
    QImage image = grabbed.toImage();
    // Logical pixels, as the rectangle was given, on high-density screens too.
    if (!image.isNull() && image.size() != global.size())
        image = image.scaled(global.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
}
