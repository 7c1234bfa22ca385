/*
 * Rounding and number-text helpers for the view models.
 */
#include "view/models/ViewMath.h"

#include "core/Units.h"

namespace ViewMath {
float twoDecimals(float v)
{
    // Working in double avoids float error when scaling by 100.
    return static_cast<float>(std::round(static_cast<double>(v) * 100.0) / 100.0);
}

double leadingNumber(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QString digits;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        digits += text[i++];
    bool point = false;
    bool any = false;
    // Reading stops at the first character that is not an ASCII digit or the first point, so "
    // -3.5kg" reads -3.5 and "." reads 0.
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return 0.0;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

static QString trimmed(QString s)
{
    // Exponent forms are left whole, since their trailing zeros belong to the exponent; zeros are
    // chopped only after a point, so "100" stays.
    if (s.contains(QLatin1Char('e')) || s.contains(QLatin1Char('E')))
        return s;
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString singleText(float v)
{
    return trimmed(QString::number(static_cast<double>(v), 'g', 7));
}

QString doubleText(double v)
{
    return trimmed(QString::number(v, 'g', 15));
}

int screenPixels(double twips)
{
    return static_cast<int>(std::lround(twips / Units::screenTwipsPerPixelX()));
}
}
