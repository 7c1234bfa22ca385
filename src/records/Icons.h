#pragma once
#include <QString>

// The program's icons (the view library's resources) for these windows.
namespace RecordsIcons {
// Resource path of an icon, e.g. path("Notes") is ":/icons/Notes.svg".
QString path(const QString& name);
}
