#pragma once
#include <QString>
#include <QStringList>

// What the program was started with: "/A" alone (any case) or "--airfoil"
// starts the airfoil window; every other argument is a file, taken by name exactly as
// given (quotes, blanks and all) and made absolute against the folder the
// program was started in, so that a running instance that receives it opens
// the same file.
struct CommandLine {
    bool airfoilOnly = false;
    QStringList files;

    static CommandLine parse(const QStringList& arguments, const QString& workingFolder);
};
