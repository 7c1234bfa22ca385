#include "cli/CommandLine.h"

QString CommandLine::version(const char* tool)
{
    return QStringLiteral("%1 %2.%3").arg(QLatin1String(tool)).arg(MOSARQ_VERSION_MAJOR).arg(MOSARQ_VERSION_MINOR);
}

QString CommandLine::dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}
