#pragma once
#include <QString>
#include <array>

// The four recent files of the File menu: File1..File4 (full paths, File1
// newest) and FileTitle1..FileTitle4 (what the menu shows), section "Settings".
class RecentFiles {
public:
    struct Entry {
        QString path;
        QString title;
        bool operator==(const Entry& o) const { return path == o.path && title == o.title; }
    };
    static constexpr int Count = 4;

    static RecentFiles load();
    void save() const;

    // Entry n (1..4); an empty entry when n is out of range.
    Entry at(int n) const;
    void set(int n, const Entry& e);

    // Opening entry n from the menu: returns it and moves it up
    // (2 swaps with 1; 3 gives 3,1,2,4; 4 gives 4,1,2,3; 1 stays).
    Entry pick(int n);
    // Puts a newly opened file first, the others one down, unless its path
    // (compared exactly, case counts) is listed already. True when added.
    bool add(const QString& path, const QString& title);
    bool contains(const QString& path) const;

    // The menu caption of entry n: "1 " followed by its title.
    QString caption(int n) const;

private:
    std::array<Entry, Count> m_entries;
};
