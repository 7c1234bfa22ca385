#pragma once
#include <QStringList>

// mosarq-tile FILE --width LENGTH ... : tiles a picture to a PDF file, a
// printer or tile files. Returns the exit status.
int runTileCommand(const QStringList& args);
