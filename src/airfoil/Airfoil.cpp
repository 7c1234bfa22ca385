#include "airfoil/Airfoil.h"

#include <QRegularExpression>

#include <cmath>

Airfoil::Airfoil()
{
    Clear();
}

AirfoilTable Airfoil::EmptyTable()
{
    return AirfoilTable{AirfoilRow{}};
}

void Airfoil::Clear()
{
    name.clear();
    notes.clear();
    upper = EmptyTable();
    lower = EmptyTable();
}

bool Airfoil::BothTablesCleared() const
{
    return upper.size() == 1 && lower.size() == 1;
}

bool Airfoil::ReadNumber(const QString& text, double* value)
{
    static const QRegularExpression number(
        QStringLiteral("^[ \\t]*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)[ \\t]*$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const double v = m.captured(1).toDouble(&ok);  // QString::toDouble ignores the locale
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

QColor Airfoil::ColourFromRef(quint32 ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

quint32 Airfoil::RefFromColour(const QColor& colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}
