#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What the About window says: the version line, the disclaimer and the
// libraries Mosarq is built on, with their versions.
namespace AboutInfo {
struct Library {
    QString name;
    QString version;
    QString purpose;
};

// "Version 1.0     Build 0"
QString versionLine();
QString copyright();
// Four paragraphs: no warranty, copyright, PDF trademarks, FreeImage licence.
QStringList disclaimer();
QList<Library> libraries();
// Program, version and libraries as plain text, for a support request.
QString details();
}
