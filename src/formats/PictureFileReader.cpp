/*
 * Builds ReadResult values for readers and holds the checks every reader shares before decoding:
 * whether the file opens for reading and whether it has any bytes. unreadable gets an errno from
 * accessError and turns it into a Reason through systemError.
 */
#include "formats/PictureFileReader.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using OpenFailure::Reason;

ReadResult ReadResult::picture(QImage image, const QString& reader)
{
    ReadResult r;
    r.kind = Picture;
    r.image = std::move(image);
    r.reader = reader;
    return r;
}

ReadResult ReadResult::handOver(Kind kind)
{
    ReadResult r;
    r.kind = kind;
    return r;
}

ReadResult ReadResult::failed(Reason reason, const QString& detail, QSize pictureSize)
{
    ReadResult r;
    // Only UnknownFormat is Unsupported; every other reason, None included, gives Error.
    r.kind = reason == Reason::UnknownFormat ? Unsupported : Error;
    r.failure = reason;
    r.errorMessage = detail;
    r.pictureSize = pictureSize;
    return r;
}

ReadResult ReadResult::tooLarge(QSize pictureSize)
{
    return failed(Reason::TooLarge, {}, pictureSize);
}

ReadResult ReadResult::systemError(int err)
{
    const Reason reason = OpenFailure::fromErrno(err);
    // The system's text is kept only for ReadFailed, the one reason whose message shows it.
    return failed(reason, reason == Reason::ReadFailed ? QString::fromLocal8Bit(std::strerror(err)) : QString());
}

QString PictureFileReader::lastFour(const QString& path)
{
    // Example: "scan.jpeg" gives "JPEG" and "a.png" gives ".PNG".
    return path.right(4).toUpper();
}

namespace {
// 0 when the file can be opened for reading, else the system's error number.
int accessError(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    int err = 0;
    // Opening a folder read-only succeeds on POSIX systems, so fstat is needed to report EISDIR.
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    ::close(fd);
    return err;
}
} // namespace

std::optional<ReadResult> PictureFileReader::unreadable(const QString& path)
{
    if (const int err = accessError(path))
        return ReadResult::systemError(err);
    // Access is checked first because a missing file also reports size 0 and would otherwise be
    // called empty.
    if (QFileInfo(path).size() == 0)
        return ReadResult::failed(Reason::Empty);
    return std::nullopt;
}
