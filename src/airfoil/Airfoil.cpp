/*
 * Holds an airfoil's name, notes and upper and lower coordinate tables, where a cleared table
 * still keeps one empty row. Also provides strict number parsing, the grid column widths for a
 * given table size, and conversion between QColor and a colour packed with red in the low byte.
 */
#include "airfoil/Airfoil.h"

#include <cmath>

Airfoil::Airfoil()
{
    clear();
}

AirfoilTable Airfoil::emptyTable()
{
    // Keeps one default row, which is why bothTablesCleared() tests for a size of 1.
    return AirfoilTable{AirfoilRow{}};
}

void Airfoil::clear()
{
    name.clear();
    notes.clear();
    upper = emptyTable();
    lower = emptyTable();
}

bool Airfoil::bothTablesCleared() const
{
    // True whenever each table has exactly one row, whatever that row holds.
    return upper.size() == 1 && lower.size() == 1;
}

// Length of the longest leading number with an optional sign, digits, an optional fraction and an
// optional exponent: "-1.5e3x" gives 6, and "2e" gives 1 because an exponent without digits is
// left out.
int Airfoil::numberPrefixLength(QStringView text)
{
    const int n = int(text.size());
    auto digit = [&](int i) { return i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); };
    int i = 0;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    for (; digit(i); ++i)
        ++digits;
    if (i < n && text[i] == QLatin1Char('.'))
        for (++i; digit(i); ++i)
            ++digits;
    // A sign or a lone point with no digits is not a number.
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        if (digit(j)) {
            while (digit(j))
                ++j;
            i = j;
        }
    }
    return i;
}

bool Airfoil::readNumber(const QString& text, double* value)
{
    QStringView v(text);
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!v.isEmpty() && blank(v.front()))
        v = v.mid(1);
    while (!v.isEmpty() && blank(v.back()))
        v.chop(1);
    // The whole trimmed text must be one number, so "1.2 3" and "" fail.
    if (v.isEmpty() || numberPrefixLength(v) != v.size())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);  // "." whatever the locale
    if (!ok || !std::isfinite(d))
        return false;
    if (value)
        *value = d;
    return true;
}

Airfoil::ColumnWidths Airfoil::gridColumnWidths(double tableWidth, double tableHeight, double rowHeight, int rowCount)
{
    // With rowHeight 20, rowCount 10, tableHeight 240 and tableWidth 400, 245 > 240 means a scroll
    // bar, giving widths 20 and 35; without one, both are 155.
    const bool scrollBar = rowHeight * rowCount + 45 > tableHeight;
    const double half = tableWidth / 2;
    if (scrollBar)
        return {int(std::nearbyint(half - 180)), int(std::nearbyint(half - 165))};
    const int both = int(std::nearbyint(half - 45));
    return {both, both};
}

QColor Airfoil::colourFromRef(quint32 ref)
{
    // Red is taken from bits 0-7, green from 8-15 and blue from 16-23; the top byte is ignored.
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

quint32 Airfoil::refFromColour(const QColor& colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}
