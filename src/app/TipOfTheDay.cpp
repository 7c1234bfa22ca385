/*
 * Holds the lines of a tips file and picks one at random through an injectable generator, which
 * defaults to Qt's global random source. loadTips resets the state, reads the lines and picks a
 * first tip, and text returns that line or the missing-file explanation.
 */
#include "app/TipOfTheDay.h"

#include "core/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>

TipOfTheDay::TipOfTheDay(std::function<double()> random) : m_random(std::move(random))
{
    if (!m_random)
        m_random = [] { return QRandomGenerator::global()->generateDouble(); };
}

bool TipOfTheDay::loadTips(const QString& path)
{
    m_tips.clear();
    m_current = 0;
    m_path = path;
    QFile file(path);
    // The file is opened only for a non-empty path naming a regular file; a failed load leaves no
    // tips and m_current at 0.
    m_loaded = !path.isEmpty() && QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!m_loaded)
        return false;
    QTextStream in(&file);
    while (!in.atEnd())
        m_tips.append(in.readLine());
    nextTip();
    return true;
}

void TipOfTheDay::nextTip()
{
    if (m_tips.isEmpty())
        return;
    // A random number at the top end of [0, 1) must not step past the list.
    const double r = qBound(0.0, m_random(), 1.0);
    // Maps r to a 1-based index: with 5 tips, r = 0 gives 1 and r = 0.99 gives int(4.95) + 1 = 5,
    // while r = 1.0 would give 6 and is capped at 5.
    m_current = qMin(int(m_tips.size() * r) + 1, int(m_tips.size()));
}

QString TipOfTheDay::text() const
{
    if (m_current > 0)
        return m_tips.at(m_current - 1);
    if (!m_loaded)
        return missingFileText(m_path);
    // A file that was read but held no lines gives an empty text.
    return QString();
}

QString TipOfTheDay::missingFileText(const QString& expectedPath)
{
    const QFileInfo info(expectedPath);
    return QStringLiteral("That the tips file %1 was not found?\n\n"
                          "Create a text file named %2 with a text editor, one tip per line, "
                          "and save it in the folder %3.")
        .arg(expectedPath, info.fileName(), info.absolutePath());
}

bool TipOfTheDay::showAtStartup()
{
    return Settings::readInt(SettingsSection, SettingsKey, 1) != 0;
}

void TipOfTheDay::setShowAtStartup(bool show)
{
    Settings::write(SettingsSection, SettingsKey, show ? QStringLiteral("1") : QStringLiteral("0"));
}
