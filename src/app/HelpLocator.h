#pragma once
#include <QString>

// Finds the program's installed data: the tips file and the HTML manual.
// In a build tree they lie beside the executable; installed, they lie in
// <prefix>/share/mosarq, found relative to the executable so that any
// prefix works.
class HelpLocator
{
public:
    enum class ManualPage { Contents, Index };

    static constexpr const char* TipsFileName = "tips.txt";

    explicit HelpLocator(const QString& programFolder = QString());

    // A build tree holds CMakeCache.txt one folder above the executables.
    bool isBuildTree() const;
    // Where the data belongs for this program: beside the executable in a
    // build tree, share/mosarq otherwise. The folder need not exist.
    QString dataFolder() const;
    // The first existing copy of a data file: the data folder, then the
    // system's data folders (XDG_DATA_DIRS). Empty when there is none.
    QString locate(const QString& relativePath) const;

    // Path of the tips file; when none exists, where it is expected.
    QString tipsFile() const;
    // Path of a manual page, or empty when the manual is not there.
    QString manualPage(ManualPage page) const;

private:
    QString m_programFolder;
};
