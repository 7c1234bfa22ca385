#pragma once
#include "airfoil/Airfoil.h"

#include <QByteArray>
#include <QString>

// Reads airfoil coordinate files (".dat", ".cor") into an airfoil.
namespace AirfoilReader {
// Decodes the bytes of an 8-bit text file: UTF-8 when they are valid UTF-8
// (a leading byte order mark is dropped), Latin-1 otherwise.
QString decodeText(const QByteArray& bytes);

// Removes leading and trailing spaces and shrinks every run of spaces to one.
QString collapseSpaces(const QString& text);

// The numeric value of the number a text starts with; 0 when it does not
// start with one.
double leadingNumber(const QString& text);

// Turns the text of a coordinate file into an airfoil: name, notes and the
// two tables, split at the first point whose x exceeds the x of the upper
// point before it. baseName is the name used when the first line is not a
// title. Colours are left at their defaults.
Airfoil loadDat(const QByteArray& bytes, const QString& baseName);

// Reads the file at path. A file that cannot be read gives an airfoil named
// after the file's base name with no point rows at all, and the reason in
// error (when given).
Airfoil loadDatFile(const QString& path, QString* error = nullptr);

// Clipboard text read as a coordinate file (Selig or Lednicer layout); an
// airfoil without a title line is named "pasteairfoil".
Airfoil loadPastedText(const QString& text);
}
