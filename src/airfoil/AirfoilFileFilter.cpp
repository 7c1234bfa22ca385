/*
 * Turns the text typed into the filter box into wildcard patterns for the file list, and applies
 * the same patterns to single file names. matches() converts each pattern to a case-insensitive
 * regular expression.
 */
#include "airfoil/AirfoilFileFilter.h"

#include <QRegularExpression>

namespace AirfoilFileFilter {

QStringList nameFilters(const QString& typed)
{
    // Brackets would open a character class that the user never meant.
    QString prefix;
    for (const QChar c : typed) {
        if (c == QLatin1Char('[') || c == QLatin1Char(']'))
            prefix += QLatin1Char('[') + c + QLatin1Char(']');
        else
            prefix += c;
    }
    return {prefix + QLatin1String("*.dat"), prefix + QLatin1String("*.cor")};
}

bool matches(const QString& fileName, const QString& typed)
{
    for (const QString& filter : nameFilters(typed)) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(filter),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}
}
