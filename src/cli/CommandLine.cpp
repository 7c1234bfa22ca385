/*
 * Builds the tools' shared version line and writes option names back as typed: "o" gives "-o",
 * "width" gives "--width".
 */
#include "cli/CommandLine.h"

#include "core/Version.h"

QString CommandLine::version(const char* tool)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(tool), QLatin1String(Version::Text));
}

QString CommandLine::dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}
