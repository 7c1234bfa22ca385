#include "records/FileRecordStore.h"

#include "core/FileUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

QString decodeLine(QByteArrayView bytes)
{
    // Paths written by older programs come in Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// The lock beside files.txt for a read-modify-write. A kernel lock on the
// file, not the lock file's existence (QLockFile): the system drops it when
// its holder dies, at whatever moment. QLockFile, killed between making
// its lock file and writing its process id into it, leaves a lock that
// nobody can tell is stale until it is 30 s old.
class FileLock {
public:
    explicit FileLock(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // and with it the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool isOpen() const { return m_fd >= 0; }
    bool tryLock() { return ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }

private:
    int m_fd;
};

// A field may not carry the separator or a line end.
QString cleanField(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}
}

FileRecordStore::FileRecordStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString FileRecordStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Mosarq/Mosarq/files.txt");
}

QList<FileRecordStore::Line> FileRecordStore::parse(const QByteArray& bytes, const QString& stopAtPath)
{
    QList<Line> lines;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    // A byte-order mark some editors put first.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    int number = 1;
    while (start < size) {
        qsizetype end = start;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        if (end > start) {
            Line line;
            line.bytes = bytes.mid(start, end - start);
            line.number = number;
            if (line.bytes.size() > MaxLineBytes) {
                line.problem = QStringLiteral("it is longer than %1 bytes").arg(MaxLineBytes);
            } else {
                line.valid = FileRecord::parse(decodeLine(line.bytes), &line.record, &line.problem);
            }
            const bool found = line.valid && !stopAtPath.isNull() && line.record.path == stopAtPath;
            lines.append(std::move(line));
            if (found)
                break;
        }
        // CR LF, LF or CR ends a line.
        if (end < size && data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
            ++end;
        start = end + 1;
        ++number;
    }
    return lines;
}

FileRecordStore::ReadResult FileRecordStore::readBytes(QByteArray* bytes, QString* error) const
{
    QFile file(m_filePath);
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 could not be read: %2").arg(m_filePath, file.errorString());
        return ReadResult::Failed;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1 could not be read: %2").arg(m_filePath, file.errorString());
        return ReadResult::Failed;
    }
    return ReadResult::Ok;
}

QString FileRecordStore::problemText(const Line& line) const
{
    return QStringLiteral("%1, line %2: %3. The line is skipped and kept as it is.")
        .arg(m_filePath)
        .arg(line.number)
        .arg(line.problem);
}

std::optional<FileRecord> FileRecordStore::find(const QString& path, QStringList* problems) const
{
    QByteArray bytes;
    QString error;
    const ReadResult r = readBytes(&bytes, &error);
    if (r == ReadResult::Failed && problems)
        problems->append(error);
    if (r != ReadResult::Ok)
        return std::nullopt;
    // An empty path never matches: the null string only stops nothing.
    const QList<Line> lines = parse(bytes, path.isEmpty() ? QString() : path);
    for (const Line& line : lines) {
        if (!line.valid) {
            if (problems)
                problems->append(problemText(line));
        } else if (!path.isEmpty() && line.record.path == path) {
            return line.record;
        }
    }
    return std::nullopt;
}

QList<FileRecord> FileRecordStore::records(QStringList* problems) const
{
    QByteArray bytes;
    QString error;
    const ReadResult r = readBytes(&bytes, &error);
    if (r == ReadResult::Failed && problems)
        problems->append(error);
    QList<FileRecord> result;
    if (r != ReadResult::Ok)
        return result;
    const QList<Line> lines = parse(bytes);
    result.reserve(lines.size());
    for (const Line& line : lines) {
        if (line.valid)
            result.append(line.record);
        else if (problems)
            problems->append(problemText(line));
    }
    return result;
}

void FileRecordStore::removeLeftovers() const
{
    // Called under the lock: a rewrite's temporary file that is still there
    // belongs to a writer that was killed before it renamed it.
    const QFileInfo info(m_filePath);
    QDir dir = info.absoluteDir();
    const QStringList names =
        dir.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        dir.remove(name);
}

bool FileRecordStore::rewrite(const std::function<bool(QList<Line>& lines, QByteArray* out)>& change,
                              QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("The folder %1 could not be made.").arg(info.absolutePath()));

    FileLock lock(m_filePath + QStringLiteral(".lock"));
    if (!lock.isOpen())
        return fail(QStringLiteral("%1 could not be locked for writing.").arg(m_filePath));
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock()) {
        if (waited.elapsed() > m_lockTimeoutMs)
            return fail(QStringLiteral("%1 is being written by another program; the record was not saved.")
                            .arg(m_filePath));
        QThread::usleep(500 + QRandomGenerator::global()->bounded(1500));
    }
    removeLeftovers();

    // Re-read under the lock: whatever another program wrote stays.
    QByteArray bytes;
    QString readError;
    if (readBytes(&bytes, &readError) == ReadResult::Failed)
        return fail(readError);
    QList<Line> lines = parse(bytes);
    QByteArray out;
    out.reserve(bytes.size() + 256);
    if (!change(lines, &out))
        return true;

    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 could not be written: %2").arg(m_filePath, file.errorString()));
    file.write(out);
    if (!file.commit())
        return fail(QStringLiteral("%1 could not be written: %2").arg(m_filePath, file.errorString()));
    return true;
}

bool FileRecordStore::save(const FileRecord& record, QString* error)
{
    if (record.path.isEmpty())
        return true;
    if (record.path.contains(QLatin1Char('\n')) || record.path.contains(QLatin1Char('\r'))) {
        if (error)
            *error = QStringLiteral("A path with a line break cannot be recorded in %1.").arg(m_filePath);
        return false;
    }
    FileRecord clean = record;
    // Notes already hold "~" for line breaks; a stray "|" or line end would
    // break the line apart.
    clean.notes.replace(QLatin1Char('|'), QLatin1Char(' '));
    clean.notes = FileRecord::textToNotes(clean.notes.replace(QLatin1Char('~'), QLatin1Char('\n')));
    clean.style.fontName = cleanField(record.style.fontName);
    const QByteArray newLine = clean.toLine();
    if (newLine.size() > MaxLineBytes) {
        if (error)
            *error = QStringLiteral("The notes are too long to be recorded (at most %1 bytes).").arg(MaxLineBytes);
        return false;
    }
    return rewrite(
        [&](QList<Line>& lines, QByteArray* out) {
            out->append(newLine);
            out->append(LineEnd);
            for (const Line& line : lines) {
                if (line.valid && line.record.path == clean.path)
                    continue;
                out->append(line.bytes);
                out->append(LineEnd);
            }
            return true;
        },
        error);
}

bool FileRecordStore::fileIsGone(const QString& path)
{
    if (path.isEmpty())
        return true;
    if (FileUtils::fileExists(path))
        return false;
    return QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

bool FileRecordStore::prune(QString* error)
{
    return prune(&FileRecordStore::fileIsGone, error);
}

bool FileRecordStore::prune(const std::function<bool(const QString& path)>& isGone, QString* error)
{
    if (!QFileInfo::exists(m_filePath))
        return true;
    return rewrite(
        [&](QList<Line>& lines, QByteArray* out) {
            bool dropped = false;
            for (const Line& line : lines) {
                if (line.valid && isGone(line.record.path)) {
                    dropped = true;
                    continue;
                }
                out->append(line.bytes);
                out->append(LineEnd);
            }
            return dropped;
        },
        error);
}
