#pragma once
#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

// Small routines shared by every part of the program.
namespace FileUtils {
// The per-run private temporary folder, ending in "/". Made on first use
// and removed when the program ends; never a fixed name in /tmp.
QString TempFolder();

// The whole file as text, one character per byte; what could be read on error.
QString ReadWholeFile(const QString& path);
// The whole file as bytes; empty on error.
QByteArray ReadWholeFileBytes(const QString& path, QString* error = nullptr);

// The part after the last "/", cut before its first full stop.
QString FileBaseName(const QString& path);
// The text up to and including the last "/"; empty when there is none.
QString FolderOfPath(const QString& path);
// The part after the last "/" (or backslash), the whole text when none.
QString FileTitle(const QString& path);

// Position of a child of size c centred in a container of inner size k.
// Only the axes asked for move; negative positions become 0.
QPoint CenterInContainer(QPoint current, QSize c, QSize k, bool horizontally, bool vertically);

// Lets pending events run once, then waits until the time has passed.
void Pause(float seconds);

// True for an existing file that is not a folder.
bool FileExists(const QString& path);
}
