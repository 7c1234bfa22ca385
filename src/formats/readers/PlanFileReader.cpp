/*
 * Opens plan files by reading them whole, cutting the trailer and reversing the bytes through
 * pictureBytes, then decoding the result by its content. Failures are mapped in a fixed order:
 * unreadable path, system read error, too short, too large, truncated, otherwise damaged.
 */
#include "formats/readers/PlanFileReader.h"

#include "formats/RasterDecoding.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>

using OpenFailure::Reason;

QByteArray PlanFileReader::pictureBytes(const QByteArray& planFile, bool* ok)
{
    // A file of exactly TrailerLength bytes passes this check and yields an empty array, which
    // read reports as the same "too short" failure.
    if (planFile.size() < TrailerLength) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    // Example: a 10-byte file keeps its first 2 bytes, and the reversal below puts them back in
    // picture order.
    QByteArray bytes = planFile.left(planFile.size() - TrailerLength);
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

bool PlanFileReader::canRead(const QString& path) const
{
    return lastFour(path) == QLatin1String(".CVM");
}

namespace {
// The whole file; 0, or the system's error number when it could not be read.
int readAll(const QString& path, QByteArray* file)
{
    const QByteArray name = QFile::encodeName(path);
    // fopen needs a local 8-bit file name, so the path goes through QFile::encodeName first.
    FILE* f = std::fopen(name.constData(), "rb");
    if (!f)
        return errno;
    char buf[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        file->append(buf, qsizetype(n));
    // ferror tells a read failure from the normal end of file; errno is taken before fclose can
    // change it, and EIO is returned when no number was set.
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed)
        return err ? err : EIO;
    return 0;
}
} // namespace

ReadResult PlanFileReader::read(const QString& path, const ReadOptions&) const
{
    if (auto problem = unreadable(path))
        return *problem;
    QByteArray file;
    if (const int err = readAll(path, &file))
        return ReadResult::systemError(err);
    bool ok = false;
    const QByteArray bytes = pictureBytes(file, &ok);
    // The plan copy is released before decoding, so only the restored picture bytes are held while
    // the decoder runs.
    file.clear();
    if (!ok || bytes.isEmpty())
        return ReadResult::failed(Reason::Damaged, QStringLiteral("The plan file is too short to hold a picture."));
    QString reader, error;
    bool tooLarge = false, truncated = false;
    QImage image = RasterDecoding::decodeBytes(bytes, &reader, &error, &tooLarge, &truncated);
    // The picture is labelled "plan", not with the name of the decoder that read it.
    if (!image.isNull())
        return ReadResult::picture(std::move(image), QStringLiteral("plan"));
    if (tooLarge)
        return ReadResult::tooLarge();
    if (truncated)
        return ReadResult::failed(Reason::Truncated);
    return ReadResult::failed(Reason::Damaged, QStringLiteral("The plan file does not hold a picture that can be read."));
}
