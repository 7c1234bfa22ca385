#pragma once
#include <QRect>
#include <QString>

class QWidget;

// A window's placement in the settings, in twips like every stored
// placement: <prefix>Left, Top, Width, Height and, when asked, WindowState.
namespace WindowSettings {
// defaultPixels is used for every key that is missing.
void restore(QWidget* window, const QString& section, const QString& prefix, const QRect& defaultPixels,
             bool withState);
// Left, top, width and height only while the window is shown normally;
// the state (0 normal, 1 minimised, 2 maximised) always when asked.
void store(const QWidget* window, const QString& section, const QString& prefix, bool withState);
}
