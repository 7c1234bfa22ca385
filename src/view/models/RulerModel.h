#pragma once
#include <QString>
#include <QVector>

// The ticks and labels of one ruler. Positions are twips from the picture's
// left (or top) edge along a ruler exactly as long as the display.
class RulerModel {
public:
    struct Major {
        double position = 0;
        int value = 0;      // the rounded unit value
        QString label;      // "##": the number, nothing for 0
    };
    struct Minor {
        double position = 0;
        bool midpoint = false; // reaches to a third of the thickness, the others half
    };
    struct Ticks {
        double twipsPerUnit = 0; // K; 0 when the ruler cannot be drawn
        QVector<Major> majors;   // the zero tick is not listed
        QVector<Minor> minors;
    };

    // rulerLength: the display's width (or height) in twips; physical: the
    // picture's width (or height), rounded here to two decimals. Returns no
    // ticks for a length or rounded size of 0; never loops on tiny sizes.
    static Ticks compute(double rulerLength, float physical);

    // Label spacing rule: labels stay more than this many twips apart.
    static constexpr double MinLabelGap = 500.0;
};
