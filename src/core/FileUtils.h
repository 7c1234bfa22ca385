#pragma once
#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

// Small routines shared by every part of the program.
namespace FileUtils {
// The per-run private temporary folder, ending in "/". Made on first use
// and removed when the program ends; never a fixed name in /tmp.
QString tempFolder();

// The whole file as bytes; empty on error.
QByteArray readWholeFileBytes(const QString& path, QString* error = nullptr);

// The part after the last "/", cut before its first full stop.
QString fileBaseName(const QString& path);
// The text up to and including the last "/"; empty when there is none.
QString folderOfPath(const QString& path);
// The part after the last "/" (or backslash), the whole text when none.
QString fileTitle(const QString& path);

// Position of a child of size c centred in a container of inner size k.
// Only the axes asked for move; negative positions become 0.
QPoint centerInContainer(QPoint current, QSize c, QSize k, bool horizontally, bool vertically);

// True for an existing file that is not a folder.
bool fileExists(const QString& path);
}
