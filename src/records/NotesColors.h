#pragma once
#include <QColor>
#include <QPalette>
#include <QtGlobal>

// Colours as files.txt and the settings keep them: 0x00BBGGRR for a colour
// of its own, 0x80000000 | index for one of the desktop's colours (shown
// from the current palette, so a note follows a dark or light theme).
namespace NotesColors {
QColor toColor(qint32 value, const QPalette& palette);
qint32 fromColor(const QColor& color);
bool isDesktopColor(qint32 value);
}
