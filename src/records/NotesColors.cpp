/*
 * Converts packed qint32 colours to and from QColor. A negative value picks a palette role by its
 * low byte; any other value is read as red, green and blue bytes from low to high.
 */
#include "records/NotesColors.h"

namespace NotesColors {
namespace {
QPalette::ColorRole roleFor(int index)
{
    switch (index) {
    case 1: case 4: case 10: case 11: return QPalette::Window;
    case 2: case 13: return QPalette::Highlight;
    case 3: return QPalette::Mid;
    case 5: return QPalette::Base;
    case 6: case 21: return QPalette::Shadow;
    case 7: case 19: return QPalette::WindowText;
    case 9: case 14: return QPalette::HighlightedText;
    case 12: case 16: return QPalette::Dark;
    case 0: case 15: return QPalette::Button;
    case 17: return QPalette::PlaceholderText;
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;
    case 22: return QPalette::Midlight;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Text; // 8, the window text, and anything unknown
    }
}
}

bool isDesktopColor(qint32 value)
{
    return value < 0;
}

QColor toColor(qint32 value, const QPalette& palette)
{
    // For example, 0x80000005 is negative; its low byte 5 gives Base, taken from the Active colour
    // group.
    if (isDesktopColor(value))
        return palette.color(QPalette::Active, roleFor(value & 0xFF));
    // For example, 0x00563412 gives red 0x12, green 0x34 and blue 0x56. fromColor packs it back
    // the same way with a zero top byte, so its result is never negative.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

qint32 fromColor(const QColor& color)
{
    const QColor c = color.toRgb();
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}
}
