/*
 * Maps errno values from opening a file onto failure reasons, and turns a reason into the one
 * message shown to the user. message picks a fixed sentence for each reason, lets a given detail
 * replace it for most reasons, and places it under a first line that names the file.
 */
#include "formats/OpenFailure.h"

#include "core/FileUtils.h"

#include <cerrno>

namespace OpenFailure {
Reason fromErrno(int err)
{
    switch (err) {
    // 0 means no error, so there is no failure.
    case 0:
        return Reason::None;
    case ENOENT:
    case ENOTDIR: // a part of the path is a file
        return Reason::Missing;
    case EISDIR:
        return Reason::Folder;
    case EACCES:
    case EPERM:
        return Reason::NoPermission;
    // Every other errno, such as EIO, is a read failure; the caller passes its strerror text as
    // detail.
    default:
        return Reason::ReadFailed;
    }
}

QString message(const QString& path, Reason reason, const QString& detail, QSize pictureSize)
{
    // The name alone: a path in a message box is long and hides the name.
    QString name = FileUtils::fileTitle(path);
    // Falls back to the whole path when no title can be taken from it.
    if (name.isEmpty())
        name = path;
    QString why;
    switch (reason) {
    case Reason::None:
        // None has nothing to report, so an empty string comes back instead of a message.
        return {};
    case Reason::Missing:
        why = QStringLiteral("There is no file of that name.");
        break;
    case Reason::Folder:
        why = QStringLiteral("It is a folder, not a file.");
        break;
    case Reason::NoPermission:
        why = QStringLiteral("You do not have permission to read it.");
        break;
    case Reason::ReadFailed:
        why = detail.isEmpty() ? QStringLiteral("The file could not be read.")
                               : QStringLiteral("The file could not be read (%1).").arg(detail);
        break;
    case Reason::Empty:
        why = QStringLiteral("The file is empty.");
        break;
    case Reason::UnknownFormat:
        why = QStringLiteral("It is not a picture or drawing in a format Mosarq reads.");
        break;
    case Reason::Damaged:
        why = QStringLiteral("The file is damaged, or it is not the kind of file its name says.");
        break;
    case Reason::Truncated:
        why = QStringLiteral("The file ends too early: it was probably not copied or downloaded completely.");
        break;
    case Reason::TooLarge:
        // An invalid size, which is the default, gives the sentence without dimensions.
        why = pictureSize.isValid()
            ? QStringLiteral("The picture is %1 x %2 pixels, too large for the memory of this computer.")
                  .arg(pictureSize.width())
                  .arg(pictureSize.height())
            : QStringLiteral("The picture is too large for the memory of this computer.");
        why += QStringLiteral("\nTry it at a lower resolution.");
        break;
    case Reason::EmptyDrawing:
        why = QStringLiteral("The drawing holds nothing that can be drawn.");
        break;
    }
    // detail replaces the reason's own sentence, except for ReadFailed, where it is already inside
    // the parentheses, and TooLarge, where it is ignored.
    if (!detail.isEmpty() && reason != Reason::ReadFailed && reason != Reason::TooLarge)
        why = detail;
    return QStringLiteral("Mosarq cannot open \"%1\".\n%2").arg(name, why);
}
}
