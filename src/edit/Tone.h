#pragma once
#include <QImage>

#include <array>
#include <cstdint>

class EditProgress;

// Brightness and contrast in percent (-100..100, 0 = no change) and the
// gamma (greater than 0; 1, and 0 or less, mean no change). Applied in the
// order contrast, brightness, gamma, each as one 8-bit curve.
struct ToneAdjustment {
    double brightness = 0;
    double contrast = 0;
    double gamma = 1;
    bool isIdentity() const;
};

// Tone edits. None changes the picture's size; 1-bit and palette pictures
// keep their layout where the edit allows it (their colour table changes).
namespace Tone {
using Curve = std::array<uint8_t, 256>;

// Null results mean the memory ran out.
QImage inverted(const QImage& picture, EditProgress* progress = nullptr);
// 8-bit grey; a picture that is already grey (8-bit grey, or 1-bit with a
// grey colour table) comes back as it is.
QImage greyscale(const QImage& picture, EditProgress* progress = nullptr);
// 1-bit black and white: black where the grey value is below the threshold.
QImage monochrome(const QImage& picture, int threshold = 128, EditProgress* progress = nullptr);

Curve curveFor(const ToneAdjustment& adjustment);
QImage adjusted(const QImage& picture, const ToneAdjustment& adjustment, EditProgress* progress = nullptr);
// The colour channels through a curve; alpha is kept.
QImage throughCurve(const QImage& picture, const Curve& curve, EditProgress* progress = nullptr);
}
