#pragma once
#include "edit/Tone.h"

#include <QChar>
#include <QString>

// The rules of the Brightness/Contrast dialog: three values from -100 to
// 100 as the sliders and boxes show them, the gamma they stand for, and
// the last choice kept in the settings (ToneBrightness, ToneContrast,
// ToneGamma).
class ToneForm {
public:
    static constexpr int Minimum = -100;
    static constexpr int Maximum = 100;

    int brightness = 0;
    int contrast = 0;
    int gamma = 0; // the gamma box, not the gamma itself

    void load();
    void store() const;

    // The gamma for the box value: below 0 darker (-50 gives 0.5), from 1 to
    // 9 lighter in tenths (5 gives 1.5), from 10 a quarter of the value (40
    // gives 10); 0 means no change.
    static double gammaFor(int box);
    ToneAdjustment adjustment() const;
    bool isIdentity() const { return adjustment().isIdentity(); }

    // Key filter of the boxes: digits pass, and one "-".
    static bool keyPasses(const QString& text, QChar c);
    // Characters a box takes: "-100" needs four.
    static int maxLength(int sliderValue) { return sliderValue == Maximum ? 3 : 4; }
    // A box's text as a slider value: rounded, within the range; text that
    // is not a number is 0.
    static int valueOf(const QString& text);
};
