/*
 * Keeps four path and title pairs in a fixed array, loaded from and saved to the Settings section
 * under keys numbered from 1, so array index i is key i+1. The numbers given to at, set, pick and
 * caption are 1-based; out-of-range numbers give an empty entry or are ignored. Changes stay in
 * memory until save is called.
 */
#include "core/RecentFiles.h"

#include "core/Settings.h"

RecentFiles RecentFiles::load()
{
    RecentFiles r;
    for (int i = 0; i < Count; ++i) {
        r.m_entries[size_t(i)].path = Settings::read("Settings", QStringLiteral("File%1").arg(i + 1));
        r.m_entries[size_t(i)].title = Settings::read("Settings", QStringLiteral("FileTitle%1").arg(i + 1));
    }
    return r;
}

void RecentFiles::save() const
{
    for (int i = 0; i < Count; ++i) {
        Settings::write("Settings", QStringLiteral("File%1").arg(i + 1), m_entries[size_t(i)].path);
        Settings::write("Settings", QStringLiteral("FileTitle%1").arg(i + 1), m_entries[size_t(i)].title);
    }
}

RecentFiles::Entry RecentFiles::at(int n) const
{
    if (n < 1 || n > Count)
        return {};
    return m_entries[size_t(n - 1)];
}

void RecentFiles::set(int n, const Entry& e)
{
    if (n >= 1 && n <= Count)
        m_entries[size_t(n - 1)] = e;
}

RecentFiles::Entry RecentFiles::pick(int n)
{
    if (n < 1 || n > Count)
        return {};
    const Entry picked = m_entries[size_t(n - 1)];
    // The picked entry goes first; those above it move down one.
    for (int i = n - 1; i > 0; --i)
        m_entries[size_t(i)] = m_entries[size_t(i - 1)];
    m_entries[0] = picked;
    return picked;
}

bool RecentFiles::contains(const QString& path) const
{
    for (const Entry& e : m_entries)
        if (e.path == path)
            return true;
    return false;
}

bool RecentFiles::add(const QString& path, const QString& title)
{
    if (contains(path))
        return false;
    // The last entry falls off: A,B,C,D plus E gives E,A,B,C.
    for (int i = Count - 1; i > 0; --i)
        m_entries[size_t(i)] = m_entries[size_t(i - 1)];
    m_entries[0] = Entry{path, title};
    return true;
}

QString RecentFiles::caption(int n) const
{
    // An out-of-range number gives an empty title, so caption(5) is "5 " followed by nothing.
    return QStringLiteral("%1 %2").arg(n).arg(at(n).title);
}
