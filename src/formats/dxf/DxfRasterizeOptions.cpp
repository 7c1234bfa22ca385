/*
 * Holds the Rasterize dialog's rules apart from its widgets. `load` fills the boxes from the
 * settings, with "3000" as the default size, and marks the result cancelled. `acceptsKey` and
 * `fixOnFocusLoss` keep the box text to digits and at least 10. `accept` applies that minimum once
 * more, then writes the choices back to the settings.
 */
#include "formats/dxf/DxfRasterizeOptions.h"

#include "core/Settings.h"

#include <algorithm>

namespace Dxf {

int RasterizeResult::width() const
{
    bool ok = false;
    const int w = widthText.trimmed().toInt(&ok);
    // A text that is not a number, such as "" or "12a", gives the minimum; "5" gives 10 and "4000"
    // stays 4000.
    return ok ? std::max(w, RasterizeRules::MinimumPixels) : RasterizeRules::MinimumPixels;
}

bool RasterizeRules::acceptsKey(int key, const QString& text)
{
    if (key == Qt::Key_Backspace)
        return true;
    // Anything else is refused, including pasted text of several characters; the key code matters
    // only for Backspace.
    return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

QString RasterizeRules::fixOnFocusLoss(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // "7" becomes "10", and "" fails toInt and also becomes "10"; an accepted value such as " 15"
    // is returned as typed, untrimmed.
    if (!ok || value <= 9)
        return QString::number(MinimumPixels);
    return text;
}

RasterizeResult RasterizeRules::load()
{
    RasterizeResult r;
    r.widthText = Settings::read("Settings", "VectorWidth", "3000");
    r.heightText = Settings::read("Settings", "VectorHeight", "3000");
    r.greyscale = Settings::readBool("Settings", "VectorGreyscale", false);
    // The result stays cancelled, so closing the dialog without OK reports a cancellation.
    r.cancelled = true;
    return r;
}

RasterizeResult RasterizeRules::accept(const QString& widthText, const QString& heightText, bool greyscale)
{
    RasterizeResult r;
    // OK by the Enter key leaves the box without a focus change: apply the minimum here too.
    r.widthText = fixOnFocusLoss(widthText);
    r.heightText = fixOnFocusLoss(heightText);
    r.greyscale = greyscale;
    r.cancelled = false;
    Settings::write("Settings", "VectorWidth", r.widthText);
    Settings::write("Settings", "VectorHeight", r.heightText);
    Settings::write("Settings", "VectorGreyscale", greyscale ? "1" : "0");
    return r;
}
} // namespace Dxf
