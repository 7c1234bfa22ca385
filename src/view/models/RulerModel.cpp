#include "view/models/RulerModel.h"

#include "view/models/ViewMath.h"

#include <cmath>

RulerModel::Ticks RulerModel::compute(double rulerLength, float physical)
{
    Ticks t;
    const double pw = ViewMath::twoDecimals(physical);
    if (!(pw > 0) || pw > 1e9 || !(rulerLength > 0) || !std::isfinite(rulerLength))
        return t;
    const double k = rulerLength / pw;
    if (!(k > 0) || !std::isfinite(k))
        return t;
    t.twipsPerUnit = k;

    // Positions are 1 + i*K. Only positions more than 500 twips past the
    // last label can carry one, so jump straight there; from there the
    // rounded value grows by one per step and meets a multiple of 5 within
    // five steps, which keeps the walk short however small K is.
    double last = 0;
    int lastValue = 0;
    double i = 0;
    for (;;) {
        const double first = std::floor((last + MinLabelGap - 1.0) / k);
        if (first > i)
            i = first;
        double p = 1.0 + i * k;
        while (p - last <= MinLabelGap) {
            i += 1;
            p = 1.0 + i * k;
        }
        if (p > rulerLength)
            break;
        const int n = static_cast<int>(std::lround(p / k));
        if (n == lastValue + 1 || n % 5 == 0) {
            Major m;
            m.position = p;
            m.value = n;
            m.label = n == 0 ? QString() : QString::number(n);
            t.majors.push_back(m);
            const double s = (p - last) / 4.0;
            for (int j = 1; j <= 4; ++j)
                t.minors.push_back(Minor{last + j * s, j == 2});
            last = p;
            lastValue = n;
        }
        i += 1;
    }
    return t;
}
