#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The tips of the tip-of-the-day window: one tip per line of a text file,
// shown in random order (the same tip may come twice in a row).
class TipOfTheDay
{
public:
    // Settings section and key of the start-up choice; "1" or "0", default 1.
    static constexpr const char* SettingsSection = "Options";
    static constexpr const char* SettingsKey = "Show Tips at Startup";

    // random() returns a number in [0, 1); tests pass their own.
    explicit TipOfTheDay(std::function<double()> random = {});

    // Reads every line of the file (empty lines too) and shows a random tip.
    // False when the path is empty or the file cannot be read; the text
    // shown is then the one that explains the missing file.
    bool loadTips(const QString& path);
    // Picks a random tip again; nothing happens without tips.
    void nextTip();

    int count() const { return int(m_tips.size()); }
    // 1-based index of the tip on display, 0 when there is none.
    int currentIndex() const { return m_current; }
    // The tip on display, or the missing-file text.
    QString text() const;

    static QString missingFileText(const QString& expectedPath);

    static bool showAtStartup();
    static void setShowAtStartup(bool show);

private:
    std::function<double()> m_random;
    QStringList m_tips;
    QString m_path;
    bool m_loaded = false;
    int m_current = 0;
};
