/*
 * Finds data files relative to the program's folder: a build tree is recognised by CMakeCache.txt
 * up to three folders above it, and otherwise the data lies in the share folder beside the
 * program's folder. locate() tries that folder first, then the system's data folders.
 */
#include "app/HelpLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

HelpLocator::HelpLocator(const QString& programFolder)
    : m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
}

bool HelpLocator::isBuildTree() const
{
    // Programs sit in build/bin, the test programs a level or two deeper.
    QDir dir(m_programFolder);
    // From build/bin/tests the loop checks build/bin, build and the folder above it; it stops
    // early when cdUp fails at the root.
    for (int up = 0; up < 3 && dir.cdUp(); ++up) {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return true;
    }
    return false;
}

QString HelpLocator::dataFolder() const
{
    if (isBuildTree())
        return QDir::cleanPath(m_programFolder);
    return QDir::cleanPath(m_programFolder + "/../share/mosarq");
}

QString HelpLocator::locate(const QString& relativePath) const
{
    const QString own = dataFolder() + '/' + relativePath;
    if (QFileInfo::exists(own))
        return own;
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, "mosarq/" + relativePath);
}

QString HelpLocator::tipsFile() const
{
    const QString found = locate(TipsFileName);
    // With no copy found, it gives the path in the program's own data folder, so the caller has a
    // place to report.
    return found.isEmpty() ? dataFolder() + '/' + TipsFileName : found;
}

QString HelpLocator::manualPage(ManualPage page) const
{
    return locate(page == ManualPage::Contents ? QStringLiteral("manual/index.html")
                                               : QStringLiteral("manual/keywords.html"));
}
