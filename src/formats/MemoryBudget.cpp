/*
 * Estimates how many bytes the process may still allocate, and decides from that whether a picture
 * can be decoded and then edited once. availableMemory takes the smallest of three caps: the
 * system's available memory, the address-space limit less the process's current mapping, and the
 * control group's limit less its current use. fitsIn checks a picture's size against a given
 * figure, and fits passes it the live one.
 */
#include "formats/MemoryBudget.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <sys/resource.h>
#include <unistd.h>

namespace MemoryBudget {

namespace {
// Returns -1 when the file is missing, unreadable or not a number, so a control-group file reading
// "max" counts as no limit.
qint64 readNumberFile(const char* path)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 v = f.readAll().trimmed().toLongLong(&ok);
    return ok ? v : -1;
}
} // namespace

qint64 availableMemory()
{
    qint64 avail = -1;
    QFile info(QStringLiteral("/proc/meminfo"));
    if (info.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (line.startsWith("MemAvailable:")) {
                const QList<QByteArray> parts = line.simplified().split(' ');
                if (parts.size() >= 2)
                    avail = parts[1].toLongLong() * 1024;
            }
        }
    }
    // Without a MemAvailable line, 1 GiB is assumed.
    if (avail < 0)
        avail = qint64(1) << 30;

    // Address-space limit less what is mapped already.
    rlimit lim{};
    if (getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) {
        QFile statm(QStringLiteral("/proc/self/statm"));
        qint64 used = 0;
        if (statm.open(QIODevice::ReadOnly))
            used = statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
        avail = std::min<qint64>(avail, qint64(lim.rlim_cur) - used);
    }
    // A control group's memory limit (containers).
    const qint64 max = readNumberFile("/sys/fs/cgroup/memory.max");
    const qint64 current = readNumberFile("/sys/fs/cgroup/memory.current");
    if (max > 0 && current >= 0)
        avail = std::min(avail, max - current);
    // When use is above a limit, the difference is negative; it is reported as 0, and fitsIn then
    // refuses every picture.
    return std::max<qint64>(avail, 0);
}

bool fitsIn(qint64 width, qint64 height, double bytesPerPixel, qint64 availableBytes)
{
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return false;
    // A QImage row must stay addressable with an int.
    if (double(width) * std::max(bytesPerPixel, 1.0) > double(INT_MAX))
        return false;
    // A picture that opens but cannot be edited once is of no use.
    const double need = 2.0 * double(width) * double(height) * bytesPerPixel;
    // Example: 10000 x 10000 at 4 bytes per pixel needs 2 x 4e8 = 8e8 bytes, so it fits only when
    // about 889 million bytes or more are available.
    return need <= double(availableBytes) * 0.9;
}

bool fits(qint64 width, qint64 height, double bytesPerPixel)
{
    return fitsIn(width, height, bytesPerPixel, availableMemory());
}
} // namespace MemoryBudget
