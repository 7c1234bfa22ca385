#pragma once
#include <QSize>
#include <QString>

// Why a file did not open, and the one wording for telling the user: the
// file's name (never its folder) and what is wrong, in plain words.
namespace OpenFailure {
enum class Reason {
    None,
    Missing,       // no file of that name
    Folder,        // a folder, not a file
    NoPermission,  // not readable by this user
    ReadFailed,    // the system could not read it
    Empty,         // no bytes at all
    UnknownFormat, // not a kind of file the program reads
    Damaged,       // the kind is known but its content cannot be decoded
    Truncated,     // the data ends early
    TooLarge,      // the picture cannot be held in memory
    EmptyDrawing,  // a drawing with nothing to draw
};

// The reason for a system error number from opening or reading a file.
Reason fromErrno(int err);

// "Mosarq cannot open "name"." and on the next line why. detail, when given,
// is the system's words for ReadFailed and a plain sentence that says more
// than the reason's own for the others; pictureSize is named for TooLarge.
QString message(const QString& path, Reason reason, const QString& detail = {}, QSize pictureSize = {});
}
