/*
 * Turns a plan file back into a picture. The whole file is read into memory, pictureBytes drops
 * the trailer and reverses the rest, and PictureReader::decodeBytes decodes what is left.
 */
#include "formats/PlanFileReader.h"

#include "formats/PictureReader.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace PlanFileReader {

QByteArray pictureBytes(const QByteArray& planFile, bool* ok)
{
    if (planFile.size() < TrailerLength) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    // A 12-byte file keeps its first 4 bytes. Stored as D C B A, they come back as A B C D.
    QByteArray bytes = planFile.left(planFile.size() - TrailerLength);
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

PlanResult readPlan(const QString& path)
{
    PlanResult r;
    // An empty path returns a result with no image, no problem and no error set.
    if (path.isEmpty())
        return r;
    QByteArray file;
    {
        const QByteArray name = QFile::encodeName(path);
        FILE* f = std::fopen(name.constData(), "rb");
        if (!f) {
            r.systemError = errno;
            return r;
        }
        char buf[1 << 16];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            file.append(buf, qsizetype(n));
        const bool failed = std::ferror(f) != 0;
        // errno is taken before fclose, which could change it. EIO is used when a read error left
        // errno at 0.
        const int err = errno;
        std::fclose(f);
        if (failed) {
            r.systemError = err ? err : EIO;
            return r;
        }
    }
    bool ok = false;
    QByteArray bytes = pictureBytes(file, &ok);
    file.clear();
    if (!ok || bytes.isEmpty()) {
        r.problem = QStringLiteral("The plan file is too short to hold a picture.");
        return r;
    }
    QString reader, error;
    r.image = PictureReader::decodeBytes(bytes, &reader, &error, &r.tooLarge, &r.truncated);
    // Too large and truncated have their own flags, so problem stays empty for them.
    if (r.image.isNull() && !r.tooLarge && !r.truncated)
        r.problem = QStringLiteral("The plan file does not hold a picture that can be read.");
    return r;
}
}
