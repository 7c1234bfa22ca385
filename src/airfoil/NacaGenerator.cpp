/*
 * Builds NACA-style sections (four-digit, modified four-digit, five-digit, modified five-digit,
 * 16-series) and biconvex sections from a series key and a code string. computeStations reads the
 * code's characters and fills one Station per cosine-spaced chord position with half-thickness yt,
 * camber yc and camber slope s, then checks every value. generateSection turns those stations into
 * upper and lower surface rows of text. Within one call, every step shares a single Calc that
 * records the first failure, so later steps only return zeros and the caller gets that first
 * reason. fiveDigitCamberLine runs the five-digit camber set-up on its own and returns its break
 * position and factor.
 */
#include "airfoil/NacaGenerator.h"

#include <cmath>

namespace NacaGenerator {
namespace {

// pi/200 and pi/199 as single-precision numbers; the stations are formed
// from them in single precision, which is why x(200) is not exactly 1.
constexpr float kStep = 0.015707964f;
// Used by the biconvex branch with j - 1 steps, so the first biconvex station lies at x = 0.
constexpr float kBiconvexStep = 0.015786897f;
// kHalfPi is also narrowed to float where phi takes its end values, to match the single-precision
// r.
constexpr double kPi = 3.14159265358979;
constexpr double kHalfPi = 1.570796326794895;

// Arithmetic that remembers the first step that cannot be evaluated, so a
// bad code stops the generation instead of producing infinities.
struct Calc {
    // Empty means no failure; once set, it holds the first reason only.
    QString why;
    bool failed() const { return !why.isEmpty(); }
    // Later failures are ignored, so the message names the step that went wrong first, for example
    // a missing digit rather than the division by zero it leads to.
    void fail(const QString& reason)
    {
        if (why.isEmpty())
            why = reason;
    }
    // On failure it returns 0, so the arithmetic that follows goes on without infinities; callers
    // must check failed() before using any result.
    double div(double a, double b)
    {
        if (b == 0.0) {
            fail(QStringLiteral("The code leads to a division by zero."));
            return 0.0;
        }
        return a / b;
    }
    // A root of exactly 0 is allowed.
    double sqrt(double a)
    {
        if (a < 0.0) {
            fail(QStringLiteral("The code leads to the square root of a negative number."));
            return 0.0;
        }
        return std::sqrt(a);
    }
    // Rejects 0 as well as negatives, which is why sixteenCamber skips x = 0 and x = 1.
    double log(double a)
    {
        if (a <= 0.0) {
            fail(QStringLiteral("The code leads to the logarithm of a number that is not positive."));
            return 0.0;
        }
        return std::log(a);
    }
};

// The digit at 1-based position pos of the code.
int digit(const QString& code, int pos, Calc& calc)
{
    // Once failed, it returns 0 without adding a second message.
    if (calc.failed())
        return 0;
    // For code "241" and pos 4, the code fails here, naming character 4.
    if (pos > code.size()) {
        calc.fail(QStringLiteral("The code \"%1\" is too short: character %2 is missing.").arg(code).arg(pos));
        return 0;
    }
    const QChar c = code.at(pos - 1);
    // Only the ASCII digits '0' to '9' pass; other Unicode digits are rejected.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
        calc.fail(QStringLiteral("Character %1 of the code \"%2\" is not a digit.").arg(pos).arg(code));
        return 0;
    }
    return c.unicode() - '0';
}

// The two-digit thickness field at 1-based position pos, as a fraction.
double thickness(const QString& code, int pos, Calc& calc)
{
    // For "2412" at pos 3: tens 1 and units 2, giving 12 / 100 = 0.12.
    const int tens = digit(code, pos, calc);
    const int units = digit(code, pos + 1, calc);
    return (tens * 10 + units) / 100.0;
}

// Half-thickness at chord position x for thickness fraction t, as a polynomial in sqrt(x) and
// powers of x. At x = 0 it is 0, so the leading edge needs no special case.
double fourDigitThickness(double t, double x)
{
    return t * (1.4845 * std::sqrt(x) - 0.63 * x - 1.758 * x * x + 1.4215 * x * x * x - 0.5075 * x * x * x * x);
}

// The modified four-digit thickness for leading-edge index I and position
// of maximum thickness xt, its coefficients worked out once.
struct ModifiedThickness {
    double t = 0, xt = 0, a0 = 0, a1 = 0, a2 = 0, a3 = 0, d1 = 0, d2 = 0, d3 = 0;

    // Works out the aft coefficients d1 to d3 first, then rho1 from d1, then the fore coefficients
    // a1 to a3, which all divide by xt. A position digit of 0 gives xt = 0 and fails the code at
    // the first division by it. I = 0 gives a0 = 0, which drops the sqrt(x) term.
    ModifiedThickness(double thickness, int I, double positionOfMax, Calc& c) : t(thickness), xt(positionOfMax)
    {
        const double u = 1.0 - xt;
        d1 = c.div(2.24 - 5.42 * xt + 12.3 * xt * xt, 10.0 * (1.0 - 0.878 * xt));
        d2 = c.div(0.294 - 2.0 * u * d1, u * u);
        d3 = c.div(-0.196 + u * d1, u * u * u);
        a0 = 0.296904 * I / 6.0;
        const double rho1 = c.div(u * u, 5.0 * (0.588 - 2.0 * u * d1));
        const double sx = c.sqrt(xt);
        a1 = c.div(0.3, xt) - (15.0 / 8.0) * c.div(a0, sx) - c.div(xt, 10.0 * rho1);
        a2 = c.div(-0.3, xt * xt) + (5.0 / 4.0) * c.div(a0, xt * sx) + c.div(1.0, 5.0 * rho1);
        a3 = c.div(0.1, xt * xt * xt) - 0.375 * c.div(a0, xt * xt * sx) - c.div(1.0, 10.0 * rho1 * xt);
    }

    // Uses the fore polynomial up to and including xt, and the aft polynomial in u = 1 - x beyond
    // it. At x = 1 the aft part leaves 5 * t * 0.002, for example 0.0012 for t = 0.12, so the
    // trailing edge keeps a small thickness.
    double at(double x) const
    {
        if (x <= xt)
            return 5.0 * t * (a0 * std::sqrt(x) + a1 * x + a2 * x * x + a3 * x * x * x);
        const double u = 1.0 - x;
        return 5.0 * t * (0.002 + d1 * u + d2 * u * u + d3 * u * u * u);
    }
};

// Sets yc and its slope s from maximum camber m at chord position p; m = 0 leaves the station as
// it is. With m > 0 and p = 0, as in code "2012", station x = 0 satisfies x <= p, and the division
// by p * p fails the code.
void fourDigitCamber(double m, double p, Station& st, Calc& c)
{
    if (m == 0.0)
        return;
    const double x = st.x;
    if (x <= p) {
        st.yc = c.div(m, p * p) * (2.0 * p * x - x * x);
        st.s = c.div(2.0 * m, p * p) * (p - x);
    } else {
        const double q = (1.0 - p) * (1.0 - p);
        st.yc = c.div(m, q) * (1.0 - 2.0 * p + 2.0 * p * x - x * x);
        st.s = c.div(2.0 * m, q) * (p - x);
    }
}

// The five-digit camber line: the position r of the line's break, found by
// iteration in single precision, and its factors.
struct FiveDigitCamber {
    float r = 0;
    float k1 = 0;
    float k21 = 0;
    int L = 0;
    bool reflexed = false;

    // Any reflex digit above 0 selects the reflexed line.
    FiveDigitCamber(int lift, int positionDigit, int reflex, Calc& c) : L(lift), reflexed(reflex > 0)
    {
        if (positionDigit == 9) {
            // r(1 - sqrt(r/3)) never reaches 0.45: there is no such line.
            c.fail(QStringLiteral("A five-digit section cannot have its maximum camber at 45 %: "
                                  "the position digit 9 has no camber line."));
            return;
        }
        // Digit 3, for example, gives p = 0.15 and a first guess r = 0.075.
        const float p = float(positionDigit / 20.0);
        r = p / 2.0f;
        // Digits 1 to 8 converge within 14 steps; the cap only guards the loop.
        for (int step = 0;; ++step) {
            // pp is the position of maximum camber that the current r gives, r * |1 - sqrt(r /
            // 3)|, written through a square root.
            const float third = r / 3.0f;
            const float pp = float(c.sqrt(double(r * r * (third - 2.0f * float(std::sqrt(double(third))) + 1.0f))));
            if (std::fabs(p - pp) <= 0.0001f)
                break;
            if (step >= 1000 || c.failed()) {
                c.fail(QStringLiteral("The camber line of the code does not converge."));
                return;
            }
            // Scales r by p / pp, so r grows while pp falls short of p and shrinks once it
            // overshoots.
            r = float(c.div(double(r) * p, pp));
        }
        const float a = 1.0f - 2.0f * r;
        double phi;
        // At a = ±1, sqrt(1 - a * a) would be zero, so these cases take the limits directly.
        // Otherwise phi is asin(a), worked out as atan(a / sqrt(1 - a * a)).
        if (a == -1.0f)
            phi = -double(float(kHalfPi));
        else if (a == 1.0f)
            phi = double(float(kHalfPi));
        else if (a == 0.0f)
            phi = 0.0;
        else
            phi = std::atan(c.div(a, c.sqrt(1.0 - double(a) * a)));
        const double rd = r;
        const double qPrime =
            c.div(3 * rd - 7 * rd * rd + 8 * rd * rd * rd - 4 * rd * rd * rd * rd, c.sqrt(rd * (1 - rd))) -
            1.5 * (1 - 2 * rd) * (kHalfPi - phi);
        // k1 scales with the lift digit; for L = 0 it is 0, and apply then leaves the station
        // unchanged.
        k1 = float(c.div(0.9 * L, qPrime));
        const double u = 1.0 - rd;
        // Used only by reflexed lines.
        k21 = float(c.div(3 * (rd - p) * (rd - p) - rd * rd * rd, u * u * u));
    }

    // A plain line is a cubic up to the break r and a straight line after it. A reflexed line uses
    // a cubic in (x - r) on both sides, weighted by k21 aft of r.
    void apply(Station& st) const
    {
        if (L == 0)
            return;
        const double x = st.x;
        const double rd = r;
        const double f = double(k1) / 6.0;
        const double r3 = rd * rd * rd;
        if (!reflexed) {
            if (x <= rd) {
                st.yc = f * (x * x * x - 3 * rd * x * x + rd * rd * (3 - rd) * x);
                st.s = f * (3 * x * x - 6 * rd * x + rd * rd * (3 - rd));
            } else {
                st.yc = f * r3 * (1 - x);
                st.s = -f * r3;
            }
            return;
        }
        const double k = k21;
        const double u3 = (1 - rd) * (1 - rd) * (1 - rd);
        if (x <= rd) {
            st.yc = f * ((x - rd) * (x - rd) * (x - rd) - k * u3 * x - r3 * x + r3);
            st.s = f * (3 * (x - rd) * (x - rd) - k * u3 - r3);
        } else {
            st.yc = f * (k * (x - rd) * (x - rd) * (x - rd) - k * u3 * x - r3 * x + r3);
            st.s = f * (3 * k * (x - rd) * (x - rd) - k * u3 - r3);
        }
    }
};

// Camber for design lift cl; cl = 0 leaves the station unchanged. Stations at x = 0 and x = 1 are
// skipped because log(x) or log(1 - x) would fail there.
void sixteenCamber(double cl, Station& st, Calc& c)
{
    if (cl == 0.0 || st.x == 0.0 || st.x == 1.0)
        return;
    const double x = st.x;
    const double f = -cl / (4.0 * kPi);
    const double lx = c.log(x);
    const double l1x = c.log(1.0 - x);
    st.yc = f * (x * lx + (1.0 - x) * l1x);
    st.s = f * (lx - l1x);
}

// Reads the whole code as one number, not digit by digit.
bool biconvexRatio(const QString& code, double* lambda, Calc& c)
{
    if (!Airfoil::readNumber(code, lambda)) {
        c.fail(QStringLiteral("The biconvex ratio \"%1\" is not a number.").arg(code));
        return false;
    }
    return true;
}
}

// Only the five-digit camber set-up runs. r and k1 are written only on success and only through
// non-null pointers; why is left untouched on success.
bool fiveDigitCamberLine(int liftDigit, int positionDigit, int reflexDigit, float* r, float* k1, QString* why)
{
    Calc c;
    const FiveDigitCamber camber(liftDigit, positionDigit, reflexDigit, c);
    if (c.failed()) {
        if (why)
            *why = c.why;
        return false;
    }
    if (r)
        *r = camber.r;
    if (k1)
        *k1 = camber.k1;
    return true;
}

// Cosine spacing packs stations near both edges: i = 0 gives x = 0, and i = 100 gives about 0.5.
QVector<double> stations()
{
    QVector<double> x(StationCount);
    for (int i = 0; i < StationCount; ++i)
        x[i] = 0.5 - 0.5 * std::cos(double(float(i) * kStep));
    return x;
}

QString formatCell(double value)
{
    // Rounded the way the program always has: scale, then round halves to
    // even, then write the whole number of millionths.
    const double scaled = std::nearbyint(value * 1e6);
    const long long micro = static_cast<long long>(scaled);
    // The sign is taken off before splitting, so -0.0123 becomes 12300 millionths and prints as
    // -0.012300. A value that rounds to 0 millionths prints without a minus sign.
    const bool negative = micro < 0;
    const unsigned long long mag = negative ? 0ULL - static_cast<unsigned long long>(micro) : micro;
    // Whole part, a point and exactly six zero-padded fraction digits: 0.25 gives 0.250000.
    QString text = QString::number(mag / 1000000ULL) + QLatin1Char('.') +
        QStringLiteral("%1").arg(mag % 1000000ULL, 6, 10, QLatin1Char('0'));
    if (negative)
        text.prepend(QLatin1Char('-'));
    return text;
}

// Sets x for every station first; each branch then fills yt, yc and s, and its loops stop once c
// has failed.
bool computeStations(const QString& seriesKey, const QString& code, QVector<Station>* out, QString* why)
{
    Calc c;
    const QVector<double> xs = stations();
    QVector<Station> st(StationCount);
    for (int i = 0; i < StationCount; ++i)
        st[i].x = xs[i];

    // For "2412": m = 0.02, p = 0.4, t = 0.12.
    if (seriesKey == QLatin1String("NACA4")) {
        const double m = digit(code, 1, c) / 100.0;
        const double p = digit(code, 2, c) / 10.0;
        const double t = thickness(code, 3, c);
        for (int i = 0; i < StationCount && !c.failed(); ++i) {
            st[i].yt = fourDigitThickness(t, st[i].x);
            fourDigitCamber(m, p, st[i], c);
        }
    } else if (seriesKey == QLatin1String("NACA4MOD")) {
        const double m = digit(code, 1, c) / 100.0;
        const double p = digit(code, 2, c) / 10.0;
        const double t = thickness(code, 3, c);
        const int I = digit(code, 6, c);
        const double xt = digit(code, 7, c) / 10.0;
        // The coefficients are built only after all digits have been read. The loop starts at
        // station 1, so station 0 (x = 0) gets no thickness or camber here.
        if (!c.failed()) {
            const ModifiedThickness thick(t, I, xt, c);
            for (int i = 1; i < StationCount && !c.failed(); ++i) {
                st[i].yt = thick.at(st[i].x);
                fourDigitCamber(m, p, st[i], c);
            }
        }
    } else if (seriesKey == QLatin1String("NACA5") || seriesKey == QLatin1String("NACA5MOD")) {
        // Modified codes also read the leading-edge index at character 7 and the position of
        // maximum thickness at character 8.
        const bool modified = seriesKey == QLatin1String("NACA5MOD");
        // For "23012": L = 2, P = 3, Q = 0 (not reflexed), t = 0.12.
        const int L = digit(code, 1, c);
        const int P = digit(code, 2, c);
        const int Q = digit(code, 3, c);
        const double t = thickness(code, 4, c);
        const int I = modified ? digit(code, 7, c) : 0;
        const double xt = modified ? digit(code, 8, c) / 10.0 : 0.0;
        if (!c.failed()) {
            const FiveDigitCamber camber(L, P, Q, c);
            if (modified && !c.failed()) {
                const ModifiedThickness thick(t, I, xt, c);
                for (int i = 1; i < StationCount && !c.failed(); ++i)
                    st[i].yt = thick.at(st[i].x);
            } else {
                for (int i = 1; i < StationCount; ++i)
                    st[i].yt = fourDigitThickness(t, st[i].x);
            }
            // Camber is applied after the thickness, on the same stations from 1 on.
            for (int i = 1; i < StationCount && !c.failed(); ++i)
                camber.apply(st[i]);
        }
    } else if (seriesKey == QLatin1String("NACA16")) {
        // Characters 1 and 2 only name the series.
        const double cl = digit(code, 3, c) / 10.0;
        // For "16212" the design lift is 0.2 and t = 0.12.
        const double t = thickness(code, 4, c);
        if (!c.failed()) {
            // Uses the modified thickness with a fixed index of 4 and maximum thickness at
            // mid-chord.
            const ModifiedThickness thick(t, 4, 0.5, c);
            for (int i = 1; i < StationCount && !c.failed(); ++i) {
                st[i].yt = thick.at(st[i].x);
                sixteenCamber(cl, st[i], c);
            }
        }
    } else if (seriesKey == QLatin1String("BICONVEX")) {
        double lambda = 0;
        if (biconvexRatio(code, &lambda, c)) {
            // For a ratio of 0.1: D = 0.05, R = 2.02 / 0.8 = 2.525, and yt at x = 0.5 is R - base,
            // about 0.05. A ratio of 0 fails at this division.
            const double D = lambda / 2.0;
            const double R = c.div(2.0 + 8.0 * D * D, 16.0 * D);
            const double base = c.sqrt(R * R - 0.25);
            for (int j = 1; j < StationCount && !c.failed(); ++j) {
                // Re-spaced from j - 1, so station 1 lies at x = 0, where yt = sqrt(R * R - 0.25)
                // - base = 0. Station 0 keeps its earlier x and gets no thickness.
                const double x = 0.5 - 0.5 * std::cos(double(float(j - 1) * kBiconvexStep));
                st[j].x = x;
                st[j].yt = c.sqrt(R * R - (x - 0.5) * (x - 0.5)) - base;
            }
        }
    } else {
        c.fail(QStringLiteral("Unknown series \"%1\".").arg(seriesKey));
    }

    // Any non-finite value, or a yt or yc beyond 1e6 in magnitude, rejects the code even when no
    // single step failed.
    if (!c.failed()) {
        for (const Station& s : st) {
            if (!std::isfinite(s.x) || !std::isfinite(s.yt) || !std::isfinite(s.yc) || !std::isfinite(s.s) ||
                std::fabs(s.yt) > 1e6 || std::fabs(s.yc) > 1e6) {
                c.fail(QStringLiteral("The code \"%1\" gives no usable section.").arg(code));
                break;
            }
        }
    }
    // why is written only on failure and out only on success, so a failed call leaves the caller's
    // vector unchanged.
    if (c.failed()) {
        if (why)
            *why = c.why;
        return false;
    }
    if (out)
        *out = st;
    return true;
}

bool generateSection(const QString& seriesKey, const QString& code, Airfoil& airfoil, QString* why)
{
    QVector<Station> st;
    if (!computeStations(seriesKey, code, &st, why))
        return false;

    AirfoilTable upper(StationCount);
    AirfoilTable lower(StationCount);
    for (int n = 0; n < StationCount; ++n) {
        const Station& s = st[n];
        // The slope angle, narrowed to float; each surface point is offset from the camber line by
        // yt along the normal at this angle.
        const double theta = double(float(std::atan(s.s)));
        const double dx = s.yt * std::sin(theta);
        const double dy = s.yt * std::cos(theta);
        // Upper rows are stored in reverse, so the upper table runs from the last station (x near
        // 1) to the leading edge, while the lower table runs from the leading edge back.
        upper[StationCount - 1 - n] = AirfoilRow{formatCell(s.x - dx), formatCell(s.yc + dy)};
        lower[n] = AirfoilRow{formatCell(s.x + dx), formatCell(s.yc - dy)};
    }
    airfoil.upper = upper;
    airfoil.lower = lower;
    // The name carries the code as given, so a biconvex section is named by its ratio.
    airfoil.name = QStringLiteral("NACA ") + code;
    airfoil.notes = QStringLiteral("Generated by Mosarq.");
    return true;
}
}
