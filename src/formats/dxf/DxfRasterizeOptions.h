#pragma once
#include "formats/dxf/DxfRenderer.h"

#include <QString>

// What the Rasterize dialog asks before a DXF drawing opens in the window,
// and its rules, kept apart from its widgets. The choices are kept in the
// settings VectorWidth, VectorHeight and VectorGreyscale; the command-line
// tools take the width as an argument instead.
namespace Dxf {

// What the Rasterize dialog hands back.
struct RasterizeResult {
    QString widthText = QStringLiteral("3000");
    QString heightText = QStringLiteral("3000");
    bool cancelled = true;
    bool greyscale = false;
    // The width in pixels, never below the 10-pixel minimum.
    int width() const;
};

class RasterizeRules {
public:
    static constexpr int MaxLength = 5;
    static constexpr int MinimumPixels = MinimumRasterWidth;
    // Only the digits and Backspace get into the boxes.
    static bool acceptsKey(int key, const QString& text);
    // A value of 9 or less (an empty box included) becomes "10".
    static QString fixOnFocusLoss(const QString& text);
    // The boxes' starting values from the settings; the result is marked
    // cancelled until OK.
    static RasterizeResult load();
    // OK: the result, not cancelled, also written back to the settings.
    static RasterizeResult accept(const QString& widthText, const QString& heightText, bool greyscale);
};
}
