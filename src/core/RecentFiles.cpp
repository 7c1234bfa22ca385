#include "core/RecentFiles.h"

#include "core/Settings.h"

RecentFiles RecentFiles::Load()
{
    RecentFiles r;
    for (int i = 0; i < Count; ++i) {
        r.entries[size_t(i)].path = Settings::Read("Settings", QStringLiteral("File%1").arg(i + 1));
        r.entries[size_t(i)].title = Settings::Read("Settings", QStringLiteral("FileTitle%1").arg(i + 1));
    }
    return r;
}

void RecentFiles::Save() const
{
    for (int i = 0; i < Count; ++i) {
        Settings::Write("Settings", QStringLiteral("File%1").arg(i + 1), entries[size_t(i)].path);
        Settings::Write("Settings", QStringLiteral("FileTitle%1").arg(i + 1), entries[size_t(i)].title);
    }
}

RecentFiles::Entry RecentFiles::At(int n) const
{
    if (n < 1 || n > Count)
        return {};
    return entries[size_t(n - 1)];
}

void RecentFiles::Set(int n, const Entry& e)
{
    if (n >= 1 && n <= Count)
        entries[size_t(n - 1)] = e;
}

RecentFiles::Entry RecentFiles::Pick(int n)
{
    if (n < 1 || n > Count)
        return {};
    const Entry picked = entries[size_t(n - 1)];
    // The picked entry goes first; those above it move down one.
    for (int i = n - 1; i > 0; --i)
        entries[size_t(i)] = entries[size_t(i - 1)];
    entries[0] = picked;
    return picked;
}

bool RecentFiles::Contains(const QString& path) const
{
    for (const Entry& e : entries)
        if (e.path == path)
            return true;
    return false;
}

bool RecentFiles::Add(const QString& path, const QString& title)
{
    if (Contains(path))
        return false;
    for (int i = Count - 1; i > 0; --i)
        entries[size_t(i)] = entries[size_t(i - 1)];
    entries[0] = Entry{path, title};
    return true;
}

QString RecentFiles::Caption(int n) const
{
    return QStringLiteral("%1 %2").arg(n).arg(At(n).title);
}
