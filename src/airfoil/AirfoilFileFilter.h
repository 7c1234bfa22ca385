#pragma once
#include <QString>
#include <QStringList>

// Which coordinate files the file list shows: those ending in ".dat" or
// ".cor" whose names begin with the text typed into the filter box, in any
// letter case. "*" and "?" in the typed text work as wildcards.
namespace AirfoilFileFilter {
// Name filters for the list (QDir / QFileSystemModel wildcards).
QStringList nameFilters(const QString& typed);
// The same test for one file name.
bool matches(const QString& fileName, const QString& typed);
}
