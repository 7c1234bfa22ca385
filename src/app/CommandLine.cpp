/*
 * Turns the program arguments into either the airfoil-only switch or a list of absolute, cleaned
 * file paths.
 */
#include "app/CommandLine.h"

#include <QDir>

// "/A" counts as the switch only when it is the sole argument; otherwise it is taken as a file.
// Empty arguments are dropped.
CommandLine CommandLine::parse(const QStringList& arguments, const QString& workingFolder)
{
    CommandLine c;
    if (arguments.size() == 1 && (arguments.first().compare(QLatin1String("/A"), Qt::CaseInsensitive) == 0 ||
                                  arguments.first() == QLatin1String("--airfoil"))) {
        c.airfoilOnly = true;
        return c;
    }
    const QDir base(workingFolder);
    for (const QString& arg : arguments)
        if (!arg.isEmpty())
            c.files << QDir::cleanPath(base.absoluteFilePath(arg));
    return c;
}
